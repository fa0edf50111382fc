#!/usr/bin/env bash
# Installs the build tree into two prefixes and builds and runs examples/consumer
# against each with nothing but what `pkg-config --cflags --libs DoZuvoze` says.
# The second tree is moved after installing, and the first is gone by then, so
# nothing can come from a path fixed at configure or install time.
#
#   pkgconfig_prefixes.sh BUILD_DIR SOURCE_DIR WORK_DIR CXX [COMPILER_FLAG...]
#
# Exits 77 (reported as skipped) when pkg-config is not installed.
set -euo pipefail

build_dir=$1 source_dir=$2 work_dir=$3 cxx=$4
shift 4

if ! command -v pkg-config >/dev/null 2>&1; then
  echo "SKIP: pkg-config is not installed"
  exit 77
fi

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work_dir"
mkdir -p "$work_dir"

check_prefix() {
  local prefix pc_file includedir libdir flags
  prefix=$(realpath "$1")
  shift
  pc_file=$(find "$prefix" -name DoZuvoze.pc -print -quit)
  [ -n "$pc_file" ] || fail "no DoZuvoze.pc under $prefix"
  export PKG_CONFIG_PATH
  PKG_CONFIG_PATH=$(dirname "$pc_file")

  includedir=$(realpath -m "$(pkg-config --variable=includedir DoZuvoze)")
  libdir=$(realpath -m "$(pkg-config --variable=libdir DoZuvoze)")
  for dir in "$includedir" "$libdir"; do
    case $dir in
      "$prefix"/*) ;;
      *) fail "DoZuvoze.pc in $prefix names $dir" ;;
    esac
  done
  [ -f "$includedir/DoZuvoze.h" ] || fail "no DoZuvoze.h in $includedir"

  flags=$(pkg-config --cflags --libs DoZuvoze)
  # shellcheck disable=SC2086 # pkg-config's answer is a list of words
  "$cxx" -std=c++17 "$@" -o "$prefix/consumer" "$source_dir/examples/consumer/main.cpp" $flags \
    || fail "cannot compile the consumer with: $flags"
  LD_LIBRARY_PATH=$libdir QT_QPA_PLATFORM=offscreen \
    "$prefix/consumer" "$source_dir/examples/floorplan.sld" "$prefix/consumer.png" \
    || fail "the consumer built against $prefix does not run"
  [ -s "$prefix/consumer.png" ] || fail "the consumer built against $prefix drew nothing"

  # The installed tool finds the library beside it without help.
  if [ -x "$prefix/bin/dozuvoze" ]; then
    QT_QPA_PLATFORM=offscreen "$prefix/bin/dozuvoze" render "$source_dir/examples/floorplan.sld" \
      -o "$prefix/tool.png" || fail "the tool installed in $prefix does not run"
  fi
  echo "ok: $prefix"
}

first=$work_dir/first
cmake --install "$build_dir" --prefix "$first" >/dev/null
check_prefix "$first" "$@"
rm -rf "$first"

cmake --install "$build_dir" --prefix "$work_dir/second" >/dev/null
mv "$work_dir/second" "$work_dir/moved"
check_prefix "$work_dir/moved" "$@"
