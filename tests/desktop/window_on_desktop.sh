#!/usr/bin/env bash
# The window on a real X server with a real window manager (Xvfb and
# openbox), in the C.UTF-8 locale: its outer frame, the focus chain, Return on
# a button, and Japanese file dialogs.
#   tests/desktop/window_on_desktop.sh BUILD_DIR
set -euo pipefail
exe=$(realpath "$1")/tessarine
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  [[ -s ${work}/stderr ]] && tail -n 40 "$work/stderr" >&2
  echo "FAIL: $*" >&2
  import -window root "$work/failure.png" 2>/dev/null && cp "$work/failure.png" /tmp/tessarine-desktop-failure.png
  exit 1
}
# Waits up to 10 s for a command to succeed.
wait_for() {
  for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run LANG=C.UTF-8 LC_ALL=C.UTF-8
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
wait_for test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")
openbox >/dev/null 2>&1 &
pids+=($!)
wait_for xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start"
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window || wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window'

QT_QPA_PLATFORM=xcb "$exe" 2>"$work/stderr" &
# (on failure the stderr is shown)
app=$!
pids+=($app)
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tessarine Ver\.1\.00$' | head -n 1)
[[ -n $wid ]] || fail "no window"

# The outer frame: the client area widened by the extents the window manager reports.
outer() {
  local info x y w h l r t b
  info=$(xwininfo -id "$wid")
  x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
  h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
  read -r l r t b < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b)) extents $l $r $t $b"
}
frame_is_designed() { [[ $(outer) == "195 104 508 398 "* ]]; }
wait_for frame_is_designed || fail "outer frame is $(outer), not 195 104 508 398"
echo "outer frame: $(outer)"

# How dark the canvas is: 1 is white.
canvas_mean() {
  import -window "$wid" "$work/window.png"
  convert "$work/window.png" -crop 360x360+1+1 -colorspace gray -format '%[fx:mean]' info:
}
is_active() { [[ $(xdotool getactivewindow) == "$wid" ]]; }
wait_for is_active || fail "the window is not active"
[[ $(canvas_mean) == 1 ]] || fail "the canvas is not blank at start"

# Five Tabs from Edit1 come back to Edit1: typing stamps the canvas.
xdotool key --delay 80 Tab Tab Tab Tab Tab
xdotool type --delay 80 A
sleep 0.5
mean=$(canvas_mean)
awk -v m="$mean" 'BEGIN { exit !(m < 0.99) }' || fail "five Tabs did not return to the text field (canvas mean $mean)"

# Shift+Tab walks backwards, to the load button; Return opens its dialog.
xdotool key --delay 80 shift+Tab Return
timeout 10 xdotool search --sync --onlyvisible --name '^開く$' >/dev/null || fail "Return on the load button: no Japanese open dialog"
xdotool key --delay 200 Escape
wait_for sh -c "xdotool getactivewindow | grep -qx $wid" || fail "the open dialog did not close"

# From the load button: Tab to Edit1, Tab to the export button, Return.
xdotool key --delay 80 Tab Tab Return
timeout 10 xdotool search --sync --onlyvisible --name '^名前を付けて保存$' >/dev/null || fail "Return on the export button: no Japanese save dialog"
xdotool key --delay 200 Escape
wait_for sh -c "xdotool getactivewindow | grep -qx $wid" || fail "the save dialog did not close"

# Back to Edit1, then three Tabs to the exit button and Return end the program.
xdotool key --delay 80 shift+Tab Tab Tab Tab Return
status=0
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "Return on the exit button did not end the program"
wait "$app" || status=$?
[[ $status -eq 0 ]] || fail "the program ended with status $status"
echo "ok"
