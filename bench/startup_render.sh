#!/usr/bin/env bash
# The start-up cost of render, whole process: a 10 x 10 slide of one line drawn
# at its own size into a PNG, where nearly all the time is the process and Qt
# starting. Several builds of the tool are timed side by side, their runs taken
# in turn, so that they share whatever else the machine is doing.
#
# usage: bench/startup_render.sh RUNS TOOL [TOOL ...]
#   RUNS  runs of each tool (odd, for a plain median), e.g. 101
#   TOOL  a dozuvoze binary, e.g. build/tools/dozuvoze, or one built from an
#         older commit
# The render row of bench/startup_commands.sh, which times the other commands too.
DOZUVOZE_BENCH_COMMANDS=render exec "$(dirname "$0")/startup_commands.sh" "$@"
