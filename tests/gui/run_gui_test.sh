#!/usr/bin/env bash
# One GUI scenario: run_gui_test.sh SCENARIO CARNIVAL DATA_FOLDER [CARNIVAL_RENDER]
# Starts Xvfb on a free display, runs the program on a copy of the show's generated data with
# SDL_VIDEODRIVER=x11 and SDL_AUDIODRIVER=dummy, drives it with xdotool and reads what it noted in
# $CARNIVAL_TEST_DIR/trace.txt.
set -uo pipefail
scenario=$1 carnival=$2 data=$3 render=${4:-}
source "$(dirname "$0")/../../scripts/xvfb.sh"
T=$(mktemp -d) APID= MAIN=$BASHPID
cleanup() {
  [ "$BASHPID" = "$MAIN" ] || return  # a failing $(...) ends only itself; its caller exits
  [ -n "$APID" ] && kill -KILL -- -"$APID" 2>/dev/null
  xvfb_stop
  rm -rf "$T"
}
trap cleanup EXIT
fail() { echo "FAIL [$scenario]: $*" >&2; for f in "$T"/trace.txt "$T"/out.txt "$T"/err.txt "$T"/xvfb.log; do [ -f "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done; exit 1; }
traced() { grep -q -- "$1" "$T/trace.txt" 2>/dev/null; }
gone() { ! have "$1"; }
shot() { xwd -id "$1" -silent | /usr/bin/convert xwd:- "$2"; }
# Number of pixels that differ by more than the fuzz (a percentage) between two pictures.
differing() { /usr/bin/compare -metric AE -fuzz "${3:-0}%" "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy CARNIVAL_TEST_DIR=$T
# Sanitizer builds: what the system libraries keep to the end is not the program's leak (and the count of
# suppressed reports is not the program's output).
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
unset WAYLAND_DISPLAY
[ -f "$data/modulo.xm" ] && [ -f "$data/marelo.Q3D" ] || fail "no generated Data folder at $data"
cp -r "$data" "$T/Data" || fail "cannot copy the Data folder"

# Starts the program in its own process group (a program blocked in a message box ignores SIGTERM),
# without the right to raise its priority: the show must carry on when that is refused, and a program
# drawing back to back at raised priority would starve the X server and xdotool on a small machine.
launch() { setsid setpriv --bounding-set -sys_nice "$@" >"$T/out.txt" 2>"$T/err.txt" & APID=$!; }
# Waits for the program to end and checks its exit status.
expect_exit() {
  wait_for 400 eval '! kill -0 $APID 2>/dev/null' || fail "the program did not end"
  wait "$APID"; local rc=$?; APID=
  [ "$rc" -eq "$1" ] || fail "exit status $rc, expected $1"
}
# Dismisses the "QX-Debug" box (which must appear) with Return.
dismiss_box() {
  wait_for 400 have QX-Debug || fail "no QX-Debug box${1:+ ($1)}"
  xdotool key --window "$(xwin QX-Debug)" Return
  wait_for 200 gone QX-Debug || fail "the box stayed"
}
# Clicks the main window until the frame-rate box appears: on a loaded machine the first click can reach
# the window before the resumed program reads its events again; more clicks change nothing once closing.
click_until_box() {
  local i
  for i in 1 2 3 4 5; do
    xdotool mousemove --window "$1" "$2" "$3" click 1
    wait_for 80 have QX-Debug && return 0
  done
  return 0
}
# The id of a window, taken once the program has drawn into it: SDL may remake a window when it sets up
# rendering, and the one seen before that can be gone by the time it is used.
window_id() {
  local name=$1 id
  wait_for 200 eval 'id=$(xwin "$name") && [ -n "$id" ]' || fail "no window '$name'"
  echo "$id"
}
dialog_id() { wait_for 200 traced 'dialog device' || fail "no setup dialog"; window_id 'Pixel carnival setup'; }
main_id() { wait_for 400 traced 'present window=' || fail "nothing presented"; window_id 'Pixel carnival'; }
# Clicks the middle of a control of the dialog (client coordinates, from its layout).
click_at() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
dialog_state() { grep '^dialog device' "$T/trace.txt" | tail -n1; }
dialog_shows_its_picture() {
  local d=$1 n
  shows_dialog() { shot "$d" "$T/dialog_shot.png" && n=$(differing "$T/dialog_shot.png" "$T/dialog.ppm") && [ "$n" = 0 ]; }
  wait_for 40 shows_dialog || fail "dialog window differs from its picture in $n pixels"
}
# Holds the show at its next present (SIGUSR1; the program saves that frame as held.ppm and stops itself),
# then checks that the main window shows it scaled by `scale` and centred in a window of width x height,
# and lets the show go on. The frame must not be one colour: a black or empty window cannot match it.
window_shows_frame() {
  local w=$1 width=$2 height=$3 scale=$4 fuzz=${5:-0} holds n
  wait_for 200 traced "present window=${width}x${height}" || fail "no present at ${width}x${height}"
  holds=$(grep -c '^held ' "$T/trace.txt")
  kill -USR1 "$APID"
  wait_for 400 traced "^held $((holds + 1))\$" || fail "the show did not hold"
  wait_for 200 stopped || fail "the program did not stop"
  [ "$(/usr/bin/convert "$T/held.ppm" -format '%k' info:)" -gt 50 ] || fail "the held frame has hardly any colours"
  /usr/bin/convert "$T/held.ppm" -filter point -resize "$((scale * 100))%" -background black -gravity center \
    -extent "${width}x${height}" "$T/expected.png"
  # The window's size and its last picture reach the X server without the (stopped) program's help.
  shows_expected() { shot "$w" "$T/window.png" && n=$(differing "$T/window.png" "$T/expected.png" "$fuzz") && [ "$n" = 0 ]; }
  wait_for 40 shows_expected || fail "window differs from the held frame in $n pixels"
  cp "$T/held.ppm" "$T/held_$((holds + 1)).ppm"
  kill -CONT "$APID"
}
stopped() { [ "$(sed 's/.*) \(.\).*/\1/' "/proc/$APID/stat" 2>/dev/null)" = T ]; }
# The show moves: two held frames differ.
frames_differ() { [ "$(differing "$T/$1" "$T/$2")" != 0 ] || fail "the show did not move between $1 and $2"; }
fps_line_on_stdout() { grep -Eq '^([0-9]+)?\.[0-9] fps$' "$T/out.txt" || fail "no frame-rate line on stdout"; }

# The previewer: its window, the frame it shows (the top 320x240 at --scale 1) against a picture, and
# carnival-render's frame at the moment the previewer noted.
preview_id() { wait_for 400 traced 'preview shown' || fail "the previewer showed nothing"; window_id 'Pixel carnival preview'; }
shown() { wait_for 400 traced "^preview shown loop=$1 ending=-1\$" || fail "the previewer did not show loop frame $1"; }
preview_shows() {
  local w=$1 picture=$2 n
  shows_it() {
    shot "$w" "$T/preview.png" && /usr/bin/convert "$T/preview.png" -crop 320x240+0+0 +repage "$T/preview_frame.png" &&
      n=$(differing "$T/preview_frame.png" "$picture") && [ "$n" = 0 ]
  }
  wait_for 100 shows_it || fail "the previewer's frame differs from $(basename "$picture") in $n pixels"
}
# carnival-render's frame n (at 60 fps it begins at floor(n x 1000 / 60) ms), with an ending begun at
# frame e when given.
render_frame() {
  local n=$1 out=$2 e=${3:-} ms
  ms=$((n * 1000 / 60))
  local at; at=$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))
  if [ -n "$e" ]; then
    local ems=$((e * 1000 / 60))
    "$render" --data "$T/Data" --at "$at" --ending-at "$(printf '%d.%03d' $((ems / 1000)) $((ems % 1000)))" -o "$out" \
      >/dev/null 2>>"$T/err.txt" || fail "carnival-render failed at frame $n"
  else
    "$render" --data "$T/Data" --at "$at" -o "$out" >/dev/null 2>>"$T/err.txt" || fail "carnival-render failed at frame $n"
  fi
}
same_picture() { [ "$(differing "$1" "$2")" = 0 ]; }

case "$scenario" in
dialog_keyboard_windowed_esc_ending)
  xvfb_start
  launch "$carnival" --data "$T/Data"
  D=$(dialog_id) || exit 1
  traced 'video driver=x11' || fail "not on the x11 video driver"
  [[ "$(dialog_state)" == *"device=REF mode=320x240x32 full_screen=1 no_sound=0"* ]] || fail "dialog opened on $(dialog_state)"
  dialog_shows_its_picture "$D"
  xdotool key --window "$D" Tab Tab Right
  wait_for 100 eval '[[ "$(dialog_state)" == *"full_screen=0"* ]]' || fail "Windowed not chosen"
  dialog_shows_its_picture "$D"
  xdotool key --window "$D" Return
  wait_for 200 traced 'dialog accepted mode=320x240x32 format=22 full_screen=0 no_sound=0' || fail "OK not accepted"
  W=$(main_id) || exit 1
  window_shows_frame "$W" 320 240 1
  window_shows_frame "$W" 320 240 1
  frames_differ held_1.ppm held_2.ppm
  traced "loaded data=$T/Data sound=1" || fail "not loaded with sound"
  traced 'priority refused' || fail "the refused priority was not noted"
  # A larger window shows the frame at whole multiples, centred.
  xdotool windowsize "$W" 700 500
  window_shows_frame "$W" 700 500 2
  xdotool key --window "$W" a
  wait_for 100 traced 'key A ignored' || fail "the key did not arrive"
  traced 'ending requested' && fail "a key other than Esc or F12 requested the ending"
  xdotool key --window "$W" Escape
  wait_for 100 traced 'ending requested' || fail "Esc did not request the ending"
  # A second Esc and a click during the ending change nothing: it runs to its end.
  xdotool key --window "$W" Escape
  xdotool mousemove --window "$W" 10 10 click 1
  dismiss_box "after the ending"
  traced shutdown || fail "no shutdown"
  [ "$(grep -c '^ending$' "$T/trace.txt")" -eq 1 ] || fail "the ending did not run exactly once"
  fps_line_on_stdout
  expect_exit 0
  ;;
