#!/usr/bin/env bash
# Times `dozuvoze create` against `cat FILES > out && sync -d out` over the same
# 1,000 slide files, each as whole processes, side by side in one run, and prints
# the median of each and their ratio. The sync is part of the measure because
# create syncs the library it writes before putting it in place.
#
#   bench/compare_create.sh [path/to/dozuvoze] [runs] [files]
#
# The default tool path is build/tools/dozuvoze below the current directory.
set -euo pipefail

tool=${1:-build/tools/dozuvoze}
runs=${2:-15}
files=${3:-1000}

if [[ ! -x $tool ]]; then
    echo "no dozuvoze tool at $tool (build it, or pass its path)" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"

# One little-endian slide: the 31-byte header, `count` vectors, the end record.
make_slide() {
    local count=$1 out=$2 i
    {
        printf 'AutoCAD Slide\r\n\032\000'
        printf '\126\002'                 # type 0x56, level 2
        printf '\177\002\337\001'         # high x 639, high y 479
        printf '\000\000\000\000\002\000' # aspect ratio (unused), hardware fill
        printf '\064\022'                 # test number 0x1234
        for ((i = 0; i < count; ++i)); do
            printf '\001\000\002\000\120\001\340\000' # one vector
        done
        printf '\000\374'                 # end of slide
    } >"$out"
}

# Sizes like real slides: a few hundred bytes to a few kilobytes.
for variant in 0 1 2 3; do
    make_slide $((40 + variant * 90)) "$work/template$variant"
done
inputs=()
for ((n = 1; n <= files; ++n)); do
    name=$(printf 'S%04d.sld' "$n")
    cp "$work/template$((n % 4))" "$work/in/$name"
    inputs+=("$work/in/$name")
done
echo "$files slide files, $(du -sb "$work/in" | cut -f1) bytes; $runs runs each"

now() { date +%s%N; }
cat_times=()
tool_times=()
for ((run = 0; run < runs; ++run)); do
    start=$(now)
    cat "${inputs[@]}" >"$work/cat.out" && sync -d "$work/cat.out"
    cat_times+=($(($(now) - start)))

    start=$(now)
    if ! "$tool" create "$work/made.slb" "${inputs[@]}" >"$work/tool.log" 2>&1; then
        cat "$work/tool.log" >&2
        exit 1
    fi
    tool_times+=($(($(now) - start)))
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
cat_median=$(median "${cat_times[@]}")
tool_median=$(median "${tool_times[@]}")
awk -v c="$cat_median" -v t="$tool_median" 'BEGIN {
    printf "cat && sync -d:  %8.2f ms\n", c / 1e6
    printf "dozuvoze create: %8.2f ms\n", t / 1e6
    printf "ratio:           %8.2f\n", t / c
}'
