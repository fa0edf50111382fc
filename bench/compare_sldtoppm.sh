#!/usr/bin/env bash
# Whole-process drawing against netpbm's sldtoppm, side by side: each pair of
# runs is taken in turn on the same cores, so that both share whatever else the
# machine is doing, and the median of each is compared. Each row that has a
# target says whether its ratio (dozuvoze's time by netpbm's) meets it:
#
#   dense 1M               the benchmark's dense slide (long vectors, 50,000 fills
#                          per 1,000,000 records) into 1024 x 768:
#                            dozuvoze render SLIDE --size 1024x768 -o out.ppm
#                            sldtoppm -xsize 1024 SLIDE > out.ppm
#                          target 0.2 on one core, 0.05 on all cores
#   dense 100k, busy 1M    the same with 100,000 records; the busy plan (short
#                          strokes, small fills)
#   real slides            every real slide at its own size, on one core:
#                          render SLIDE -o out.ppm against sldtoppm SLIDE > out.ppm,
#                          target 0.8 each
#   real slides as PNG     every real slide in true shape: render SLIDE -o out.png
#                          against sldtoppm -adjust SLIDE | pnmtopng > out.png, and
#                          the bytes of all those PNGs of either (target: no more)
#   thumbnails             a loop over the real slides of thumbnail SLIDE out.png
#                          128 against sldtoppm -adjust | pnmscale -xysize 128 128
#                          | pnmtopng, on one core, target 1.0
#   export 300             a library of 300 real slides exported as PNG on one
#                          core against a loop of sldtoppm -adjust | pnmtopng
#                          over the same slides, target 0.1
#
# on 1 core, 2 cores and all cores (taskset), and the renderer alone per line
# pixel on one thread (the benchmark, where the build has it).
#
# usage: bench/compare_sldtoppm.sh [--quick] BUILD_DIR [RUNS] [REALDATA_DIR]
#   --quick       one run of each, the dense slide of 100,000 records standing
#                 in for the 1,000,000 one, 60 slides exported instead of 300:
#                 a few seconds, for CI, which reports and never fails on ratios
#   BUILD_DIR     a Release build, best configured with -DDOZUVOZE_BUILD_BENCH=ON
#                 (without the benchmarks the dense slide is made by compose)
#   RUNS          runs of each command (default 7, 1 with --quick)
#   REALDATA_DIR  default ../shared/realdata beside the source tree
set -euo pipefail

quick=no
if [ "${1:-}" = --quick ]; then
  quick=yes
  shift
fi
build=${1:?usage: $0 [--quick] BUILD_DIR [RUNS] [REALDATA_DIR]}
runs=${2:-$([ $quick = yes ] && echo 1 || echo 7)}
realdata=${3:-$(dirname "$0")/../../shared/realdata}
bench="$build/bench/dozuvoze-bench-slides"
tool="$build/tools/dozuvoze"
for program in sldtoppm pnmtopng pnmscale; do
  command -v $program >/dev/null || { echo "$program is not installed (netpbm)" >&2; exit 1; }
done
[ -x "$tool" ] || { echo "no dozuvoze tool in $build" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# dense_slide OUT RECORDS: the benchmark's dense slide, or without the benchmark
# one like it (random vectors over the screen, a fill in 20) made by compose.
dense_slide() {
  if [ -x "$bench" ]; then
    "$bench" --write-dense-slide "$1" "$2" 2>/dev/null
    return
  fi
  awk -v n="$2" 'BEGIN {
    srand(1); print "slide-text 1\nformat 2\norder little\nidentification \"AutoCAD Slide\\r\\n\\x1a\\x00\""
    print "type 86\nlevel 2\nhigh 1023 767\naspect 13333333\nhardware-fill 2\nrecords"
    for (i = 0; i < n; ++i) {
      if (i % 50 == 0) print "colour " (1 + int(rand() * 254))
      x = int(rand() * 1020); y = int(rand() * 764)
      if (i % 20 == 0) print "fill 3 -2\nfill " x " " y "\nfill " x + 3 " " y "\nfill " x " " y + 3 "\nfill " x " -3"
      else print "vector " x " " y " " int(rand() * 1024) " " int(rand() * 768)
    }
    print "end"
  }' >"$1.txt"
  "$tool" compose "$1.txt" -o "$1"
}