dialog_cancel_by_mouse | dialog_cancel_by_escape)
  xvfb_start
  launch "$carnival" --data "$T/Data"
  D=$(dialog_id) || exit 1
  if [ "$scenario" = dialog_cancel_by_mouse ]; then click_at "$D" 402 178; else xdotool key --window "$D" Escape; fi
  expect_exit 0
  traced 'dialog cancelled' || fail "not cancelled"
  have QX-Debug && fail "a message box appeared"
  have 'Pixel carnival' && fail "a main window appeared"
  [ -s "$T/out.txt" ] && fail "Cancel printed something"
  ;;
dialog_refusal_then_mouse_ok_and_click_close)
  xvfb_start
  launch "$carnival" --data "$T/Data"
  D=$(dialog_id) || exit 1
  # Open the mode list and pick its sixth entry, 640x480x32 (rows of 14 pixels below the box at y 94).
  click_at "$D" 100 82
  wait_for 100 eval '[[ "$(dialog_state)" == *"open_list=1028"* ]]' || fail "mode list did not open"
  dialog_shows_its_picture "$D"
  click_at "$D" 100 $((95 + 5 * 14 + 7))
  wait_for 100 eval '[[ "$(dialog_state)" == *"mode=640x480x32"*"open_list=0"* ]]' || fail "640x480x32 not chosen: $(dialog_state)"
  click_at "$D" 290 178
  wait_for 100 traced 'dialog refused' || fail "OK on 640x480 not refused"
  dismiss_box "the refusal"
  have 'Pixel carnival setup' || fail "the dialog closed after the refusal"
  have 'Pixel carnival' && fail "a main window appeared after the refusal"
  # Back to 320x240x32 with the keyboard (the focus is on OK), Windowed and OK with the mouse.
  xdotool key --window "$D" Tab Tab Tab Up
  wait_for 100 eval '[[ "$(dialog_state)" == *"mode=320x240x32"* ]]' || fail "keyboard did not choose 320x240x32"
  click_at "$D" 390 84
  click_at "$D" 290 178
  wait_for 200 traced 'dialog accepted mode=320x240x32 format=22 full_screen=0' || fail "OK not accepted"
  W=$(main_id) || exit 1
  window_shows_frame "$W" 320 240 1
  click_until_box "$W" 100 50
  dismiss_box "after the click"
  traced ending && fail "the click ran the ending"
  fps_line_on_stdout
  expect_exit 0
  ;;
