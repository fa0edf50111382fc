#!/usr/bin/env bash
# Takes the README's picture of dozuvoze-manager from the program itself: the
# example slides in a slide library of their own, opened in a real X server.
#
#   scripts/readme-screenshot.sh BUILD_DIR [OUTPUT.png]
#
# OUTPUT defaults to docs/manager.png. CI runs it into a temporary file, so the
# way the picture is made keeps working. Needs what scripts/manager-smoke.sh needs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$1
output=${2:-$top/docs/manager.png}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/dozuvoze" create "$work/examples.slb" "$top/examples/floorplan.sld" "$top/examples/door-be.sld"
"$top/scripts/manager-smoke.sh" "$build/manager/dozuvoze-manager" "$work/examples.slb" "$output"
test -s "$output"
echo "readme-screenshot: $output"
