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
set -euo pipefail

runs=${1:?usage: $0 RUNS TOOL [TOOL ...]}
shift
[ $# -ge 1 ] || { echo "usage: $0 RUNS TOOL [TOOL ...]" >&2; exit 2; }
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Header: identification, type 86, level 2, high X and Y dot 9, aspect ratio 1,
# hardware fill 0, test number 0x1234; then colour 7, a vector, the end record.
printf 'AutoCAD Slide\r\n\032\000\126\002\011\000\011\000\200\226\230\000\000\000\064\022' > "$work/tiny.sld"
printf '\007\377\000\000\000\000\011\000\011\000\000\374' >> "$work/tiny.sld"

declare -A times
for ((run = 0; run < runs; ++run)); do
  for tool in "$@"; do
    start=$(date +%s%N)
    "$tool" render "$work/tiny.sld" -o "$work/tiny.png" >/dev/null 2>&1
    end=$(date +%s%N)
    times[$tool]+="$(((end - start) / 1000)) "
  done
done

echo "render of a 10x10 slide to PNG, whole process; $runs runs each, in turn"
for tool in "$@"; do
  # shellcheck disable=SC2086
  printf '%s\n' ${times[$tool]} | sort -n |
    awk -v tool="$tool" '{t[NR] = $1} END {printf "%8.2f ms median, %8.2f ms fastest  %s\n", t[int((NR + 1) / 2)] / 1000, t[1] / 1000, tool}'
done