dialog_565_mode_f12_ending)
  xvfb_start
  launch "$carnival" --data "$T/Data"
  D=$(dialog_id) || exit 1
  # The second 320x240x16 entry is the 5-6-5 one; tick No Sound too.
  xdotool key --window "$D" Tab Up Up Up Tab Down Tab space
  wait_for 100 eval '[[ "$(dialog_state)" == *"full_screen=0 no_sound=1"* ]]' || fail "choices not made: $(dialog_state)"
  xdotool key --window "$D" Return
  wait_for 200 traced 'dialog accepted mode=320x240x16 format=23 full_screen=0 no_sound=1' || fail "5-6-5 mode not accepted"
  W=$(main_id) || exit 1
  # 5-6-5 keeps 5 or 6 bits per channel: allow what the dropped bits and their widening can change.
  window_shows_frame "$W" 320 240 1 3
  traced 'loaded data=.* sound=0' || fail "sound was not off"
  xdotool key --window "$W" F12
  wait_for 100 traced 'ending requested' || fail "F12 did not request the ending"
  dismiss_box "after the ending"
  fps_line_on_stdout
  expect_exit 0
  ;;
dialog_555_mode_shows_the_show)
  xvfb_start
  launch "$carnival" --data "$T/Data"
  D=$(dialog_id) || exit 1
  # The first 320x240x16 entry is the 1-5-5-5 one; tick No Sound too.
  xdotool key --window "$D" Tab Up Up Up Up Tab Down Tab space
  wait_for 100 eval '[[ "$(dialog_state)" == *"full_screen=0 no_sound=1"* ]]' || fail "choices not made: $(dialog_state)"
  xdotool key --window "$D" Return
  wait_for 200 traced 'dialog accepted mode=320x240x16 format=24 full_screen=0 no_sound=1' || fail "1-5-5-5 mode not accepted"
  W=$(main_id) || exit 1
  # Five bits a channel: allow what the dropped bits and their widening can change.
  window_shows_frame "$W" 320 240 1 4
  click_until_box "$W" 10 10
  dismiss_box
  expect_exit 0
  ;;
