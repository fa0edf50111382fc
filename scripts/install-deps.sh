#!/usr/bin/env bash
# Installs what building, testing, benchmarking and fuzzing DoZuvoze need on Debian.
# Run as root (or with sudo available). Packages already present are not fetched again.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config
          qtbase5-dev qttools5-dev qttools5-dev-tools
          libbenchmark-dev netpbm clang libclang-rt-14-dev)
# setpriv runs the tool as an unprivileged user in the permission tests.
packages+=(util-linux)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
