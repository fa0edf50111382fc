#!/usr/bin/env bash
# Runs dozuvoze-manager in a real X server (Xvfb) on a slide: the window must be
# titled with the file's name, a screenshot of it must hold ink (not one flat
# colour), and Ctrl+Q must end the program with exit code 0.
#
#   scripts/manager-smoke.sh MANAGER SLIDE [SCREENSHOT.png]
#
# Needs Xvfb, xdotool, xwininfo (x11-utils) and ImageMagick's import and convert
# (scripts/install-deps.sh --desktop).
set -euo pipefail
manager=$1
slide=$2
shot=${3:-}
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
"$manager" "$slide" >"$work/manager.log" 2>&1 &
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
# keys go to it as typed keys (XTEST), which Qt takes like any other.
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
