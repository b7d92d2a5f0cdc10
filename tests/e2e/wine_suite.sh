#!/usr/bin/env bash
# Zenthor3D.scr under Wine on a private Xvfb, in a temporary prefix made once and
# used by every case. Every process started here is ended by its PID; the Xvfb and
# the prefix's wineserver are stopped at the end.
#   wine_suite.sh <folder with Zenthor3D.scr and the test programs> <screenshot folder>
#                 <X probe (linux_saver_x_probe)> <preview bitmap 146 as built>
set -uo pipefail
PROGRAMS="$1"
SHOTS="$2"
PROBE="$3"
PREVIEW_BMP="$4"
WORK="$(mktemp -d /tmp/zenthor-wine-XXXXXX)"

. "$(dirname "$0")/e2e_lib.sh"
trap e2e_cleanup EXIT

# A saver that should have ended but did not is stopped, so that the next case
# starts alone rather than meeting the single-instance refusal.
check_ends() {  # check_ends <description> <pid>
  check "$1" ends_within "$2" 30 || e2e_stop_pid "$2"
}

for f in Zenthor3D.scr Zenthor3DBrokenPack.scr Zenthor3DProbe.scr wine_test_helper.exe ReadMe.chm; do
  if [ ! -f "$PROGRAMS/$f" ]; then echo "FAIL: $PROGRAMS/$f is missing (build the Windows programs first)"; exit 1; fi
done
for f in "$PROBE" "$PREVIEW_BMP"; do
  if [ ! -f "$f" ]; then echo "FAIL: $f is missing (build the host programs first)"; exit 1; fi
