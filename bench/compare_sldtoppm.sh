#!/usr/bin/env bash
# Whole-process drawing against netpbm's sldtoppm, side by side: each pair of
# runs is taken in turn on the same cores, so that both share whatever else the
# machine is doing, and the median of each is compared.
#
#   dense 1M, dense 100k   the benchmark's dense slide (long vectors, 50,000 fills
#                          per 1,000,000 records) into 1024 x 768:
#                            dozuvoze render SLIDE --size 1024x768 -o out.ppm
#                            sldtoppm -xsize 1024 SLIDE > out.ppm
#   busy 1M                the benchmark's busy plan (short strokes, small fills)
#   real slides            ANNO_STCK, BIG_1 and TICK_TOPO_CUT from the real data
#                          at their own size: render SLIDE -o out.ppm against
#                          sldtoppm SLIDE > out.ppm
#   real slides as PNG     the same slides and every other real slide in true
#                          shape: render SLIDE -o out.png against
#                          sldtoppm -adjust SLIDE | pnmtopng > out.png, and the
#                          bytes of all those PNGs of either
#
# on 1 core, 2 cores and all cores (taskset), and the renderer alone per line
# pixel on one thread (the benchmark).
#
# usage: bench/compare_sldtoppm.sh BUILD_DIR [RUNS] [REALDATA_DIR]
#   BUILD_DIR     a Release build configured with -DDOZUVOZE_BUILD_BENCH=ON
#   RUNS          runs of each command (default 7)
#   REALDATA_DIR  default ../shared/realdata beside the source tree
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [RUNS] [REALDATA_DIR]}
runs=${2:-7}
realdata=${3:-$(dirname "$0")/../../shared/realdata}
bench="$build/bench/dozuvoze-bench-slides"
tool="$build/tools/dozuvoze"
command -v sldtoppm >/dev/null || { echo "sldtoppm is not installed" >&2; exit 1; }
[ -x "$tool" ] || { echo "no dozuvoze tool in $build" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-dense-slide "$work/dense1m.sld" 1000000 2>/dev/null
"$bench" --write-dense-slide "$work/dense100k.sld" 100000 2>/dev/null
"$bench" --write-big-slide "$work/busy1m.sld" 2>/dev/null

# The allowed cores: the first 1, the first 2, and all of them.
all=$(taskset -pc $$ | sed 's/.*: //')
first=$(echo "$all" | tr ',' '\n' | head -1 | cut -d- -f1)
second=$((first + 1))

ms() { echo $((($2 - $1) / 1000000)); }
median() { printf '%s\n' "$@" | sort -n | awk '{t[NR] = $1} END {print t[int((NR + 1) / 2)]}'; }

# compare LABEL CORES SLIDE [SIZE]: medians of both, and their ratio.
compare() {
  local label=$1 cores=$2 slide=$3 size=${4:-}
  local ours=() theirs=() start middle end
  for ((i = 0; i < runs; ++i)); do
    start=$(date +%s%N)
    if [ -n "$size" ]; then
      taskset -c "$cores" "$tool" render "$slide" --size "$size" -o "$work/out.ppm"
    else
      taskset -c "$cores" "$tool" render "$slide" -o "$work/out.ppm"
    fi
    middle=$(date +%s%N)
    if [ -n "$size" ]; then
      taskset -c "$cores" sldtoppm -xsize "${size%x*}" "$slide" >"$work/ref.ppm" 2>/dev/null
    else
      taskset -c "$cores" sldtoppm "$slide" >"$work/ref.ppm" 2>/dev/null
    fi
    end=$(date +%s%N)
    ours+=("$(ms "$start" "$middle")")
    theirs+=("$(ms "$middle" "$end")")
  done
  local a b
  a=$(median "${ours[@]}")
  b=$(median "${theirs[@]}")
  printf '%-16s %-12s dozuvoze %6d ms  sldtoppm %6d ms  ratio %5.2f\n' "$label" "$cores" "$a" "$b" \
    "$(awk -v a="$a" -v b="$b" 'BEGIN {print (b > 0 ? a / b : 0)}')"
}

echo "median wall time of $runs runs each, taken in turn"
for cores in "$first" "$first,$second" "$all"; do
  compare "dense 1M" "$cores" "$work/dense1m.sld" 1024x768
done
compare "dense 100k" "$first" "$work/dense100k.sld" 1024x768
for cores in "$first" "$all"; do
  compare "busy 1M" "$cores" "$work/busy1m.sld" 1024x768
done
for name in ANNO_STCK BIG_1 TICK_TOPO_CUT; do
  if [ -f "$realdata/$name.sld" ]; then
    compare "$name" "$first" "$realdata/$name.sld"
  else
    echo "$name: not in $realdata"
  fi
done

# compare_png LABEL CORES SLIDE: medians of both, their ratio and the PNGs' bytes.
png_bytes_ours=0
png_bytes_theirs=0
compare_png() {
  local label=$1 cores=$2 slide=$3
  local ours=() theirs=() start middle end
  for ((i = 0; i < runs; ++i)); do
    start=$(date +%s%N)
    taskset -c "$cores" "$tool" render "$slide" -o "$work/out.png" 2>/dev/null
    middle=$(date +%s%N)
    taskset -c "$cores" sh -c 'sldtoppm -adjust "$1" 2>/dev/null | pnmtopng >"$2" 2>/dev/null' sh "$slide" "$work/ref.png"
    end=$(date +%s%N)
    ours+=("$(ms "$start" "$middle")")
    theirs+=("$(ms "$middle" "$end")")
  done
  local a b sa sb
  a=$(median "${ours[@]}")
  b=$(median "${theirs[@]}")
  sa=$(stat -c %s "$work/out.png")
  sb=$(stat -c %s "$work/ref.png")
  png_bytes_ours=$((png_bytes_ours + sa))
  png_bytes_theirs=$((png_bytes_theirs + sb))
  printf '%-16s %-12s dozuvoze %6d ms  pnmtopng %6d ms  ratio %5.2f  bytes %7d / %7d\n' "$label" "$cores" \
    "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN {print (b > 0 ? a / b : 0)}')" "$sa" "$sb"
}

if command -v pnmtopng >/dev/null; then
  echo "as PNG, in true shape, against sldtoppm -adjust | pnmtopng:"
  for slide in "$realdata"/*.sld; do
    [ -f "$slide" ] && compare_png "$(basename "$slide" .sld)" "$first" "$slide"
  done
  printf 'PNG bytes in all: dozuvoze %d, pnmtopng %d (%.2f)\n' "$png_bytes_ours" "$png_bytes_theirs" \
    "$(awk -v a="$png_bytes_ours" -v b="$png_bytes_theirs" 'BEGIN {print (b > 0 ? a / b : 0)}')"
else
  echo "pnmtopng is not installed: no PNG rows"
fi

echo "renderer alone, one thread:"
taskset -c "$first" "$bench" --benchmark_filter='BM_DrawDense/records:1000000/cores:1' \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
  awk '/median/ {for (i = 1; i <= NF; ++i) if ($i ~ /per_pixel/) print "  dense 1M: " $2 " " $3 ", " $i}'
