#!/usr/bin/env bash
# The start-up cost of the tool's commands, whole process: info, render and
# thumbnail of a 10 x 10 slide of one line, and compose of a small SVG drawing,
# where nearly all the time is the process, its libraries and Qt starting.
# Several builds of the tool are timed side by side, their runs taken in turn,
# so that they share whatever else the machine is doing. Compare installed
# tools (cmake --install ... --prefix DIR): the build tree's tools see only the
# build tree's image plugins.
#
# usage: bench/startup_commands.sh RUNS TOOL [TOOL ...]
#   RUNS  runs of each command and tool (odd, for a plain median), e.g. 101
#   TOOL  a dozuvoze binary, e.g. PREFIX/bin/dozuvoze of an install
# DOZUVOZE_BENCH_COMMANDS names the commands timed (default: all four).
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
printf '%s' "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'><rect x='5.5' y='5.5' width='29' height='19' fill='none' stroke='#000'/></svg>" > "$work/box.svg"

commands=(${DOZUVOZE_BENCH_COMMANDS:-info render thumbnail compose})
declare -A times
for command in "${commands[@]}"; do
  case $command in
    info) arguments=(info "$work/tiny.sld") ;;
    render) arguments=(render "$work/tiny.sld" -o "$work/tiny.png") ;;
    thumbnail) arguments=(thumbnail "$work/tiny.sld" "$work/thumbnail.png" 128) ;;
    compose) arguments=(compose "$work/box.svg" -o "$work/box.sld") ;;
  esac
  for ((run = 0; run < runs; ++run)); do
    for tool in "$@"; do
      start=$(date +%s%N)
      "$tool" "${arguments[@]}" >/dev/null 2>&1
      end=$(date +%s%N)
      times[$command $tool]+="$(((end - start) / 1000)) "
    done
  done
done

echo "whole process, $runs runs of each command and tool, in turn"
for command in "${commands[@]}"; do
  for tool in "$@"; do
    # shellcheck disable=SC2086
    printf '%s\n' ${times[$command $tool]} | sort -n |
      awk -v what="$command" -v tool="$tool" '{t[NR] = $1} END {printf "%-9s %8.2f ms median, %8.2f ms fastest  %s\n", what, t[int((NR + 1) / 2)] / 1000, t[1] / 1000, tool}'
  done
done
