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
source "$(dirname "$0")/../tests/lib/xserver.sh"
start_xvfb "$work" 720x520x24
export LANG=C.UTF-8 XDG_CONFIG_HOME=$work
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
