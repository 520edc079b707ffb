#!/usr/bin/env bash
# Long runs of the real program in a real X server (Xvfb, SDL's x11 video driver, SDL's dummy audio
# driver with the real module decoding), beside a CPU hog on every core (at the lowest priority):
#   windowed: `carnival --windowed` plays the show for WINDOWED_MINUTES (default 15), then Esc plays the
#             ending and the frame-rate box is read;
#   preview:  `carnival --preview` is stepped, played, sought and scrubbed by xdotool for PREVIEW_MINUTES
#             (default 10), then closed with Esc.
# Each run must keep going to its end and exit with status 0. Resident memory is sampled every
# SAMPLE_SECONDS (default 30) and printed with the figures; growth beyond GROWTH_KB (default 8192) from the
# baseline fails. The baseline is the first sample after a minute for the show, and after half the run for
# the previewer, whose checkpoints (about 1 MB a second of the loop) are built in its first minutes.
# Usage: scripts/soak.sh CARNIVAL DATA_FOLDER [windowed|preview|both]
set -uo pipefail
carnival=$1 data=$2 which=${3:-both}
WINDOWED_MINUTES=${WINDOWED_MINUTES:-15} PREVIEW_MINUTES=${PREVIEW_MINUTES:-10}
SAMPLE_SECONDS=${SAMPLE_SECONDS:-30} GROWTH_KB=${GROWTH_KB:-8192}
source "$(dirname "$0")/xvfb.sh"
T=$(mktemp -d) APID= HOGS=()
cleanup() {
  [ -n "$APID" ] && kill -KILL -- -"$APID" 2>/dev/null
  for h in "${HOGS[@]}"; do kill "$h" 2>/dev/null; done
  xvfb_stop
  rm -rf "$T"
}
trap cleanup EXIT
fail() { echo "soak FAILED: $*" >&2; for f in "$T"/out.txt "$T"/err.txt; do [ -s "$f" ] && { echo "--- $f" >&2; tail -n 20 "$f" >&2; }; done; exit 1; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
cpu_s() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.1f", ($14 + $15) / hz }' "/proc/$1/stat" 2>/dev/null; }

[ -x "$carnival" ] && [ -f "$data/modulo.xm" ] || fail "usage: soak.sh CARNIVAL DATA_FOLDER [windowed|preview|both]"
cp -r "$data" "$T/Data" || fail "cannot copy the Data folder"
xvfb_start
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY
for _ in $(seq "$(nproc)"); do nice -n 19 sh -c 'while :; do :; done' & HOGS+=($!); done
echo "soak: $(nproc) CPU hogs at nice 19; load average $(cut -d' ' -f1-3 /proc/loadavg)"

# Runs the program in its own process group; prints its resident memory every SAMPLE_SECONDS while
# `drive` (a function called once a second with the window id and the seconds gone) runs for the minutes given.
soak_run() {
  local name=$1 title=$2 minutes=$3 base_after=$4 drive=$5; shift 5
  mkdir -p "$T/$name"
  CARNIVAL_TEST_DIR=$T/$name setsid "$carnival" "$@" >"$T/out.txt" 2>"$T/err.txt" & APID=$!
  wait_for 400 have "$title" || fail "$name: no window '$title'"
  local w start=$SECONDS base= peak=0 last= rss next=0
  w=$(xwin "$title")
  echo "$name: pid $APID, running for $minutes minutes"
  while (( SECONDS - start < minutes * 60 )); do
    kill -0 "$APID" 2>/dev/null || fail "$name: the program ended after $((SECONDS - start)) s"
    "$drive" "$w" $((SECONDS - start))
    if (( SECONDS - start >= next )); then
      rss=$(rss_kb "$APID"); last=$rss
      (( rss > peak )) && peak=$rss
      [ -z "$base" ] && (( SECONDS - start >= base_after )) && base=$rss
      echo "  $name $(printf '%4d' $((SECONDS - start))) s: resident ${rss} kB, CPU $(cpu_s "$APID") s, load $(cut -d' ' -f1 /proc/loadavg)"
      next=$((next + SAMPLE_SECONDS))
    fi
    sleep 1
  done
  [ -n "$base" ] && (( last - base > GROWTH_KB )) && fail "$name: resident memory grew from $base kB to $last kB"
  echo "$name: resident ${base} kB after ${base_after} s, ${last} kB at the end, peak ${peak} kB; CPU $(cpu_s "$APID") s in $((SECONDS - start)) s"
  SOAK_WINDOW=$w
}
expect_exit() {
  wait_for 600 eval '! kill -0 $APID 2>/dev/null' || fail "$1: the program did not end"
  wait "$APID"; local rc=$?; APID=
  [ "$rc" -eq 0 ] || fail "$1: exit status $rc"
}

# The show runs by itself; a key it ignores now and then keeps the event path busy.
drive_show() { (( $2 % 60 == 30 )) && xdotool key --window "$1" a; return 0; }

# A maker at work: steps, seconds, tens of seconds, play and pause, the start, the ending and back, and
# seeks and drags along the timeline, one action a second chosen at random.
drive_preview() {
  local w=$1 x=$((20 + RANDOM % 280))
  case $((RANDOM % 12)) in
    0) xdotool key --window "$w" period period period ;;
    1) xdotool key --window "$w" comma comma ;;
    2) xdotool key --window "$w" Right ;;
    3) xdotool key --window "$w" Left ;;
    4) xdotool key --window "$w" shift+Right ;;
    5) xdotool key --window "$w" shift+Left ;;
    6) xdotool key --window "$w" space ;;
    7) xdotool key --window "$w" Home ;;
    8) xdotool key --window "$w" e Right Right BackSpace ;;
    9|10) xdotool mousemove --window "$w" "$x" 270 click 1 ;;
    11) xdotool mousemove --window "$w" "$x" 270 mousedown 1 mousemove --window "$w" $(( (x + 97) % 300 + 10 )) 270 mouseup 1 ;;
  esac
}

if [ "$which" = windowed ] || [ "$which" = both ]; then
  soak_run windowed 'Pixel carnival' "$WINDOWED_MINUTES" 60 drive_show --windowed --data "$T/Data"
  xdotool key --window "$SOAK_WINDOW" Escape
  wait_for 800 have QX-Debug || fail "windowed: no frame-rate box after the ending"
  echo "windowed: frame-rate box after the ending: $(head -n1 "$T/out.txt")"
  xdotool key --window "$(xwin QX-Debug)" Return
  expect_exit windowed
fi
if [ "$which" = preview ] || [ "$which" = both ]; then
  soak_run preview 'Pixel carnival preview' "$PREVIEW_MINUTES" $((PREVIEW_MINUTES * 30)) drive_preview --preview --scale 1 --data "$T/Data"
  xdotool key --window "$SOAK_WINDOW" Escape
  expect_exit preview
  echo "preview: $(grep -c '^preview shown' "$T/preview/trace.txt") frames shown, at $(grep '^preview shown' "$T/preview/trace.txt" | sort -u | wc -l) distinct moments"
fi
echo "soak: passed"