fullscreen_command_line)
  xvfb_start
  launch "$carnival" --fullscreen --no-sound --data "$T/Data"
  W=$(main_id) || exit 1
  wait_for 200 traced 'present window=' || fail "nothing presented"
  traced 'dialog' && fail "the dialog ran despite the options"
  click_until_box "$W" 10 10
  dismiss_box
  expect_exit 0
  ;;
data_beside_the_program)
  xvfb_start
  mkdir -p "$T/bin" "$T/elsewhere"
  cp "$carnival" "$T/bin/carnival" && mv "$T/Data" "$T/bin/Data" || fail "cannot copy the program"
  cd "$T/elsewhere" || fail "no working folder"
  launch "$T/bin/carnival" --windowed
  W=$(main_id) || exit 1
  wait_for 200 traced "loaded data=$T/bin/Data sound=1" || fail "data not taken from beside the program"
  click_until_box "$W" 10 10
  dismiss_box
  expect_exit 0
  ;;
missing_module_is_fatal)
  xvfb_start
  rm "$T/Data/modulo.xm"
  launch "$carnival" --windowed --data "$T/Data"
  dismiss_box "the missing module"
  expect_exit 1
  grep -q 'QX-Debug: FMOD error: file del modulo non presente' "$T/err.txt" || fail "message not on stderr"
  ;;
