#!/usr/bin/env bash
# Shows a folder in Dolphin with a fresh thumbnail cache, several times, and
# counts the files that got a thumbnail: each trial has a HOME of its own (the
# XDG folders inside it), an X server of its own (Xvfb) and a D-Bus session of
# its own; the window is made 1600x1000, and after 20 seconds the screen is
# saved as shot.png in the trial's folder. The thumbnails are found in
# $XDG_CACHE_HOME/thumbnails/*/ by the MD5 of each file's URI.
#
#   scripts/dolphin-trial.sh PREFIX FOLDER [TRIALS [DISPLAY]]
#
# PREFIX is a `cmake --install build --prefix PREFIX` of this build; Dolphin
# finds the KIO thumbnail plugin there through QT_PLUGIN_PATH and XDG_DATA_DIRS
# (its MIME types are compiled there first). The plugin is enabled by the
# preview list in each trial's kdeglobals. TRIALS defaults to 10, DISPLAY to 97.
# Prints one line per trial; the trials' folders are left for a look.
set -euo pipefail
if [ $# -lt 2 ] || [ ! -d "$1" ] || [ ! -d "$2" ]; then
  echo "usage: $0 PREFIX FOLDER [TRIALS [DISPLAY]]" >&2
  exit 2
fi
prefix=$(realpath "$1")
folder=$(realpath "$2")
trials=${3:-10}
display=${4:-97}
plugins=$(find "$prefix" -path '*/qt5/plugins' -type d | head -1)
[ -f "$plugins/dozuvozethumbnail.so" ] || { echo "$0: no KIO thumbnail plugin in $prefix" >&2; exit 2; }
update-mime-database "$prefix/share/mime" 2>/dev/null

for ((trial = 1; trial <= trials; trial++)); do
  dir=$(mktemp -d "${TMPDIR:-/tmp}/dolphin-trial.XXXXXX")
  mkdir -p "$dir/home/.config" "$dir/home/.cache" "$dir/home/.local/share" "$dir/run"
  chmod 700 "$dir/run"
  printf '[PreviewSettings]\nPlugins=dozuvozethumbnail,imagethumbnail,jpegthumbnail,svgthumbnail,directorythumbnail\n' \
    >"$dir/home/.config/kdeglobals"
  Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
  xvfb=$!
  sleep 2
  # The inner shell expands its own arguments.
  # shellcheck disable=SC2016
  env -u QT_QPA_PLATFORM HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_CACHE_HOME="$dir/home/.cache" \
    XDG_DATA_HOME="$dir/home/.local/share" XDG_RUNTIME_DIR="$dir/run" DISPLAY=":$display" \
    XDG_DATA_DIRS="$prefix/share:/usr/local/share:/usr/share" QT_PLUGIN_PATH="$plugins" \
    dbus-run-session -- bash -c '
      dolphin --new-window "$1" >"$2/dolphin.log" 2>&1 &
      dolphin=$!
      window=$(timeout 30 xdotool search --sync --onlyvisible --class dolphin | head -1)
      xdotool windowmove "$window" 0 0 windowsize "$window" 1600 1000
      sleep 20
      import -window root "$2/shot.png"
      kill "$dolphin"; wait "$dolphin" 2>/dev/null || true' trial "$folder" "$dir" 2>>"$dir/session.log" || true
  kill "$xvfb"; wait "$xvfb" 2>/dev/null || true
  shown=0; files=0; missing=""
  for file in "$folder"/*; do
    [ -f "$file" ] || continue
    files=$((files + 1))
    md5=$(printf '%s' "file://$(realpath "$file")" | md5sum | cut -d' ' -f1)
    if compgen -G "$dir/home/.cache/thumbnails/*/$md5.png" >/dev/null; then shown=$((shown + 1)); else missing="$missing $(basename "$file")"; fi
  done
  echo "trial $trial: $shown of $files files have a thumbnail${missing:+; none:$missing} ($dir)"
done
