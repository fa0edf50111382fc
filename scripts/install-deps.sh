#!/usr/bin/env bash
# Installs the Debian packages DoZuvoze needs. Without options: what building the
# library and the tool and running the tests need. Options add groups:
#
#   --bench    Google Benchmark, for the benchmarks (-DDOZUVOZE_BUILD_BENCH=ON)
#   --fuzz     clang, its sanitizer and libFuzzer runtimes and libc++, for fuzz/
#              and the clang build of CI
#   --peers    programs that tests and benchmarks compare the results with;
#              tests that need one are reported as skipped without it
#   --package  what `cpack -G DEB` and lintian need, with --python's, and man
#   --python   pybind11 and Python 3's headers, for the Python module (python/),
#              and numpy and pytest for its tests
#   --desktop  what runs dozuvoze-manager in a real X server for its smoke test
#              (scripts/manager-smoke.sh) and checks its desktop entry, and KIO's
#              development files for the KIO thumbnail plugin
#   --docs     Doxygen, for the API reference (cmake --build build --target docs)
#   --all      every group
#
# Run as root (or with sudo available). Packages already present are not fetched again.
set -euo pipefail

# One list per group: a new need goes into the list of the work that has it.
# util-linux: setpriv runs the tool as an unprivileged user in the permission tests.
# fonts-dejavu-core: the names under the thumbnails of the tool's sheets.
# strace: a test counts the files one add opens (skipped without it).
# libqt5svg5-dev: compose draws SVG drawings into slides through Qt Svg.
# python3: writes the manual page from docs/tool.md and checks the documentation.
# zlib1g-dev: the library deflates palette PNGs itself.
default_packages=(cmake ninja-build g++ pkgconf qtbase5-dev qttools5-dev qttools5-dev-tools util-linux
                  fonts-dejavu-core libqt5svg5-dev python3 strace zlib1g-dev)
# Qt Svg: the SVG benchmark compares the library's SVG with QSvgGenerator's.
bench_packages=(libbenchmark-dev libqt5svg5-dev)
# The sanitizer and libFuzzer runtimes of the clang that `clang` installs are
# added below, named for its version (clang 14 on Debian 12, 19 on Debian 13).
fuzz_packages=(clang libc++-dev libc++abi-dev)
# Peers: sldtoppm draws slides; rsvg-convert and pdftoppm rasterise SVG and PDF;
# pdfinfo and pdftotext read the sheets written as PDF; ezdxf (with PIL to draw)
# reads and audits DXF, LibreCAD opens and prints it; PyQt5 loads the image plugin
# from outside; xdg-utils with File::MimeInfo (its generic backend) and gio
# (GNOME's) ask the shared MIME database that shared-mime-info compiles.
peers_packages=(netpbm librsvg2-bin poppler-utils python3-ezdxf python3-pil librecad
                python3-pyqt5 xdg-utils libfile-mimeinfo-perl libglib2.0-bin shared-mime-info)

# The Python module dozuvoze: built whenever pybind11 and Debian's python3 headers
# are there; its tests (pytest) view pictures with numpy, open them with Pillow,
# check the type stub with mypy and install the wheel into a venv.
python_packages=(pybind11-dev python3-dev python3-numpy python3-pytest python3-pil mypy python3-venv)
# The packages: dpkg-shlibdeps, file and lintian; appstreamcli checks the
# manager's AppStream data; the Python module's packages, so that the packages
# hold the module.
package_packages=(dpkg-dev file man-db lintian appstream "${python_packages[@]}")

# The manager's smoke test: an X server of its own (Xvfb), xdotool to find the
# window and press Ctrl+Q, xwininfo (x11-utils) to wait for the server,
# ImageMagick's import and convert for the screenshot, x11-apps' xwd for looking
# by hand; desktop-file-validate checks the desktop entry. libkf5kio-dev: the KIO
# thumbnail plugin (kde/) is built where it is there.
desktop_packages=(xvfb xdotool x11-utils x11-apps imagemagick desktop-file-utils libkf5kio-dev)

# The API reference of include/.
docs_packages=(doxygen)

all_groups=(bench fuzz peers package python desktop docs)

usage() {
  echo "usage: $0 [--bench] [--fuzz] [--peers] [--package] [--python] [--desktop] [--docs] [--all]" >&2
  exit 2
}

packages=("${default_packages[@]}")
add_group() {
  local -n group="${1}_packages"
  packages+=("${group[@]}")
}
for option in "$@"; do
  case $option in
    --all) for group in "${all_groups[@]}"; do add_group "$group"; done ;;
    --bench | --fuzz | --peers | --package | --python | --desktop | --docs) add_group "${option#--}" ;;
    -h | --help) sed -n '2,18s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "$0: unknown option '$option'" >&2; usage ;;
  esac
done

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
updated=no
update_lists() {
  # A plain user on a fresh system (debootstrap's has no sudo) is told what to do.
  if [ ${#as_root[@]} -gt 0 ] && ! command -v sudo >/dev/null 2>&1; then
    echo "$0: installing packages needs root: run it as root once (e.g. su -c $0), or install sudo" >&2
    exit 1
  fi
  [ "$updated" = yes ] || "${as_root[@]}" apt-get update -qq
  updated=yes
}

# ---- the clang runtime that matches the clang package's version
clang_version() {
  { dpkg-query -W -f='${Depends}' clang 2>/dev/null; apt-cache depends clang 2>/dev/null; } \
    | grep -o 'clang-[0-9]\+' | head -n 1 | sed 's/^clang-//'
}
if printf '%s\n' "${packages[@]}" | grep -qx clang; then
  version=$(clang_version)
  if [ -z "$version" ]; then
    update_lists
    version=$(clang_version)
  fi
  if [ -z "$version" ]; then
    echo "$0: cannot tell which clang the package clang installs" >&2
    exit 1
  fi
  packages+=("libclang-rt-$version-dev")
fi
# ----

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

update_lists
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
