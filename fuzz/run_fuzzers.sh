#!/usr/bin/env bash
# Builds the fuzz configuration (clang, libFuzzer, ASan + UBSan) and runs every
# fuzz target for DURATION_SECONDS, all targets side by side. Fails when a
# target finds a crash, a sanitizer report, a leak, a timeout or an
# out-of-memory input; findings are written to BUILD_DIR/findings/<target>/.
#
#   fuzz/run_fuzzers.sh DURATION_SECONDS [BUILD_DIR]
#
# Seeds: fuzz/corpus/<target>, and the real slides beside the project
# (../shared/realdata, or DOZUVOZE_REALDATA_DIR) when they are there. Inputs the
# fuzzer finds new go to BUILD_DIR/corpus/<target>, never into the source tree.
set -uo pipefail

duration=${1:?usage: run_fuzzers.sh DURATION_SECONDS [BUILD_DIR]}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${2:-$source_dir/build-fuzz}
jobs=${DOZUVOZE_FUZZ_BUILD_JOBS:-8}

generator=()
if command -v ninja >/dev/null 2>&1; then
  generator=(-G Ninja)
fi
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build_dir" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DDOZUVOZE_BUILD_FUZZ=ON -DDOZUVOZE_SANITIZE=ON || exit 1
fi
cmake --build "$build_dir" -j "$jobs" || exit 1

targets=()
for harness in "$build_dir"/fuzz/fuzz_*; do
  [ -x "$harness" ] && targets+=("$(basename "$harness")")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "run_fuzzers: no fuzz targets were built" >&2
  exit 1
fi

realdata=${DOZUVOZE_REALDATA_DIR:-$source_dir/../shared/realdata}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$source_dir/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

pids=()
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  work="$build_dir/corpus/$name"
  findings="$build_dir/findings/$name"
  mkdir -p "$work" "$findings"
  seeds=("$source_dir/fuzz/corpus/$name")
  [ -d "$realdata" ] && seeds+=("$realdata")
  "$build_dir/fuzz/$target" "$work" "${seeds[@]}" \
    -max_total_time="$duration" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$build_dir/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  wait "${pids[$i]}"
  result=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build_dir/$target.log" | grep -o '[0-9]*$' | tail -1)
  found=$(find "$build_dir/findings/${target#fuzz_}" -type f | wc -l)
  echo "$target: exit $result, ${runs:-?} executions, $found findings (log: $build_dir/$target.log)"
  if [ "$result" -ne 0 ] || [ "$found" -ne 0 ]; then
    status=1
    grep -m 5 -E 'ERROR|runtime error|SUMMARY|Test unit written' "$build_dir/$target.log" >&2
  fi
done
exit $status
