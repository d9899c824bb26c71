#!/usr/bin/env bash
# The window on a real X server with a real window manager (Xvfb and
# openbox), in the C.UTF-8 locale: a picture given on the command line, the
# outer frame, the canvas menu and the settings window from the keyboard,
# the focus chain, Return on a button, Japanese file dialogs, the exit; a
# picture whose decoding takes seconds, the window painting meanwhile, and
# Esc abandoning it.
# Every wait is for a condition, with a time limit, and every failure says
# what was awaited and what was seen.
#   tests/desktop/window_on_desktop.sh BUILD_DIR
set -uo pipefail
exe=$(realpath "$1")/tessarine
source "$(dirname "$0")/../lib/xserver.sh"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [[ -s $work/stderr ]] && { echo "--- the program's standard error:" >&2; tail -n 20 "$work/stderr" >&2; }
  import -window root "$work/failure.png" 2>/dev/null && cp "$work/failure.png" /tmp/tessarine-desktop-failure.png &&
    echo "(screen saved to /tmp/tessarine-desktop-failure.png)" >&2
  exit 1
}

export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run LANG=C.UTF-8 LC_ALL=C.UTF-8
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
start_xvfb "$work" 1024x768x24 || fail "Xvfb did not start"
wm_ready() { grep -q 'window id' <<<"$(xprop -root _NET_SUPPORTING_WM_CHECK)"; }
# Started again should it end before it manages the screen (seen once on a
# busy machine); its own words shown should it never do.
wm_settled() { wm_ready || ! kill -0 "$wm" 2>/dev/null; }
for attempt in 1 2 3; do
  openbox >"$work/openbox.log" 2>&1 &
  wm=$!
  pids+=($wm)
  wait_for wm_settled
  wm_ready && break
done
wm_ready || fail "openbox did not start: $(xprop -root _NET_SUPPORTING_WM_CHECK 2>&1); $(tail -n 5 "$work/openbox.log")"

# A picture given on the command line loads at start.
convert -size 200x100 xc:'rgb(200,30,30)' "$work/picture.png" || fail "could not make the picture"
QT_QPA_PLATFORM=xcb "$exe" "$work/picture.png" 2>"$work/stderr" &
app=$!
pids+=($app)
find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | sed -n 1p; }
window_shown() { [[ -n $(find_window '^Tessarine Ver\.1\.00$') ]]; }
wait_for window_shown || fail "no window titled \"Tessarine Ver.1.00\" (program running: $(kill -0 $app 2>/dev/null && echo yes || echo no))"
wid=$(find_window '^Tessarine Ver\.1\.00$')