if [ $quick = yes ]; then
  dense_slide "$work/dense.sld" 100000
  dense_label="dense 100k"
else
  dense_slide "$work/dense.sld" 1000000
  dense_slide "$work/dense100k.sld" 100000
  dense_label="dense 1M"
  [ -x "$bench" ] && "$bench" --write-big-slide "$work/busy1m.sld" 2>/dev/null
fi

# The allowed cores: the first 1, the first 2, and all of them.
all=$(taskset -pc $$ | sed 's/.*: //')
first=$(echo "$all" | tr ',' '\n' | head -1 | cut -d- -f1)
second=$((first + 1))

ms() { echo $((($2 - $1) / 1000000)); }
median() { printf '%s\n' "$@" | sort -n | awk '{t[NR] = $1} END {print t[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.4f", (b > 0 ? a / b : 0)}'; }
# verdict RATIO LIMIT: whether the ratio meets the target.
verdict() { awk -v r="$1" -v t="$2" 'BEGIN {printf "target %s: %s", t, (r <= t ? "met" : "MISSED")}'; }

# timed OURS THEIRS: runs both commands (shell text) in turn RUNS times on the
# cores in $cores; sets a and b to the medians in milliseconds.
timed() {
  local ours=() theirs=() start middle end
  for ((i = 0; i < runs; ++i)); do
    start=$(date +%s%N)
    taskset -c "$cores" sh -c "$1" >/dev/null 2>&1
    middle=$(date +%s%N)
    taskset -c "$cores" sh -c "$2" >/dev/null 2>&1
    end=$(date +%s%N)
    ours+=("$(ms "$start" "$middle")")
    theirs+=("$(ms "$middle" "$end")")
  done
  a=$(median "${ours[@]}")
  b=$(median "${theirs[@]}")
}

# compare LABEL CORES SLIDE [SIZE [TARGET]]: as PPM, medians of both, their ratio.
compare() {
  local label=$1 slide=$3 size=${4:-} target=${5:-} r
  cores=$2
  if [ -n "$size" ]; then
    timed "'$tool' render '$slide' --size $size -o '$work/out.ppm'" "sldtoppm -xsize ${size%x*} '$slide' >'$work/ref.ppm'"
  else
    timed "'$tool' render '$slide' -o '$work/out.ppm'" "sldtoppm '$slide' >'$work/ref.ppm'"
  fi
  r=$(ratio "$a" "$b")
  printf '%-16s %-12s dozuvoze %6d ms  sldtoppm %6d ms  ratio %7s  %s\n' "$label" "$cores" "$a" "$b" "$r" \
    "$([ -n "$target" ] && verdict "$r" "$target")"
}

