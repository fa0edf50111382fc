#!/usr/bin/env bash
# Installs the build tree into a prefix, moves the prefix, and imports dozuvoze
# from there with the interpreter it was built for: the package must be where
# that interpreter finds it under the prefix and load the prefix's own library.
#
#   install_prefix.sh BUILD_DIR WORK_DIR PYTHON PACKAGE_DIR EXAMPLE_SLIDE
set -euo pipefail

build_dir=$1 work_dir=$2 python=$3 package_dir=$4 example=$5

rm -rf "$work_dir"
mkdir -p "$work_dir"
cmake --install "$build_dir" --prefix "$work_dir/installed" >/dev/null
# Nothing may come from a path fixed at install time.
mv "$work_dir/installed" "$work_dir/moved"
prefix=$work_dir/moved

cd "$work_dir"
env -u LD_LIBRARY_PATH PYTHONPATH="$prefix/$package_dir" "$python" - "$prefix" "$example" <<'PYTHON'
import os, sys
import dozuvoze

prefix, example = map(os.path.realpath, sys.argv[1:])
assert os.path.realpath(dozuvoze.__file__).startswith(prefix + os.sep), dozuvoze.__file__
stub = os.path.join(os.path.dirname(dozuvoze.__file__), "__init__.pyi")
assert os.path.isfile(stub), stub
image = dozuvoze.Slide.read(example).render(80, 60)
assert (image.width, image.height) == (80, 60)
if os.path.exists("/proc/self/maps"):
    with open("/proc/self/maps") as maps:
        loaded = {os.path.realpath(line.split()[-1]) for line in maps if "libDoZuvoze.so" in line}
    assert loaded and all(path.startswith(prefix + os.sep) for path in loaded), loaded
print("dozuvoze imported from", os.path.dirname(dozuvoze.__file__))
PYTHON
