#!/usr/bin/env bash
# Starts build/tessarine under Xvfb, optionally types TEXT into the window,
# and saves a screenshot of the screen to OUT.
#   scripts/screenshot.sh OUT.png [TEXT]
set -euo pipefail
out=$1
text=${2:-}
display=:${TESSARINE_DISPLAY:-97}
Xvfb "$display" -screen 0 720x520x24 -dpi 96 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display QT_QPA_PLATFORM=xcb build/tessarine &
app=$!
sleep 2
if [[ -n "$text" ]] && command -v xdotool >/dev/null; then
  DISPLAY=$display xdotool type --delay 50 "$text"
  sleep 1
fi
DISPLAY=$display import -window root -crop 508x398+195+104 +repage "$out"
kill $app 2>/dev/null || true