# The outer frame: the client area widened by the extents the window manager
# reports once it has framed the window.
extents() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)$/\1 \2 \3 \4/p'; }
framed() { [[ -n $(extents "$wid") ]]; }
wait_for framed || fail "openbox set no _NET_FRAME_EXTENTS on the window: $(xprop -id "$wid" _NET_FRAME_EXTENTS 2>&1)"
outer() {
  local info x y w h l r t b
  info=$(xwininfo -id "$wid") || return 1
  x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
  h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
  read -r l r t b <<<"$(extents "$wid")"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
frame_is_designed() { [[ $(outer) == "195 104 508 398" ]]; }
wait_for frame_is_designed || fail "the outer frame is $(outer) (extents $(extents "$wid")), not 195 104 508 398"
echo "outer frame: $(outer)"

# The canvas: its mean colour, as red, green, blue from 0 to 1.
canvas_colour() {
  import -window "$wid" "$work/window.png" 2>/dev/null &&
    convert "$work/window.png" -crop 360x360+1+1 -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info:
}
shows_picture() { awk '{ exit !($1 > 0.7 && $2 < 0.2 && $3 < 0.2) }' <<<"$(canvas_colour)"; }
wait_for shows_picture || fail "the picture given on the command line is not on the canvas (colour $(canvas_colour))"
echo "the picture from the command line is on the canvas"

is_active() { [[ $(xdotool getactivewindow 2>/dev/null) == "$wid" ]]; }
wait_for is_active || fail "the window is not active (active: $(xdotool getactivewindow 2>&1))"

# Tab to the export button (the text field would keep Shift+F10 for its own
# edit menu), then Shift+F10 opens the canvas menu; パズルの設定… chosen with
# the keys opens the settings window, a fixed dialog of the main window with
# nothing to minimise or maximise.
xdotool key --delay 80 Tab shift+F10
# A menu: a window of the program's own, straight on the root (not framed
# by the window manager), shown over the others.
menu_shown() {
  local w
  for w in $(xwininfo -root -children | awk '/"tessarine": \("tessarine"/ {print $1}'); do
    grep -q 'Override Redirect State: yes' <<<"$(xwininfo -id "$w" -all 2>/dev/null)" &&
      grep -q 'IsViewable' <<<"$(xwininfo -id "$w" 2>/dev/null)" && return 0
  done
  return 1
}
wait_for menu_shown || fail "Shift+F10 on a button opened no menu"
xdotool key --delay 120 Down Down Return
settings_shown() { [[ -n $(find_window '^パズルの設定$') ]]; }
wait_for settings_shown || fail "パズルの設定… chosen with the keyboard opened no settings window"
dialog=$(find_window '^パズルの設定$')
dialog_framed() { [[ -n $(extents "$dialog") ]]; }
wait_for dialog_framed || fail "openbox did not frame the settings window"
grep -q 'window id' <<<"$(xprop -id "$dialog" WM_TRANSIENT_FOR)" || fail "the settings window is not a dialog of the main window: $(xprop -id "$dialog" WM_TRANSIENT_FOR)"
# It asks for no minimise or maximise button (the Motif hints' functions,
# which openbox follows for maximising but not for minimising), and is of
# a fixed size, so it cannot be maximised; minimised anyway, it comes back
# with the main window rather than hide the program.
functions=$(xprop -id "$dialog" _MOTIF_WM_HINTS | awk -F', ' '{print $2}')
(((functions & 0x18) == 0)) || fail "the settings window asks for minimise or maximise: functions $functions"
actions=$(xprop -id "$dialog" _NET_WM_ALLOWED_ACTIONS)
grep -q MAXIMIZE <<<"$actions" && fail "the settings window can be maximised: $actions"
xdotool windowminimize "$dialog"
viewable() { grep -q IsViewable <<<"$(xwininfo -id "$1" 2>/dev/null)"; }
back() { viewable "$dialog" && viewable "$wid"; }
wait_for back || fail "minimised, the settings window hid the program"
dialog_active() { [[ $(xdotool getactivewindow 2>/dev/null) == "$dialog" ]]; }
wait_for dialog_active || fail "the settings window is not active again (active: $(xdotool getactivewindow 2>&1))"
xdotool key Escape
settings_gone() { [[ -z $(find_window '^パズルの設定$') ]]; }
wait_for settings_gone || fail "Escape did not close the settings window"
wait_for is_active || fail "the main window is not active again after the settings window"
echo "the canvas menu and the settings window open from the keyboard; the settings window is a fixed dialog"

# From the export button, four Tabs come back to Edit1: typing stamps the canvas.
before=$(canvas_colour)
xdotool key --delay 80 Tab Tab Tab Tab
xdotool type --delay 80 A
stamped() { [[ $(canvas_colour) != "$before" ]]; }
wait_for stamped || fail "the Tabs did not return to the text field: typing changed nothing (colour $before)"

# Shift+Tab walks backwards, to the load button; Return opens its dialog.
xdotool key --delay 80 shift+Tab Return
open_shown() { [[ -n $(find_window '^開く$') ]]; }
wait_for open_shown || fail "Return on the load button: no Japanese open dialog \"開く\""
xdotool key Escape
open_gone() { [[ -z $(find_window '^開く$') ]] && is_active; }
wait_for open_gone || fail "the open dialog did not close"

# From the load button: Tab to Edit1, Tab to the export button, Return.
xdotool key --delay 80 Tab Tab Return
save_shown() { [[ -n $(find_window '^名前を付けて保存$') ]]; }
wait_for save_shown || fail "Return on the export button: no Japanese save dialog \"名前を付けて保存\""
xdotool key Escape
save_gone() { [[ -z $(find_window '^名前を付けて保存$') ]] && is_active; }
wait_for save_gone || fail "the save dialog did not close"

# Back to Edit1, then three Tabs to the exit button and Return end the program.
xdotool key --delay 80 shift+Tab Tab Tab Tab Return
ended() { ! kill -0 "$app" 2>/dev/null; }
wait_for ended || fail "Return on the exit button did not end the program"
wait "$app"
status=$?
[[ $status -eq 0 ]] || fail "the program ended with status $status"
echo "Tab, Return and the dialogs work from the keyboard; the exit button ends the program"

# A picture that would take its decoding child the whole of its CPU limit,
# given on the command line: the window is painted and active while it
# loads, and Esc abandons the load, the canvas blank and nothing said. The
# child is stopped as soon as it is seen, so that its CPU limit cannot end
# the load, however busy the machine; only its clock could (20 s from its
# start), and a try in which the clock may have come first proves nothing
# and is made again.
"$(dirname "$exe")/tessarine_make_hostile" slow-png "$work/slow.png" || fail "could not make the slow picture"
clock_seconds=20
ticks=$(getconf CLK_TCK)
# The SECONDS at which process $1 started, from its start in /proc.
born() {
  local start
  start=$(awk '{print $22}' "/proc/$1/stat" 2>/dev/null) || return 1
  echo $((SECONDS - $(awk -v s="$start" -v t="$ticks" '{ printf "%d", $1 - s / t }' /proc/uptime)))
}
# This program's own child: other suites may be decoding at the same time.
child_of_app() { pgrep -P "$app" -f -- "--tessarine-decode-child"; }
loading() { [[ -n $(child_of_app) ]]; }
# The buttons' column, painted: the button face and captions, not the black
# of a window that does not paint.
buttons() {
  import -window "$wid" "$work/window.png" 2>/dev/null &&
    convert "$work/window.png" -crop 121x190+368+0 -format '%[fx:mean]' info:
}
painted() { awk '{ exit !($1 > 0.6) }' <<<"$(buttons)"; }
# 0 once Esc has abandoned the load; 2 when the child's clock may have ended
# it first.
abandon_slow_load() {
  QT_QPA_PLATFORM=xcb "$exe" "$work/slow.png" 2>"$work/stderr" &
  app=$!
  pids+=($app)
  wait_for window_shown || fail "with the slow picture: no window (program running: $(kill -0 $app 2>/dev/null && echo yes || echo no))"
  wid=$(find_window '^Tessarine Ver\.1\.00$')
  started() { loading || ! kill -0 "$app" 2>/dev/null; }
  wait_for started
  local child start
  child=$(child_of_app) || fail "no decoding child for the slow picture"
  kill -STOP "$child"
  start=$(born "$child") || fail "the decoding child for the slow picture ended at once"
  # True once the condition holds, or the load is over.
  while_loading() { "$@" || ! loading; }
  clock_may_have_ended() { ((SECONDS - start >= clock_seconds - 2)); }
  wait_for while_loading painted
  loading || { clock_may_have_ended && return 2; fail "the load ended before the window was seen painting"; }
  wait_for while_loading is_active
  loading || { clock_may_have_ended && return 2; fail "the load ended before the window was active"; }
  painted || fail "the window is not painted while the picture loads (mean $(buttons))"
  clock_may_have_ended && return 2
  xdotool key Escape
  abandoned() { ! loading; }
  wait_for abandoned || fail "the decoding child was never ended"
  clock_may_have_ended && return 2  # by Esc, or by its clock?
  return 0
}
for try in 1 2 3; do
  status=0
  abandon_slow_load || status=$?
  ((status == 2)) || break
  echo "(the slow load's clock may have run out before Esc: tried again)"
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
done
((status == 0)) || fail "three times, Esc did not end the slow load before its clock did ($clock_seconds s): Esc does not abandon it, or the machine was too busy to tell"
blank() { awk '{ exit !($1 > 0.98 && $2 > 0.98 && $3 > 0.98) }' <<<"$(canvas_colour)"; }
wait_for blank || fail "the canvas is not blank after the abandoned load (colour $(canvas_colour))"
[[ -z $(find_window '^tessarine$') ]] || fail "a message box showed after Esc"
before=$(canvas_colour)
xdotool type --delay 80 A
wait_for stamped || fail "after the abandoned load, typing changed nothing"
xdotool key --delay 80 Tab Tab Tab Return
wait_for ended || fail "Return on the exit button did not end the program"
echo "ok"