sound_output_that_cannot_open_is_fatal)
  xvfb_start
  SDL_AUDIODRIVER=no-such-driver launch "$carnival" --windowed --data "$T/Data"
  dismiss_box "the sound failure"
  expect_exit 1
  grep -q 'QX-Debug: FMOD init error' "$T/err.txt" || fail "message not on stderr"
  ;;
check_data_lists_every_problem)
  # A clean folder passes; one with two broken files names both, each with its file, and fails.
  "$carnival" --check-data "$T/Data" --no-sound >"$T/out.txt" 2>"$T/err.txt"; rc=$?
  [ "$rc" -eq 0 ] || fail "a clean folder: exit status $rc"
  grep -q 'the show loads and draws' "$T/out.txt" || fail "a clean folder is not said to load"
  printf 'not a picture' >"$T/Data/logo_pz.png"
  rm "$T/Data/modulo.xm"
  "$carnival" --check-data "$T/Data" >"$T/out.txt" 2>"$T/err.txt"; rc=$?
  [ "$rc" -eq 1 ] || fail "two broken files: exit status $rc, expected 1"
  grep -qF "QX-Debug: FMOD error: file del modulo non presente ($T/Data/modulo.xm)" "$T/err.txt" || fail "the module is not named"
  grep -qF "QX-Debug: PNG Texture reader: setjmp() failed! ($T/Data/logo_pz.png)" "$T/err.txt" || fail "the logo is not named"
  grep -qF "2 problems" "$T/err.txt" || fail "the problems are not counted"
  ;;
check_data_names_a_missing_module_once)
  # With the sound on the module's loader names it; with the sound off only the folder's check opens it.
  rm "$T/Data/modulo.xm"
  for case in "|QX-Debug: FMOD error: file del modulo non presente ($T/Data/modulo.xm)" \
              "--no-sound|$T/Data/show.toml: the module modulo.xm is missing from $T/Data"; do
    "$carnival" --check-data "$T/Data" ${case%%|*} >"$T/out.txt" 2>"$T/err.txt"; rc=$?
    [ "$rc" -eq 1 ] || fail "'${case%%|*}': exit status $rc, expected 1"
    [ "$(grep -c . "$T/err.txt")" -eq 2 ] || fail "'${case%%|*}': expected one problem and the count"
    [ "$(sed -n 1p "$T/err.txt")" = "${case#*|}" ] || fail "'${case%%|*}': the module is not named"
    [ "$(sed -n 2p "$T/err.txt")" = "$T/Data: 1 problem" ] || fail "'${case%%|*}': the problem is not counted"
  done
  ;;
command_line_help_and_errors)
  "$carnival" --help >"$T/out.txt" 2>"$T/err.txt"; rc=$?
  [ "$rc" -eq 0 ] || fail "--help exit status $rc"
  grep -q -- '--windowed' "$T/out.txt" && grep -q -- '--data DIR' "$T/out.txt" || fail "usage incomplete"
  for args in "--bogus" "--data" "--windowed --fullscreen"; do
    # shellcheck disable=SC2086
    "$carnival" $args >"$T/out.txt" 2>"$T/err.txt"; rc=$?
    [ "$rc" -eq 2 ] || fail "'$args' exit status $rc, expected 2"
    grep -q '^carnival: ' "$T/err.txt" || fail "'$args' gave no message"
  done
  grep -q "unknown option '--bogus'" <("$carnival" --bogus 2>&1) || fail "unknown option not named"
  ;;
no_display)
  # No DISPLAY at all, then one with no X server behind it: one line naming the reason and carnival-render.
  for case in "unset|DISPLAY is not set" "x11 :4093|DISPLAY cannot be opened"; do
    read -r driver dpy <<<"${case%%|*}"
    if [ "$driver" = unset ]; then
      env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$carnival" --windowed >"$T/out.txt" 2>"$T/err.txt"; rc=$?
    else
      SDL_VIDEODRIVER=$driver DISPLAY=$dpy "$carnival" --windowed >"$T/out.txt" 2>"$T/err.txt"; rc=$?
    fi
    [ "$rc" -eq 1 ] || fail "${case#*|}: exit status $rc, expected 1"
    [ "$(wc -l <"$T/err.txt")" -eq 1 ] || fail "${case#*|}: expected one line on stderr"
    grep -q "no display.*${case#*|}" "$T/err.txt" && grep -q 'carnival-render' "$T/err.txt" || fail "message unclear"
  done
  ;;
