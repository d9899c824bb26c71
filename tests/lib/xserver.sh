# Shell helpers for the scripts that show windows on a private X server.
# Source it; the caller keeps its own `pids` array of processes to stop.

# Waits up to $1 seconds for the command after it to succeed; 1 if it never
# does.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    ((SECONDS >= deadline)) && return 1
    sleep 0.05
  done
}

# Starts Xvfb at 96 dpi with a screen of $2 (WIDTHxHEIGHTxDEPTH) on a free
# display, noting its file in folder $1, adds it to `pids` and exports
# DISPLAY; 1 if it did not start within 10 s.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$2" -dpi 96 -nolisten tcp 3>"$1/display" 2>/dev/null &
  pids+=($!)
  wait_for 10 test -s "$1/display" || return 1
  export DISPLAY=:$(cat "$1/display")
}