slides=()
for slide in "$realdata"/*.sld; do
  [ -f "$slide" ] && slides+=("$slide")
done

echo "median wall time of $runs runs each, taken in turn"
compare "$dense_label" "$first" "$work/dense.sld" 1024x768 0.2
[ $quick = no ] && compare "$dense_label" "$first,$second" "$work/dense.sld" 1024x768
compare "$dense_label" "$all" "$work/dense.sld" 1024x768 0.05
if [ $quick = no ]; then
  compare "dense 100k" "$first" "$work/dense100k.sld" 1024x768
  if [ -f "$work/busy1m.sld" ]; then
    for cores in "$first" "$all"; do
      compare "busy 1M" "$cores" "$work/busy1m.sld" 1024x768
    done
  fi
fi
if [ ${#slides[@]} -eq 0 ]; then
  echo "no real slides in $realdata: no rows of real slides, thumbnails or export"
  exit 0
fi
echo "every real slide at its own size, one core:"
met=0
for slide in "${slides[@]}"; do
  line=$(compare "$(basename "$slide" .sld)" "$first" "$slide" "" 0.8)
  echo "$line"
  case $line in *": met") met=$((met + 1)) ;; esac
done
echo "real slides within 0.8: $met of ${#slides[@]}"

echo "as PNG, in true shape, against sldtoppm -adjust | pnmtopng, one core:"
png_bytes_ours=0
png_bytes_theirs=0
cores=$first
for slide in "${slides[@]}"; do
  timed "'$tool' render '$slide' -o '$work/out.png'" "sldtoppm -adjust '$slide' | pnmtopng >'$work/ref.png'"
  sa=$(stat -c %s "$work/out.png")
  sb=$(stat -c %s "$work/ref.png")
  png_bytes_ours=$((png_bytes_ours + sa))
  png_bytes_theirs=$((png_bytes_theirs + sb))
  printf '%-16s %-12s dozuvoze %6d ms  pnmtopng %6d ms  ratio %6s  bytes %7d / %7d\n' \
    "$(basename "$slide" .sld)" "$cores" "$a" "$b" "$(ratio "$a" "$b")" "$sa" "$sb"
done
r=$(ratio "$png_bytes_ours" "$png_bytes_theirs")
printf 'PNG bytes in all: dozuvoze %d, pnmtopng %d, ratio %s  %s\n' "$png_bytes_ours" "$png_bytes_theirs" "$r" \
  "$(verdict "$r" 1.0)"

# Thumbnails: one loop over the real slides either way.
{
  for slide in "${slides[@]}"; do
    printf "'%s' thumbnail '%s' '%s/thumb.png' 128\n" "$tool" "$slide" "$work"
  done
} >"$work/thumbs-ours.sh"
{
  for slide in "${slides[@]}"; do
    printf "sldtoppm -adjust '%s' | pnmscale -xysize 128 128 | pnmtopng >'%s/thumb-ref.png'\n" "$slide" "$work"
  done
} >"$work/thumbs-theirs.sh"
timed "sh '$work/thumbs-ours.sh'" "sh '$work/thumbs-theirs.sh'"
r=$(ratio "$a" "$b")
printf '%-16s %-12s dozuvoze %6d ms  netpbm   %6d ms  ratio %6s  %s\n' "thumbnails x${#slides[@]}" "$cores" "$a" "$b" \
  "$r" "$(verdict "$r" 1.0)"

# Export: a library of the real slides taken in turn, against the same slides
# drawn one by one by netpbm.
count=$([ $quick = yes ] && echo 60 || echo 300)
mkdir -p "$work/lib" "$work/out" "$work/ref"
members=()
for ((i = 0; i < count; ++i)); do
  member="$work/lib/S$(printf '%03d' "$i").sld"
  cp "${slides[i % ${#slides[@]}]}" "$member"
  members+=("$member")
done
"$tool" create "$work/many.slb" "${members[@]}" >/dev/null 2>&1
printf "for s in '%s'/lib/*.sld; do sldtoppm -adjust \"\$s\" | pnmtopng >'%s'/ref/\$(basename \"\$s\" .sld).png; done\n" \
  "$work" "$work" >"$work/export-theirs.sh"
timed "rm -f '$work'/out/*; '$tool' export '$work/many.slb' -o '$work/out'" "sh '$work/export-theirs.sh'"
r=$(ratio "$a" "$b")
printf '%-16s %-12s dozuvoze %6d ms  netpbm   %6d ms  ratio %6s  %s\n' "export $count" "$cores" "$a" "$b" "$r" \
  "$(verdict "$r" 0.1)"

if [ -x "$bench" ]; then
  echo "renderer alone, one thread:"
  taskset -c "$first" "$bench" --benchmark_filter='BM_DrawDense/records:1000000/cores:1' \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
    awk '/median/ {for (i = 1; i <= NF; ++i) if ($i ~ /per_pixel/) print "  dense 1M: " $2 " " $3 ", " $i}'
fi
