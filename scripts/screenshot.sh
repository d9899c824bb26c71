#!/usr/bin/env bash
# Starts build/tessarine under Xvfb with the openbox window manager,
# optionally types TEXT into the window, and saves a screenshot of the window
# in its frame to OUT.
#   scripts/screenshot.sh OUT.png [TEXT]
set -euo pipefail
out=$1
text=${2:-}
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 720x520x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display") LANG=C.UTF-8 XDG_CONFIG_HOME=$work
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
QT_QPA_PLATFORM=xcb build/tessarine 2>/dev/null &
pids+=($!)
xdotool search --sync --onlyvisible --name '^Tessarine Ver' >/dev/null
sleep 1
if [[ -n "$text" ]]; then
  xdotool type --delay 80 "$text"
  sleep 1
fi
import -window root -crop 508x398+195+104 +repage "$out"
