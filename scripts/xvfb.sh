# Sourced by the scripts that drive the real program in Xvfb (tests/gui/run_gui_test.sh, scripts/soak.sh):
# starting and stopping the X server and finding windows. The sourcing script defines fail MESSAGE
# (which exits) and keeps its files in $T; xvfb_stop belongs in its exit trap.

XPID=
wait_for() { local n=$1; shift; for _ in $(seq "$n"); do "$@" && return 0; sleep .05; done; return 1; }
xwin() { xwininfo -name "$1" 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p'; }
have() { [ -n "$(xwin "$1")" ]; }
answers() { xdpyinfo >/dev/null 2>&1; }

# Starts Xvfb on a free display and waits until it answers. -noreset: by default the server resets when
# its last client leaves, and a program connecting during that reset (while xwininfo polls come and go) is
# turned away.
xvfb_start() {
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$T/dpy" >/dev/null 2>"$T/xvfb.log" & XPID=$!
  wait_for 200 test -s "$T/dpy" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$T/dpy")"
  wait_for 200 answers || fail "Xvfb does not answer on $DISPLAY"
}

# Stops the server started, giving it five seconds to go before it is killed.
xvfb_stop() {
  [ -n "$XPID" ] || return 0
  kill "$XPID" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$XPID" 2>/dev/null || break; sleep .1; done
  kill -KILL "$XPID" 2>/dev/null; wait "$XPID" 2>/dev/null
  XPID=
}