preview_seek_pause_step_picture)
  xvfb_start
  [ -x "$render" ] || fail "no carnival-render given"
  cd "$T" || fail "no working folder"
  launch "$carnival" --preview --at 10 --scale 1 --data "$T/Data"
  W=$(preview_id) || exit 1
  shown 600 || exit 1
  traced 'dialog' && fail "the previewer ran the setup dialog"
  render_frame 600 "$T/r600.png"
  preview_shows "$W" "$T/r600.png"
  # Opened paused: the frame holds.
  sleep 1
  preview_shows "$W" "$T/r600.png"
  traced 'preview shown loop=601' && fail "the paused previewer moved on"
  # Period steps one frame forward, comma one back.
  xdotool key --window "$W" period
  shown 601 || exit 1
  render_frame 601 "$T/r601.png"
  same_picture "$T/r600.png" "$T/r601.png" && fail "frames 600 and 601 are alike: the step cannot be seen"
  preview_shows "$W" "$T/r601.png"
  # F8: the frame shown as a PNG in the working folder.
  xdotool key --window "$W" F8
  wait_for 200 traced '^preview picture preview_0001.png loop=601 ending=-1$' || fail "F8 wrote no picture"
  same_picture "$T/preview_0001.png" "$T/r601.png" || fail "preview_0001.png is not frame 601"
  xdotool key --window "$W" F8
  wait_for 200 traced '^preview picture preview_0002.png' || fail "a second F8 did not take the next name"
  xdotool key --window "$W" comma comma
  shown 599 || exit 1
  # A click on the timeline seeks; the frame is the one carnival-render draws for that moment.
  xdotool mousemove --window "$W" 107 270 click 1
  sought() { tail -n1 "$T/trace.txt" | grep -v '^preview shown loop=599 ' | grep -q '^preview shown loop=[0-9]* ending=-1$'; }
  wait_for 400 sought || fail "the click did not seek"
  n=$(tail -n1 "$T/trace.txt" | sed 's/.*loop=\([0-9]*\).*/\1/')
  [ "$n" -gt 700 ] && [ "$n" -lt 850 ] || fail "the click at x 107 sought frame $n"
  render_frame "$n" "$T/rclick.png"
  preview_shows "$W" "$T/rclick.png"
  # Shift+Left: ten seconds back.
  xdotool key --window "$W" shift+Left
  shown $((n - 600)) || exit 1
  render_frame $((n - 600)) "$T/rback.png"
  preview_shows "$W" "$T/rback.png"
  # E begins the ending at the moment shown; Right moves a second into it.
  xdotool key --window "$W" e
  wait_for 400 traced "^preview shown loop=$((n - 600)) ending=0\$" || fail "E did not begin the ending"
  xdotool key --window "$W" Right
  wait_for 400 traced "^preview shown loop=$((n - 600)) ending=60\$" || fail "Right did not step in the ending"
  render_frame $((n - 600 + 60)) "$T/rending.png" $((n - 600))
  preview_shows "$W" "$T/rending.png"
  # Backspace leaves it for the loop where it goes on under the ending.
  xdotool key --window "$W" BackSpace
  shown $((n - 600 + 60)) || exit 1
  # Space plays: the frame moves on, then holds after the second Space.
  xdotool key --window "$W" space
  wait_for 200 traced '^preview playing$' || fail "Space did not play"
  sleep 1
  xdotool key --window "$W" space
  wait_for 200 traced '^preview paused$' || fail "Space did not pause"
  sleep .5
  shot "$W" "$T/p1.png" && /usr/bin/convert "$T/p1.png" -crop 320x240+0+0 +repage "$T/p1.png"
  sleep .5
  shot "$W" "$T/p2.png" && /usr/bin/convert "$T/p2.png" -crop 320x240+0+0 +repage "$T/p2.png"
  same_picture "$T/p1.png" "$T/p2.png" || fail "the paused frame changed"
  render_frame $((n - 600 + 60)) "$T/rbefore.png"
  same_picture "$T/p1.png" "$T/rbefore.png" && fail "playing did not move the show"
  xdotool key --window "$W" Escape
  expect_exit 0
  traced '^preview closed$' || fail "no close noted"
  ;;
