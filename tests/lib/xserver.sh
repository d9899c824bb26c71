# Shell helpers for the scripts that show windows on a private X server.
# Source it; the caller keeps its own `pids` array of processes to stop.

# How long a wait for a window, a server or a window manager may take before
# it is called failed: long enough that only a hang reaches it on a machine
# however busy (the lane's cap bounds the whole run), short enough that the
# failure is said, with what was seen, before the cap ends the run.
patience=${TESSARINE_PATIENCE:-600}

# Waits for the command to succeed, up to `patience` seconds; 1 if it never
# does.
wait_for() {
  try_for "$patience" "$@"
}

# Tries the command for up to $1 seconds; 1 if it never succeeds. Only for a
# step that is then done again (a key pressed anew), never to call
# something failed.
try_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    ((SECONDS >= deadline)) && return 1
    sleep 0.05
  done
}

# Starts Xvfb at 96 dpi with a screen of $2 (WIDTHxHEIGHTxDEPTH) on a free
# display, noting its file in folder $1, adds it to `pids` and exports
# DISPLAY; 1, with Xvfb's own words on stderr, if it ends before it shows a
# display.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$2" -dpi 96 -nolisten tcp 3>"$1/display" 2>"$1/xvfb.log" &
  local xvfb=$!
  pids+=($xvfb)
  xvfb_settled() { [[ -s $1/display ]] || ! kill -0 "$xvfb" 2>/dev/null; }
  wait_for xvfb_settled "$1"
  [[ -s $1/display ]] || { tail -n 5 "$1/xvfb.log" >&2; return 1; }
  export DISPLAY=:$(cat "$1/display")
}
