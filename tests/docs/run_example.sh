#!/usr/bin/env bash
# Runs one of examples/ as its header says, from a copy of the source tree's
# examples in a fresh folder, and checks that it wrote what it promises.
#   run_example.sh shell  SOURCE_DIR TOOL_DIR WORK_DIR
#   run_example.sh python SOURCE_DIR MODULE_DIR WORK_DIR PYTHON
# Exits 77 (skipped) when the Python example's numpy is missing.
set -euo pipefail
kind=$1 source=$2 dir=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
cp -r "$source/examples" "$work/examples"
cd "$work"
export QT_QPA_PLATFORM=offscreen
case $kind in
  shell)
    PATH="$dir:$PATH" sh examples/first-session.sh > session.out
    expected=(session/floorplan.png session/door.svg session/plans.slb session/door.png
              session/plans/FLOORPLAN.png session/plans/DOOR-BE.png session/plans.pdf session/pictures.lib)
    grep -q '^DOOR-BE ' session.out
    ;;
  python)
    python=$5
    if ! "$python" -c 'import numpy' 2>/dev/null; then echo "SKIP: numpy is not installed"; exit 77; fi
    PYTHONPATH="$dir" PYTHONDONTWRITEBYTECODE=1 "$python" examples/slides.py > session.out
    expected=(session/floorplan.svg session/plans.slb)
    grep -qx '(480, 640, 4)' session.out
    grep -q '^DOOR ' session.out
    ;;
  *) echo "run_example.sh: unknown kind $kind" >&2; exit 2 ;;
esac
for file in "${expected[@]}"; do
  test -s "$file" || { echo "FAIL: $kind example wrote no $file" >&2; exit 1; }
done
echo "ok: $kind example"
