#!/usr/bin/env bash
# Runs dozuvoze-manager in a real X server (Xvfb) on a file: the window must be
# titled with the file's name, a screenshot of it must hold ink (not one flat
# colour), and Ctrl+Q must end the program with exit code 0.
#
#   scripts/manager-smoke.sh [--drop SLIDE --tool TOOL] MANAGER FILE [SCREENSHOT.png]
#
# With --drop, FILE is a writable slide library: SLIDE is dragged from another
# program (scripts/drag-source.py, PyQt5) onto its tiles and must be added to it
# (TOOL lists it), and the full view (F11) must draw the slide over the whole
# window.
#
# Needs Xvfb, xdotool, xwininfo (x11-utils) and ImageMagick's import and convert
# (scripts/install-deps.sh --desktop), and for --drop python3-pyqt5 (--peers).
set -euo pipefail
drop=
tool=
while [ $# -gt 0 ]; do
  case $1 in
    --drop) drop=$2; shift 2 ;;
    --tool) tool=$2; shift 2 ;;
    *) break ;;
  esac
done
manager=$1
slide=$2
shot=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb_pid=
manager_pid=
cleanup() {
  [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it takes clients: a
# display guessed at random may be taken, and a loaded machine starts it slowly.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 300); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "manager-smoke: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
display=$(head -n 1 "$work/display")
export DISPLAY=:$display

# A settings folder of its own: no window state or recent files from elsewhere.
export XDG_CONFIG_HOME=$work/config
export LANGUAGE=en LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM
DOZUVOZE_MANAGER_FRAME_TIMES=1 "$manager" "$slide" >"$work/manager.log" 2>&1 &
manager_pid=$!

name=$(basename "$slide")
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "manager-smoke: no window titled with $name" >&2
  cat "$work/manager.log" >&2
  exit 1
fi
title=$(xdotool getwindowname "$window")
echo "manager-smoke: window \"$title\""
case $title in *"$name"*) ;; *) echo "manager-smoke: the title does not name $name" >&2; exit 1 ;; esac

# Thumbnails and the slide are drawn on worker threads: give them a moment.
sleep 2
import -window root "$work/screen.png"
colours=$(convert "$work/screen.png" -format '%k' info:)
echo "manager-smoke: the screenshot has $colours colours"
if [ "$colours" -lt 8 ]; then
  echo "manager-smoke: the screenshot has no ink" >&2
  exit 1
fi
if [ -n "$shot" ]; then
  # Small enough for the README: the window alone, scaled, few colours.
  import -window "$window" "$work/window.png"
  convert "$work/window.png" -resize 900x -colors 64 -strip "$shot"
fi

# Xvfb has no window manager: the window is given the focus directly, and the
# keys and the pointer reach it as typed and moved (XTEST), which Qt takes like
# any other. Places in the window are fractions of its size: the tiles pane is
# on the left of a fresh layout.
if [ -n "$drop" ]; then
  eval "$(xdotool getwindowgeometry --shell "$window")"
  at() { echo $((X + WIDTH * $1 / 100)) $((Y + HEIGHT * $2 / 100)); }
  entries() { "$tool" list "$slide" | tail -n +3 | wc -l; }
  before=$(entries)
  /usr/bin/python3 "$here/drag-source.py" "$drop" >"$work/drag.log" 2>&1 &
  source_pid=$!
  source=
  for _ in $(seq 100); do
    source=$(xdotool search --onlyvisible --name drag-source 2>/dev/null | head -n 1 || true)
    [ -n "$source" ] && break
    sleep 0.1
  done
  [ -n "$source" ] || { echo "manager-smoke: the drag source did not start" >&2; cat "$work/drag.log" >&2; exit 1; }
  eval "$(xdotool getwindowgeometry --shell --prefix SOURCE_ "$source")"
  xdotool mousemove --sync $((SOURCE_X + SOURCE_WIDTH / 2)) $((SOURCE_Y + SOURCE_HEIGHT / 2)) mousedown 1
  # The drag goes through the window in steps, as a hand moves it.
  read -r to_x to_y <<<"$(at 16 69)"
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --sync $((SOURCE_X + (to_x - SOURCE_X) * step / 8)) $((SOURCE_Y + (to_y - SOURCE_Y) * step / 8))
    sleep 0.15
  done
  sleep 0.5
  xdotool mouseup 1
  added=
  for _ in $(seq 50); do
    [ "$(entries)" -eq $((before + 1)) ] && { added=yes; break; }
    sleep 0.1
  done
  wait "$source_pid" || true
  if [ -z "$added" ]; then
    echo "manager-smoke: the slide dropped on the tiles was not added ($(entries) entries, $before before)" >&2
    cat "$work/drag.log" "$work/manager.log" >&2
    exit 1
  fi
  echo "manager-smoke: the dropped slide was added"
  # The first tile, then the full view.
  read -r tile_x tile_y <<<"$(at 7 25)"
  xdotool mousemove --sync "$tile_x" "$tile_y" click 1
  xdotool windowfocus --sync "$window"
  xdotool key F11
  full=
  for _ in $(seq 50); do
    frame=$(grep -o 'sharp frame [0-9]*x[0-9]*' "$work/manager.log" | tail -n 1 | grep -o '[0-9]*x[0-9]*' || true)
    if [ -n "$frame" ] && [ "${frame%x*}" -ge $((WIDTH * 9 / 10)) ] && [ "${frame#*x}" -ge $((HEIGHT * 9 / 10)) ]; then
      full=yes
      break
    fi
    sleep 0.1
  done
  if [ -z "$full" ]; then
    echo "manager-smoke: the full view did not fill the ${WIDTH}x${HEIGHT} window (last frame ${frame:-none})" >&2
    exit 1
  fi
  echo "manager-smoke: the full view drew a ${frame} frame"
fi

xdotool windowfocus --sync "$window"
xdotool key ctrl+q
status=0
for _ in $(seq 100); do
  kill -0 "$manager_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$manager_pid" 2>/dev/null; then
  echo "manager-smoke: Ctrl+Q did not end the program" >&2
  exit 1
fi
wait "$manager_pid" || status=$?
manager_pid=
if [ "$status" -ne 0 ]; then
  echo "manager-smoke: the program ended with exit code $status" >&2
  cat "$work/manager.log" >&2
  exit 1
fi
echo "manager-smoke: ok"