done
mkdir -p "$SHOTS" "$WORK/run" "$WORK/home"
SHOTS="$(cd "$SHOTS" && pwd)"
rm -f "$SHOTS"/*.png "$SHOTS"/*.txt
cp "$PROGRAMS/Zenthor3D.scr" "$PROGRAMS/Zenthor3DBrokenPack.scr" "$PROGRAMS/Zenthor3DProbe.scr" \
   "$PROGRAMS/wine_test_helper.exe" "$PROGRAMS/ReadMe.chm" "$WORK/run/"
cd "$WORK/run"

# A white root, so that a screen left uncovered never passes for the black cover;
# no reset when the last client goes, so that the added display modes stay. Wine
# reads the modes when its first program starts: they are added before the prefix.
e2e_start_xvfb "$WORK" -wr -noreset || exit 1
export HOME="$WORK/home"
"$PROBE" add-modes 800x600 640x480 || { echo "FAIL: could not add display modes"; exit 1; }

echo "preparing the Wine prefix"
e2e_wine_prefix "$WORK/prefix"

KEY='HKCU\Software\Korvello Software\Zenthor 3D Screensaver'
WIN_RUN="Z:$(echo "$WORK/run" | sed 's|/|\\|g')"
reg_query() { timeout 30 wine reg query "$KEY" 2>/dev/null | tr -d '\r'; }
reg_set() { timeout 30 wine reg add "$KEY" /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1; }
reg_value() { reg_query | awk -v n="$1" '$1 == n { print $3 }'; }

LAST_PID=""
start() {  # start <name> <program> <args...>: runs it in the background, PID in LAST_PID
  local name="$1"; shift
  wine "$@" >"$WORK/$name.out" 2>&1 &
  LAST_PID=$!
  STARTED+=("$LAST_PID")
}
alive() { kill -0 "$1" 2>/dev/null; }
ends_within() { e2e_until "$2" e2e_gone "$1"; }  # ends_within <pid> <seconds>
window_of() { xdotool search --name "^$1\$" 2>/dev/null | head -n1; }
wait_window() { e2e_wait_window "$(( $2 * 10 ))" "" --name "^$1\$"; }  # wait_window <title> <seconds>: prints the id
shot() { import -window root "$1" 2>/dev/null; }
# Brightness statistics of a region of a screenshot (0..1).
region() {  # region <png> <geometry WxH+X+Y> <mean|maxima|standard_deviation>
  convert "$1" -crop "$2" +repage -colorspace Gray -format "%[fx:$3]" info: 2>/dev/null
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
has_line() { tr -d '\r' <"$1" | grep -qxF "$2"; }
field() { tr -d '\r' <"$1" | awk -F= -v k="$2" '$1 == k { sub(/^[^=]*=/, ""); print; exit }'; }

# --- a pack that does not load ends in the fatal report --------------------------
start broken Zenthor3DBrokenPack.scr /s
BROKEN_PID=$LAST_PID
timeout 90 wine wine_test_helper.exe msgbox "$WIN_RUN\\broken.txt" "Zenthor 3D:" 40000 >/dev/null 2>&1
check "broken pack shows a box captioned \"Zenthor 3D:\"" grep -q '^box=found' broken.txt
check "its trail is InitInstance -> MainLoop with the default message" \
  has_line broken.txt 'text=CSaverApp::InitInstance() -> CSaverApp::MainLoop()||"Unknown Error"'
check "the broken saver ends once the box is answered" ends_within "$BROKEN_PID" 30

# --- settings: defaults shown, Cancel stores nothing, OK stores ---------------------
timeout 30 wine reg delete "$KEY" /f >/dev/null 2>&1
start config Zenthor3D.scr /c
CONFIG_PID=$LAST_PID
timeout 90 wine wine_test_helper.exe settings "$WIN_RUN\\dialog.txt" 40000 >/dev/null 2>&1
sleep 0.5
shot "$SHOTS/settings_dialog.png"
check "/c opens \"Zenthor 3D: Settings\"" grep -q '^dialog=found' dialog.txt
check "the label reads Camera Velocity [100%]" [ "$(field dialog.txt label)" = "Camera Velocity [100%]" ]
check "defaults: desktop, sounds and demon ticked, FPS clear" \
  [ "$(field dialog.txt desktop)$(field dialog.txt sounds)$(field dialog.txt demon)$(field dialog.txt fps)" = "1110" ]
check "defaults: six modes, 640x480x16 selected and greyed, slider at 100" \
  [ "$(field dialog.txt modes)/$(field dialog.txt mode_index)/$(field dialog.txt mode_enabled)/$(field dialog.txt slider)" = "6/0/0/100" ]
check "the preview picture sits in its frame" [ "$(field dialog.txt picture)" = "1" ]
check "the dialog's picture shows bitmap 146" \
  above "$(region "$SHOTS/settings_dialog.png" "$(field dialog.txt picture_rect)" standard_deviation)" 0.05
timeout 90 wine wine_test_helper.exe settings "$WIN_RUN\\cancel.txt" 5000 click:2 >/dev/null 2>&1
check "Cancel closes the dialog" ends_within "$CONFIG_PID" 30
check "Cancel writes no value" [ -z "$(reg_value Width)$(reg_value FPS)" ]

# "More Info..." opens the help file beside the program with the shell.
# help_then_cancel <report> <check> <cancel report>: with the settings dialog coming up,
# presses More Info..., checks that the help window opened, closes it and presses Cancel.
help_then_cancel() {
  timeout 90 wine wine_test_helper.exe settings "$WIN_RUN\\$1.txt" 40000 >/dev/null 2>&1
  timeout 30 wine wine_test_helper.exe post "$WIN_RUN\\post.txt" 'Zenthor 3D: Settings' 0x111 1015 >/dev/null 2>&1
  local help_window
  help_window="$(wait_window 'Zenthor 3D Screen Saver' 60)"
  check "$2" [ -n "$help_window" ]
  timeout 30 wine wine_test_helper.exe post "$WIN_RUN\\post.txt" 'Zenthor 3D Screen Saver' 0x10 0 >/dev/null 2>&1
  timeout 90 wine wine_test_helper.exe settings "$WIN_RUN\\$3.txt" 5000 click:2 >/dev/null 2>&1
}
start config3 Zenthor3D.scr /c
CONFIG_PID=$LAST_PID
help_then_cancel help "More Info... opens ReadMe.chm" cancel2
check "the dialog still answers after the help opened" ends_within "$CONFIG_PID" 30

# Started from another folder, as a control panel does, and that folder holds a
# document of the same name: the help still comes from the program's own folder.
mkdir -p "$WORK/elsewhere"
echo "not the program's help" >"$WORK/elsewhere/ReadMe.chm"
(cd "$WORK/elsewhere" && exec wine "$WORK/run/Zenthor3D.scr" /c) >"$WORK/config4.out" 2>&1 &
CONFIG_PID=$!
STARTED+=("$CONFIG_PID")
help_then_cancel help2 "started elsewhere, More Info... opens the ReadMe.chm beside the program" cancel3
check_ends "that dialog closes on Cancel" "$CONFIG_PID"

# The dialog's own procedure and template, driven as a user would.
settings_run() {  # settings_run <report> <steps>: opens /c, works through the steps
  start "$1" Zenthor3D.scr /c
  CONFIG_PID=$LAST_PID
  timeout 90 wine wine_test_helper.exe settings "$WIN_RUN\\$1.txt" 40000 "$2" >/dev/null 2>&1
}
fields() {  # fields <report> <name...>: the values joined by "/"
  local report="$1" out="" name; shift
  for name in "$@"; do out="$out/$(field "$report" "$name")"; done
  echo "${out#/}"
}
settings_run desktop 'click:1010,report,click:1010,report,click:2'
check "unticking Use desktop settings enables the mode list" [ "$(fields desktop.txt 1.desktop 1.mode_enabled)" = "0/1" ]
check "ticking it again greys the list" [ "$(fields desktop.txt 2.desktop 2.mode_enabled)" = "1/0" ]
check "the dialog closes on Cancel" ends_within "$CONFIG_PID" 30

VK_HOME=0x24; VK_RIGHT=0x27; VK_DOWN=0x28
settings_run choose "click:1010,key:1008:$VK_DOWN,key:1008:$VK_DOWN,key:1008:$VK_DOWN,report,key:1021:$VK_HOME,report,key:1021:$VK_RIGHT,report,click:1011,click:1013,report,click:1"
check "three steps down the mode list show 800x600x32" [ "$(fields choose.txt 1.mode 1.mode_enabled)" = "800x600x32/1" ]
check "the slider at its left end reads Camera Velocity [10%]" \
  [ "$(fields choose.txt 2.slider 2.label)" = "10/Camera Velocity [10%]" ]
check "one step right reads Camera Velocity [11%]" [ "$(fields choose.txt 3.slider 3.label)" = "11/Camera Velocity [11%]" ]
check "Enable sounds and Show Demon untick" [ "$(fields choose.txt 4.sounds 4.demon)" = "0/0" ]
check "OK closes the dialog" ends_within "$CONFIG_PID" 30
check "OK stores the chosen mode, camera speed, sounds and demon" \
  [ "$(reg_value Desktop)/$(reg_value Width)/$(reg_value Height)/$(reg_value Depth)/$(reg_value CameraTime)/$(reg_value Sounds)/$(reg_value Demon)" = "0x0/0x320/0x258/0x20/0xb/0x0/0x0" ]

settings_run defaults 'click:4,report,click:2'
check "the dialog opens with the stored settings" \
  [ "$(fields defaults.txt label desktop sounds demon mode mode_enabled slider)" = "Camera Velocity [11%]/0/0/0/800x600x32/1/11" ]
check "Load Defaults puts every control back" \
  [ "$(fields defaults.txt 1.label 1.desktop 1.sounds 1.fps 1.demon 1.mode 1.mode_enabled 1.slider)" = "Camera Velocity [100%]/1/1/0/1/640x480x16/0/100" ]
check "Cancel after Load Defaults stores nothing" ends_within "$CONFIG_PID" 30
check "the stored settings are still the chosen ones" [ "$(reg_value Width)/$(reg_value Sounds)" = "0x320/0x0" ]
timeout 30 wine reg delete "$KEY" /f >/dev/null 2>&1

settings_run ok 'click:1012,report,click:1'
check "ticking Show FPS ticks it" [ "$(field ok.txt 1.fps)" = "1" ]
check "OK closes the dialog" ends_within "$CONFIG_PID" 30
check "OK writes FPS 1 and the defaults" \
  [ "$(reg_value FPS)/$(reg_value Width)/$(reg_value CameraTime)" = "0x1/0x280/0x64" ]

# --- the saver: loading frame, then the scene with the frame-rate text ---------------
xdotool mousemove 500 400
start saver1 Zenthor3D.scr /s
SAVER_PID=$LAST_PID
# The loading frame is up only while the pack loads (well under a second on a quiet
# machine): capture quickly from the start until 5 s and at least 40 frames after the
# window appeared, look afterwards. Until the window is there only the last few
# captures are kept; a busy machine may take most of a minute to get that far.
mkdir -p "$WORK/early"
GL_WINDOW=""
after=0
i=0
capture_end=$(( $(e2e_now_ms) + 90000 ))
while [ "$after" -lt 40 ] || [ "$(e2e_now_ms)" -lt "$capture_end" ]; do
  i=$((i + 1))
  xwd -root -silent | gzip -1 >"$WORK/early/$i.xwd.gz"
  if [ -z "$GL_WINDOW" ]; then
    GL_WINDOW="$(window_of 'OpenGL Window')"
    rm -f "$WORK/early/$((i - 10)).xwd.gz"
    if [ -n "$GL_WINDOW" ]; then
      capture_end=$(( $(e2e_now_ms) + 5000 ))
    elif [ "$(e2e_now_ms)" -ge "$capture_end" ]; then
      break
    fi
  else
    after=$((after + 1))
  fi
done
check "/s opens the saver window" [ -n "$GL_WINDOW" ]
loading_seen=0
for f in $(ls "$WORK/early" | sort -n); do
  gunzip -c "$WORK/early/$f" | convert xwd:- "$WORK/early.png" 2>/dev/null || continue
  if above "$(region "$WORK/early.png" 260x40+0+728 maxima)" 0.8 &&
     ! above "$(region "$WORK/early.png" 1024x700+0+0 maxima)" 0.2; then
    cp "$WORK/early.png" "$SHOTS/saver_loading.png"; loading_seen=1; break
  fi
done
rm -rf "$WORK/early"
check "the LOADING... text shows alone in the bottom-left corner first" [ "$loading_seen" = 1 ]
# The scene with its frame-rate text, once it is drawn (up to a minute on a busy machine).
scene_drawn() {
  shot "$SHOTS/saver_frame.png" &&
    above "$(region "$SHOTS/saver_frame.png" 1024x768+0+0 mean)" 0.03 &&
    above "$(region "$SHOTS/saver_frame.png" 200x30+0+0 maxima)" 0.8
}
sleep 1
e2e_until 60 scene_drawn
check "the scene is not black" above "$(region "$SHOTS/saver_frame.png" 1024x768+0+0 mean)" 0.03
check "the scene region has detail" above "$(region "$SHOTS/saver_frame.png" 512x384+256+192 standard_deviation)" 0.05
check "the frame-rate text shows in the top-left corner" above "$(region "$SHOTS/saver_frame.png" 200x30+0+0 maxima)" 0.8
check "the saver is still running with the mouse at rest" alive "$SAVER_PID"

# --- a second saver while one runs ends at once --------------------------------------
start saver2 Zenthor3D.scr /s
SECOND_PID=$LAST_PID
check "a second /s ends at once" ends_within "$SECOND_PID" 30
check "the first saver keeps running" alive "$SAVER_PID"

# --- input: 30 px keeps it, Alt alone keeps it, a letter ends it ----------------------
xdotool mousemove 530 430
sleep 1.5
check "a 30 px move on both axes keeps it running" alive "$SAVER_PID"
xdotool key Alt_L
sleep 1.5
check "Alt alone keeps it running" alive "$SAVER_PID"
post() { timeout 30 wine wine_test_helper.exe post "$WIN_RUN\\post.txt" 'OpenGL Window' "$1" "$2" >/dev/null 2>&1; }
post 0x112 0xF140   # WM_SYSCOMMAND SC_SCREENSAVE
post 0x112 0xF060   # WM_SYSCOMMAND SC_CLOSE (Alt+F4)
sleep 1
check "the system's screen-saver request and Alt+F4 are swallowed" \
  bash -c '[ "$1" = found ] && kill -0 "$2"' _ "$(field post.txt window)" "$SAVER_PID"
xdotool key a
check "a letter key ends it" ends_within "$SAVER_PID" 30
check "after the run the key holds the eight values" bash -c '
  out="$1"; for n in Width Height Depth Desktop Sounds FPS Demon CameraTime; do
    echo "$out" | grep -q "^ *$n  *REG_DWORD" || exit 1; done' _ "$(reg_query)"

# Starts a saver with the pointer at (500, 400) and waits for its window and a
# moment more: SAVER_PID and GL_WINDOW are set.
run_saver() {  # run_saver <name> <seconds after the window>
  xdotool mousemove 500 400
  start "$1" Zenthor3D.scr /s
  SAVER_PID=$LAST_PID
  GL_WINDOW="$(wait_window 'OpenGL Window' 60)"
  # Frames going by: the run has started and taken the pointer's place.
  [ -n "$GL_WINDOW" ] && wait_animating 60 -root
  sleep "$2"
}
reg_set FPS 0
run_saver saver3 2
xdotool mousemove 531 400
check "a 31 px move ends it" ends_within "$SAVER_PID" 30

# Each of these ends a run of its own; where a second action is given, it comes
# first and must leave the run going.
#   what | the action that ends it | an action that keeps it
activate() {
  timeout 30 wine wine_test_helper.exe activate "$WIN_RUN\\activate.txt" 1500 >/dev/null 2>&1
  [ "$(field activate.txt foreground)" = 1 ] || echo "the helper's window did not get the foreground"
}
END_CASES=(
  "a left click|xdotool click 1|"
  "a right click|xdotool click 3|"
  "a middle click|xdotool click 2|"
  "another program taking the foreground|activate|"
  "WM_ACTIVATE with WA_INACTIVE|post 0x6 0|post 0x6 1"
  "WM_ACTIVATEAPP for another program|post 0x1C 0|post 0x1C 1"
  "a suspend query|post 0x218 0|post 0x218 7"
  "a suspend|post 0x218 4|"
)
system_cursor() {
  timeout 30 wine wine_test_helper.exe cursor "$WIN_RUN\\cursor.txt" >/dev/null 2>&1
  field cursor.txt cursor
}
first=1
for entry in "${END_CASES[@]}"; do
  IFS='|' read -r what ends keeps <<<"$entry"
  run_saver ends 1
  if [ "$first" = 1 ]; then
    # Wine takes the hidden cursor to the X server when it next handles the pointer.
    cursor_hidden() { [ "$("$PROBE" cursor)" = hidden ]; }
    check "the cursor is hidden over the running saver" e2e_until 30 cursor_hidden
    check "the system counts the cursor as hidden" [ "$(system_cursor)" = hidden ]
    first=0
  fi
  if [ -n "$keeps" ]; then
    $keeps
    sleep 0.5
    check "$what: \"$keeps\" first keeps it running" alive "$SAVER_PID"
  fi
  $ends
  check_ends "$what ends it" "$SAVER_PID"
done

# --- the moments around the saver window, in the saver built with test hooks ----------
# It stops before it makes the saver window and before the password check; the run
# also switches the display, so the cover is seen over the smaller mode.
screen_size() { xdpyinfo | awk '/dimensions:/ { print $2 }'; }
wait_file() { e2e_until "$2" test -f "$1"; }  # wait_file <file> <seconds>
DESKTOP_SIZE="$(screen_size)"

# After a run in a mode of its own the saver gives the desktop's mode back; on a busy
# machine the screen may follow late, so the check waits up to 30 s. Under load Wine
# itself can lose the desktop's mode during the switch: the saver and Wine's desktop
# process both rebuild Wine's records of the display after it, one finds the other's
# half written and makes new ones (with a new adapter id), and those take the switched
# mode as the desktop's own. Every program's restore then goes back to that mode. Such
# a run shows nothing about the saver, so when the adapter id and the desktop's own mode
# both changed during it, the desktop's mode is put back and the run is repeated, at most
# twice; a saver that does not give the mode back still fails every time.
#   desktop_given_back <description> <command that repeats the run>
display_report() {
  rm -f "$1"
  timeout 60 wine wine_test_helper.exe display "$WIN_RUN\\$1" >/dev/null 2>&1
}
desktop_mode_back() { [ "$(screen_size)" = "$DESKTOP_SIZE" ]; }
# True only on the evidence: both reports read, a new adapter id, and the system's own
# mode changed to the size the screen is stuck in.
wine_lost_desktop_mode() {
  local before after own
  [ -f display-before.txt ] && [ -f display-after.txt ] || return 1
  before="$(field display-before.txt adapter)"
  after="$(field display-after.txt adapter)"
  own="$(field display-after.txt registry)"
  [ -n "$before" ] && [ "$before" != unknown ] && [ -n "$after" ] && [ "$after" != unknown ] &&
    [ "$after" != "$before" ] && [ -n "$own" ] && [ "$own" != unknown ] &&
    [ "$own" != "$(field display-before.txt registry)" ] && [ "${own%x*}" = "$(screen_size)" ]
}
desktop_given_back() {
  local what="$1" again="$2" repeats=0
  while ! e2e_until 30 desktop_mode_back; do
    display_report display-after.txt
    if [ "$repeats" -ge 2 ] || ! wine_lost_desktop_mode; then
      check "$what" false
      note "screen $(screen_size); before the run: $(tr -d '\r' <display-before.txt 2>/dev/null | tr '\n' ' ')"
      note "after it: $(tr -d '\r' <display-after.txt 2>/dev/null | tr '\n' ' ')"
      return 1
    fi
    repeats=$((repeats + 1))
    note "Wine rebuilt its display records during the switch (adapter $(field display-before.txt adapter) ->" \
      "$(field display-after.txt adapter)) and took $(field display-after.txt registry) as the desktop's own mode;" \
      "the desktop's mode is put back and the run repeated"
    timeout 60 wine wine_test_helper.exe desktop "$WIN_RUN\\desktop-mode.txt" "${DESKTOP_SIZE%x*}" "${DESKTOP_SIZE#*x}" \
      >/dev/null 2>&1
    if ! e2e_until 30 desktop_mode_back; then
      check "$what (the desktop's mode could not be put back after Wine lost it)" false
      return 1
    fi
    display_report display-before.txt
    $again
  done
  check "$what" true
}

reg_set Desktop 0; reg_set Width 800; reg_set Height 600; reg_set Depth 32
display_report display-before.txt
rm -f probe-*
xdotool mousemove 500 400
start probe Zenthor3DProbe.scr /s
SAVER_PID=$LAST_PID
if wait_file probe-cover.txt 60; then
  sleep 0.3
  shot "$SHOTS/cover_before_saver.png"
  check "before the saver window the display is already switched to 800x600" [ "$(screen_size)" = 800x600 ]
  check "the cover window is up and the saver window not yet" \
    [ -n "$(window_of 'Black Window')" -a -z "$(window_of 'OpenGL Window')" ]
  check "the cover is black over the whole switched screen" \
    [ "$(region "$SHOTS/cover_before_saver.png" 800x600+0+0 maxima)" = 0 ]
else
  check "the saver with test hooks reaches the moment before its window" false
fi
touch probe-cover.go
GL_WINDOW="$(wait_window 'OpenGL Window' 60)"
sleep 1.5
# The first frames may take a while on a busy machine: up to a minute for the scene.
scene_at_800x600() { shot "$SHOTS/saver_800x600.png" && above "$(region "$SHOTS/saver_800x600.png" 800x600+0+0 mean)" 0.03; }
e2e_until 60 scene_at_800x600
check "during the run the screen is 800x600" [ "$(screen_size)" = 800x600 ]
check "the saver window fills it" [ "$(xdotool getwindowgeometry "$GL_WINDOW" 2>/dev/null | awk '/Geometry:/ { print $2 }')" = 800x600 ]
check "the scene draws at 800x600" above "$(region "$SHOTS/saver_800x600.png" 800x600+0+0 mean)" 0.03
xdotool key a
if wait_file probe-teardown.txt 30; then
  sleep 0.3
  shot "$SHOTS/cover_after_saver.png"
  check "after the saver window is gone the cover alone is up" \
    [ -n "$(window_of 'Black Window')" -a -z "$(window_of 'OpenGL Window')" ]
  check "the cover is black after the saver window" [ "$(region "$SHOTS/cover_after_saver.png" 800x600+0+0 maxima)" = 0 ]
  check "the system shows the cursor again once the run ended" [ "$(system_cursor)" = showing ]
else
  check "the saver with test hooks reaches the password check" false
fi
touch probe-teardown.go
check_ends "the run ends after the password check" "$SAVER_PID"
# Repeated with the plain saver, which gives the mode back the same way.
again_800x600() {
  run_saver again800 1
  check "800x600x32 (repeated): the screen is 800x600 during the run" [ "$(screen_size)" = 800x600 ]
  xdotool key a
  check_ends "800x600x32 (repeated): a key ends it" "$SAVER_PID"
}
desktop_given_back "the desktop is back in its own mode ($DESKTOP_SIZE)" again_800x600

# A 16-bit mode on this 24-bit screen: the system offers it, the switch is real.
reg_set Width 640; reg_set Height 480; reg_set Depth 16
run_mode16() {
  run_saver mode16 1
  check "640x480x16: the screen is 640x480 during the run" [ "$(screen_size)" = 640x480 ]
  xdotool key a
  check_ends "640x480x16: a key ends it" "$SAVER_PID"
}
display_report display-before.txt
run_mode16
desktop_given_back "640x480x16: the desktop is back in its own mode" run_mode16
reg_set Desktop 1

# --- a mode the display cannot take ---------------------------------------------------
before="$(xdpyinfo | awk '/dimensions:/ { print $2 }')"
reg_set Desktop 0; reg_set Width 1234; reg_set Height 567; reg_set Depth 16
start badmode Zenthor3D.scr /s
BAD_PID=$LAST_PID
timeout 90 wine wine_test_helper.exe msgbox "$WIN_RUN\\badmode.txt" "Zenthor 3D:" 40000 >/dev/null 2>&1
check "an impossible mode shows the report" grep -q '^box=found' badmode.txt
check "its trail ends in CSaverApp::DoSaver() with the video-mode message" has_line badmode.txt \
  'text=CSaverApp::InitInstance() -> CSaverApp::MainLoop() -> CSaverApp::DoSaver()||"Could not set specified video mode"'
check "the saver ends after the report" ends_within "$BAD_PID" 30
check "the desktop keeps its mode ($before)" [ "$(xdpyinfo | awk '/dimensions:/ { print $2 }')" = "$before" ]
check "no saver or cover window is left behind" [ -z "$(window_of 'OpenGL Window')$(window_of 'Black Window')" ]
reg_set Desktop 1; reg_set Width 640; reg_set Height 480

# --- preview inside a window made by the helper ---------------------------------------
# The saver with test hooks: it also writes what it copies into its picture window.
rm -f probe-picture.bmp
timeout 90 wine wine_test_helper.exe preview "$WIN_RUN\\preview.txt" "$WIN_RUN\\Zenthor3DProbe.scr" 2500 \
  >/dev/null 2>&1 &
HELPER_PID=$!
STARTED+=("$HELPER_PID")
e2e_until 60 grep -q '^running=' preview.txt 2>/dev/null
sleep 0.8
shot "$SHOTS/preview.png"
check "the preview window ends with its parent" ends_within "$HELPER_PID" 60
check "/p puts a 152x112 picture child into the given window" [ "$(field preview.txt child)" = "152x112" ]
check "the picture window is visible while the preview runs" \
  [ "$(field preview.txt visible)/$(field preview.txt running)" = "1/1" ]
check "the preview ends when that window is destroyed" [ "$(field preview.txt ended)" = "1" ]
start badpreview Zenthor3D.scr /p 4711
check "/p with a handle that names no window ends at once" ends_within "$LAST_PID" 30
start password Zenthor3D.scr /a 4711
check "/a ends on a system without the password change library entry" ends_within "$LAST_PID" 30

# Wine does not show a child window painted by another process in a screenshot, so
# the picture is read as the saver itself copied it into its window, and compared
# with bitmap 146 scaled to the child's size (the unscaled corner differs by ~0.2).
convert probe-picture.bmp "$SHOTS/preview_picture.png" 2>/dev/null
convert "$PREVIEW_BMP" -resize '152x112!' "$WORK/preview_expected.png" 2>/dev/null
rmse="$(compare -metric RMSE "$SHOTS/preview_picture.png" "$WORK/preview_expected.png" null: 2>&1 |
  sed -n 's/.*(\([0-9.e-]*\)).*/\1/p')"
check "the preview shows bitmap 146 scaled to 152x112 (RMSE ${rmse:-none})" above 0.05 "${rmse:-1}"

# --- the movement threshold on a monitor scaled to 150 % ------------------------------
# The saver is per-monitor DPI aware, so the cursor comes in physical pixels: at 144
# pixels per inch the 30 logical pixels are 45. Last, as the setting changes the prefix.
timeout 30 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
run_saver dpi 1
xdotool mousemove 545 445
sleep 1
check "at 144 pixels per inch a 45 px move on both axes keeps it running" alive "$SAVER_PID"
xdotool mousemove 546 445
check_ends "at 144 pixels per inch a 46 px move ends it" "$SAVER_PID"
timeout 30 wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1

# The helper's reports stay beside the screenshots for a look after a failure.
cp "$WORK/run"/*.txt "$SHOTS/" 2>/dev/null
echo "wine suite: $PASSES passed, $FAILS failed"
[ "$FAILS" = 0 ]
