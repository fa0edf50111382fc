#!/usr/bin/env bash
# Drawing the 1,000,000-record benchmark slide into 1024 x 768, whole process:
#   dozuvoze render big.sld -o out.ppm --size 1024x768
# against netpbm's
#   sldtoppm -xsize 1024 big.sld > out.ppm
# and, for the library's own part, DrawSlideToQPixmap alone (the benchmark).
#
# usage: bench/compare_sldtoppm.sh BUILD_DIR [RUNS]
#   BUILD_DIR  a Release build configured with -DDOZUVOZE_BUILD_BENCH=ON; its tool
#              (tools/dozuvoze) is timed when it is there.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [RUNS]}
runs=${2:-9}
bench="$build/bench/dozuvoze-bench-slides"
tool="$build/tools/dozuvoze"
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-big-slide "$work/big.sld" 2>/dev/null
echo "slide: $(stat -c %s "$work/big.sld") bytes, 1,000,000 records; $runs runs each, median wall time"

# Prints the median wall time of the command in milliseconds.
median_ms() {
  local times=() start end
  for ((i = 0; i < runs; ++i)); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{t[NR] = $1} END {print t[int((NR + 1) / 2)]}'
}

if command -v sldtoppm >/dev/null; then
  echo "sldtoppm -xsize 1024:            $(median_ms sh -c "sldtoppm -xsize 1024 '$work/big.sld' > '$work/ref.ppm'") ms"
else
  echo "sldtoppm is not installed"
fi
if [ -x "$tool" ] && "$tool" render --help >/dev/null 2>&1; then
  echo "dozuvoze render --size 1024x768: $(median_ms "$tool" render "$work/big.sld" -o "$work/out.ppm" --size 1024x768) ms"
else
  echo "no dozuvoze tool with a render command in $build"
fi
"$bench" --benchmark_filter='BM_DrawMillionRecords/cores:0' --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true 2>/dev/null | awk '/median/ {print "DrawSlideToQPixmap alone:         " $2 " " $3}'