preview_reload)
  xvfb_start
  [ -x "$render" ] || fail "no carnival-render given"
  launch "$carnival" --preview --at 5 --scale 1 --data "$T/Data"
  W=$(preview_id) || exit 1
  shown 300 || exit 1
  render_frame 300 "$T/old.png"
  preview_shows "$W" "$T/old.png"
  # A changed logo picture is seen after F5, at the same moment.
  /usr/bin/convert "$T/Data/logo_marelo.png" -negate "$T/Data/logo_marelo.png" || fail "cannot change the picture"
  render_frame 300 "$T/new.png"
  same_picture "$T/old.png" "$T/new.png" && fail "the changed picture does not show at 5 s"
  xdotool key --window "$W" F5
  wait_for 400 traced '^preview reloaded$' || fail "F5 did not reload"
  preview_shows "$W" "$T/new.png"
  # A broken picture: the reload is refused with the reason, the old data stays and the previewer runs on.
  printf 'not a picture' >"$T/Data/logo_marelo.png"
  xdotool key --window "$W" F5
  wait_for 400 traced '^preview reload refused: PNG Texture reader' || fail "the broken picture was not refused with the reader's message"
  kill -0 "$APID" 2>/dev/null || fail "the previewer ended"
  have QX-Debug && fail "a message box appeared"
  preview_shows "$W" "$T/new.png"
  xdotool key --window "$W" period
  shown 301 || exit 1
  # Two layers more in the show file: two lanes more, and the window grows with its bar.
  /usr/bin/convert "$data/logo_marelo.png" -negate "$T/Data/logo_marelo.png" || fail "cannot mend the picture"
  before=$(xdotool getwindowgeometry "$W" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
  printf '\n[[layer]]\neffect = "noise2D"\nwindow = [0.5, 0.6]\n\n[[layer]]\neffect = "clouds2D"\nwindow = [0.7, 0.8]\n' \
    >>"$T/Data/show.toml"
  xdotool key --window "$W" F5
  wait_for 400 traced '^preview reloaded$' || fail "F5 did not reload the show file with two layers more"
  grown() { [ "$(xdotool getwindowgeometry "$W" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')" = $((before + 20)) ]; }
  wait_for 200 grown || fail "the window did not grow by two lanes from a height of $before"
  render_frame 301 "$T/more.png"
  preview_shows "$W" "$T/more.png"
  # Twenty more: the window, now taller than the room under it, moves up to keep its bottom on the screen.
  for i in $(seq 20); do printf '\n[[layer]]\neffect = "noise2D"\nwindow = [0.5, 0.6]\n' >>"$T/Data/show.toml"; done
  reloads=$(grep -c '^preview reloaded$' "$T/trace.txt")
  xdotool key --window "$W" F5
  wait_for 400 eval '[ "$(grep -c "^preview reloaded\$" "$T/trace.txt")" -gt "$reloads" ]' ||
    fail "F5 did not reload the show file with twenty layers more"
  geometry() { xdotool getwindowgeometry "$W" | sed -n 's/.*Position: [0-9]*,\([0-9]*\).*/\1/p; s/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p' | paste -sd' '; }
  bottom_on_screen() { set -- $(geometry); [ "$2" = $((before + 220)) ] && [ $(($1 + $2)) -le 768 ]; }
  wait_for 200 bottom_on_screen || fail "the window grown by twenty lanes reaches past the screen's bottom: $(geometry) (position y, height)"
  preview_shows "$W" "$T/more.png"
  xdotool key --window "$W" Escape
  expect_exit 0
  ;;
*) fail "unknown scenario" ;;
esac
echo "PASS [$scenario]"
