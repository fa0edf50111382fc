#!/bin/bash
# Runs the examples of the Python guide (python -m doctest on the markdown file) in a
# scratch folder holding the source tree's examples/; 77 (skipped) without numpy or Pillow.
#   doctest_guide.sh PYTHON GUIDE.md EXAMPLES_DIR
set -u
python=$1 guide=$2 examples=$3
if ! "$python" -c 'import numpy, PIL' 2>/dev/null; then
  echo "SKIP: numpy or Pillow is not installed for $python"
  exit 77
fi
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
ln -s "$examples" "$scratch/examples"
cd "$scratch" && "$python" -m doctest "$guide"
