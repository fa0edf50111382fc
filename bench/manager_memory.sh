#!/usr/bin/env bash
# The manager's memory over a large library: a library of 10,000 slides is
# written, opened in the real window offscreen at 1920 x 1080, and its 320-pixel
# tiles are scrolled page by page from the first to the last, every page's
# thumbnails drawn; the peak resident memory of that process is reported.
# Writing the library is a process of its own, so its bytes are not counted.
#
# usage: bench/manager_memory.sh BENCH
#   BENCH  the bench binary, e.g. build/bench/dozuvoze-bench-manager_window
#          (configured with -DDOZUVOZE_BUILD_BENCH=ON)
set -euo pipefail
bench=${1:?usage: $0 build/bench/dozuvoze-bench-manager_window}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-library="$work/ten-thousand.slb"
echo "library: $(stat -c %s "$work/ten-thousand.slb") bytes"
DOZUVOZE_BENCH_LIBRARY="$work/ten-thousand.slb" "$bench" --benchmark_filter=BM_ScrollTenThousandTiles \
  2>&1 | grep -v propagateSizeHints
