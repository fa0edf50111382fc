#!/usr/bin/env bash
# Tries the Debian packages on a Debian system in a chroot: each package alone
# (beside the library it needs), then all together; each is used, purged with
# the packages apt pulled in for it, and no file of theirs, nor a new path
# named after them, may remain. Prints a table of the trials; exits non-zero when one failed.
#
#   scripts/package-trial.sh CHROOT DEBDIR
#
# Run as root. CHROOT is a Debian system (debootstrap --variant=minbase is
# enough) of the release the packages were built for; it is changed, so give a
# copy. DEBDIR holds the .deb files `cpack -G DEB` made. The chroot needs the
# network for apt; /proc, /sys and /dev are bound into it while the trial runs.
set -euo pipefail
if [ $# -ne 2 ] || [ ! -d "$1" ] || [ ! -d "$2" ]; then
  echo "usage: $0 CHROOT DEBDIR" >&2
  exit 2
fi
[ "$(id -u)" -eq 0 ] || { echo "$0: run as root" >&2; exit 2; }
root=$(realpath "$1")
debs=$(realpath "$2")
source_dir=$(realpath "$(dirname "$0")/..")
packages=(libdozuvoze1 dozuvoze qt5-image-formats-plugin-dozuvoze python3-dozuvoze dozuvoze-manager libdozuvoze-dev)
for package in "${packages[@]}"; do
  compgen -G "$debs/${package}_*.deb" >/dev/null || { echo "$0: no ${package}_*.deb in $debs" >&2; exit 2; }
done

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" || true; done
}
trap cleanup EXIT
for dir in proc sys dev dev/pts; do
  if ! mountpoint -q "$root/$dir"; then
    mount --bind "/$dir" "$root/$dir"
    mounted+=("$root/$dir")
  fi
done
cp /etc/resolv.conf "$root/etc/resolv.conf"

# What the trial brings into the chroot, apart from the packages.
work=/var/tmp/dozuvoze-trial
rm -rf "${root:?}$work"
mkdir -p "$root$work/debs"
cp "$debs"/*.deb "$root$work/debs/"
cp "$source_dir/examples/floorplan.sld" "$source_dir/examples/consumer/main.cpp" \
  "$source_dir/scripts/manager-smoke.sh" "$root$work/"

in_root() {
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive bash -c "cd $work && $1"
}

# What the checks use, installed before the first look at the files, so that
# only the packages and what they pull in differ afterwards.
in_root 'apt-get update -qq && apt-get install -y -qq --no-install-recommends python3-pyqt5 xvfb xauth xdotool x11-utils imagemagick g++ pkg-config >/dev/null'

# Every path of the system, leaving out apt's and dpkg's records, logs and the trial itself.
snapshot() {
  in_root "find / -xdev \\( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp \
    -o -path /var/tmp -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /var/cache -o -path /var/log \
    -o -path /root/.cache \\) -prune -o -print | LC_ALL=C sort" >"$1"
}
snapshot "$root$work/before.list"

declare -A uses=(
  [libdozuvoze1]='ldconfig -p | grep -q "libDoZuvoze\.so\.1 "'
  [dozuvoze]='rm -f tool.png && dozuvoze render floorplan.sld -o tool.png && test "$(head -c 4 tool.png | tail -c 3)" = PNG'
  # A Qt program of none of our code: the plugin where Qt looks, read whole and at a scaled size.
  [qt5-image-formats-plugin-dozuvoze]='env -u QT_PLUGIN_PATH python3 -c "import sys
from PyQt5.QtCore import QSize
from PyQt5.QtGui import QImage, QImageReader
assert not QImage(\"floorplan.sld\").isNull()
reader = QImageReader(\"floorplan.sld\")
reader.setScaledSize(QSize(200, 150))
sys.exit(reader.read().size() != QSize(200, 150))"'
  [python3-dozuvoze]='cd / && env -u PYTHONPATH python3 -c "import sys, dozuvoze, numpy
sys.exit(numpy.asarray(dozuvoze.Slide.read(\"'$work'/floorplan.sld\").render()).shape != (600, 800, 4))"'
  [dozuvoze-manager]='bash manager-smoke.sh /usr/bin/dozuvoze-manager floorplan.sld'
  [libdozuvoze-dev]='c++ -std=c++17 -o consumer main.cpp $(pkg-config --cflags --libs DoZuvoze) && ./consumer floorplan.sld dev.png && test -s dev.png'
)

results=()
failed=0
record() {
  results+=("$(printf '%-40s %-8s %s' "$1" "$2" "$3")")
  [ "$2" = pass ] || failed=1
}

# trial NAME PACKAGE...: install the packages' files together, use each, purge, look for leftovers.
trial() {
  local name=$1 package files=() leftovers
  shift
  for package in "$@"; do files+=("./debs/${package}_*.deb"); done
  if in_root "apt-get install -y -qq ${files[*]} >install.log 2>&1"; then
    record "$name: install" pass ""
  else
    record "$name: install" FAIL "$(tail -n 3 "$root$work/install.log" | tr '\n' ' ')"
    return 0
  fi
  for package in "$@"; do
    if in_root "${uses[$package]}" >"$root$work/use.log" 2>&1; then
      record "$name: use $package" pass ""
    else
      record "$name: use $package" FAIL "$(tail -n 3 "$root$work/use.log" | tr '\n' ' ')"
    fi
  done
  in_root "dpkg -L $* | LC_ALL=C sort -u" >"$root$work/owned.list"
  if ! in_root "apt-get purge -y -qq $* >/dev/null && apt-get autoremove --purge -y -qq >/dev/null"; then
    record "$name: purge" FAIL "apt-get purge failed"
    return 0
  fi
  # No file the packages listed, and no new path of ours, once they and their dependencies are gone.
  leftovers=$(in_root 'while read -r f; do [ -e "$f" ] && [ ! -d "$f" ] && echo "$f"; done <owned.list' || true)
  snapshot "$root$work/after.list"
  # New paths of others (what Recommends keep, conffiles of dependencies) are not ours.
  leftovers+=$(LC_ALL=C comm -13 "$root$work/before.list" "$root$work/after.list" | grep -i dozuvoze || true)
  if [ -z "$leftovers" ]; then
    record "$name: purge" pass ""
  else
    record "$name: purge" FAIL "left: $(echo "$leftovers" | head -n 5 | tr '\n' ' ')"
  fi
}

trial "libdozuvoze1 alone" libdozuvoze1
for package in "${packages[@]:1}"; do trial "$package alone" libdozuvoze1 "$package"; done
trial "all together" "${packages[@]}"

echo "== package trial in $(in_root '. /etc/os-release && echo "$PRETTY_NAME"')"
printf '%s\n' "${results[@]}"
exit "$failed"
