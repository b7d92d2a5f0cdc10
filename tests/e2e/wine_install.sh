#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh prefix on a private Xvfb: a quiet install
# and what it leaves (files, uninstall entry, screen saver setting), the installed saver
# and its help, the quiet uninstall, installing twice and over an older version, a
# windowed install to its last page, and installs over a running saver. Every process
# started here is ended by its PID; the Xvfb and the prefix's wineserver at the end.
#   wine_install.sh <cross build folder> <folder for reports>
set -uo pipefail
WIN_BUILD="$(cd "$1" && pwd)" || exit 1
mkdir -p "$2" && REPORTS="$(cd "$2" && pwd)" || exit 1
WORK="$(mktemp -d /tmp/zenthor-wine-install-XXXXXX)"

. "$(dirname "$0")/e2e_lib.sh"
trap e2e_cleanup EXIT

VERSION="$(sed -n 's/^project(Zenthor3D VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")"
SETUP="$WIN_BUILD/Zenthor3D-$VERSION-setup.exe"
OLDER_SETUP="$WIN_BUILD/tests/Zenthor3D-0.9.0-setup.exe"
SCR="$WIN_BUILD/programs/Zenthor3D.scr"
CHM="$WIN_BUILD/programs/ReadMe.chm"
HELPER="$WIN_BUILD/programs/wine_test_helper.exe"
for f in "$SETUP" "$OLDER_SETUP" "$SCR" "$CHM" "$HELPER"; do
  [ -f "$f" ] || { echo "FAIL: $f is missing (build the Windows programs first)"; exit 1; }
done
mkdir -p "$WORK/run" "$WORK/home"
rm -f "$REPORTS"/*.txt
# Only the helper in the folder the tests run from: the help found must be the installed one.
cp "$SETUP" "$OLDER_SETUP" "$HELPER" "$WORK/run/"
cd "$WORK/run"

e2e_start_xvfb "$WORK" || exit 1
export HOME="$WORK/home"
echo "preparing the Wine prefix"
e2e_wine_prefix "$WORK/prefix" || { echo "FAIL: wineboot did not make the prefix"; exit 1; }
SYS32="$WINEPREFIX/drive_c/windows/system32"
INSTDIR="$WINEPREFIX/drive_c/Program Files/Zenthor 3D"
# The control panel is our stand-in, which writes down what it was asked to open.
cp "$HELPER" "$SYS32/control.exe"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;control.exe=n"
export ZENTHOR_STANDIN_LOG="$WORK/control.log"

UNINSTALL='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
ENTRY="$UNINSTALL\\Zenthor3D"
DESKTOP='HKCU\Control Panel\Desktop'
SETTINGS='HKCU\Software\Korvello Software\Zenthor 3D Screensaver'
INSTALLED_SCR='C:\windows\system32\Zenthor3D.scr'
WIN_RUN="Z:$(echo "$WORK/run" | sed 's|/|\\|g')"
SETUP_EXE="Zenthor3D-$VERSION-setup.exe"

reg_lines() { timeout 30 wine reg query "$@" 2>/dev/null | tr -d '\r'; }
# The data of value $2 of key $1 ("" when it is not there).
reg_data() {
  reg_lines "$1" /v "$2" | awk -v n="$2" '$1 == n { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print; exit }'
}
key_exists() { timeout 30 wine reg query "$1" >/dev/null 2>&1; }
value_exists() { [ -n "$(reg_lines "$1" /v "$2" | awk -v n="$2" '$1 == n')" ]; }
no_value() { ! value_exists "$@"; }
# How many uninstall entries name Zenthor 3D.
entries() { reg_lines "$UNINSTALL" /s | grep -c 'DisplayName .*Zenthor 3D'; }
# Runs a setup or uninstaller and waits for it, bounded: its exit code in RAN_STATUS.
run_wine() {  # run_wine <seconds> <program> <args...>
  local seconds="$1"; shift
  timeout "$seconds" wine "$@" >>"$WORK/wine.out" 2>&1
  RAN_STATUS=$?
}
# Both installed files still carry the old date the test gave them, and the uninstaller is there.
untouched() {
  [ "$(stat -c %Y "$SYS32/Zenthor3D.scr")/$(stat -c %Y "$SYS32/ReadMe.chm")" = 1000000000/1000000000 ] &&
    [ -f "$INSTDIR/Uninstall.exe" ]
}
installed_same() { cmp -s "$SYS32/Zenthor3D.scr" "$SCR" && cmp -s "$SYS32/ReadMe.chm" "$CHM"; }
# Nothing of the program in the prefix's files or its machine-wide uninstall list. The
# uninstaller runs from a copy of itself in the temporary folder (~nsuN.tmp\Un.exe),
# which it cannot delete while it runs: that copy alone may stay.
nothing_left() {
  [ -z "$(find "$WINEPREFIX/drive_c" -iname '*zenthor*' -o -iname 'ReadMe.chm' 2>/dev/null)" ] &&
    [ -z "$(find "$WINEPREFIX/drive_c/users" -path '*/~nsu*.tmp/*' ! -name Un.exe 2>/dev/null)" ] &&
    [ ! -e "$INSTDIR" ] && ! key_exists "$ENTRY"
}
# The quiet uninstall as the system would run it: the command the entry names. The
# uninstaller copies itself away and runs from there, so its end is waited for by what
# it removes, bounded.
quiet_uninstall() {
  local command program args
  command="$(reg_data "$ENTRY" QuietUninstallString)"
  program="$(sed -n 's/^"\([^"]*\)".*/\1/p' <<<"$command")"
  args="$(sed -n 's/^"[^"]*" *//p' <<<"$command")"
  [ -n "$program" ] || { note "no QuietUninstallString to run"; return 1; }
  # shellcheck disable=SC2086
  run_wine 120 "$program" $args
  [ "$RAN_STATUS" = 0 ] || { note "the uninstaller ended with $RAN_STATUS"; return 1; }
  e2e_until 60 nothing_left
}
LAST_PID=""
start() {  # start <name> <program> <args...>: in the background, PID in LAST_PID
  local name="$1"; shift
  wine "$@" >"$WORK/$name.out" 2>&1 &
  LAST_PID=$!
  STARTED+=("$LAST_PID")
}
wait_window() { e2e_wait_window "$(( $2 * 10 ))" "" --name "^$1\$"; }  # wait_window <title> <seconds>
helper() { timeout 90 wine wine_test_helper.exe "$@" >/dev/null 2>&1; }
field() { tr -d '\r' <"$1" 2>/dev/null | awk -F= -v k="$2" '$1 == k { sub(/^[^=]*=/, ""); print; exit }'; }
has_line() { tr -d '\r' <"$1" 2>/dev/null | grep -qxF "$2"; }
has_buttons() { has_line "$1" 'button=&Retry' && has_line "$1" 'button=Cancel'; }
# Starts the installed saver and waits for its window; SAVER_PID is set.
start_saver() {
  xdotool mousemove 500 400
  start "$1" "$INSTALLED_SCR" /s
  SAVER_PID=$LAST_PID
  wait_window 'OpenGL Window' 60 >/dev/null
}
stop_saver() {  # a key ends it; stopped by its PID when it does not
  xdotool key a
  e2e_until 30 e2e_gone "$SAVER_PID" || { e2e_stop_pid "$SAVER_PID"; return 1; }
}

# --- the quiet install ------------------------------------------------------------------
run_wine 180 "$SETUP_EXE" /S
check "setup.exe /S ends with 0" [ "$RAN_STATUS" = 0 ]
check "Zenthor3D.scr and ReadMe.chm are in system32, as built" installed_same
check "the uninstaller is under Program Files" [ -f "$INSTDIR/Uninstall.exe" ]
check "one uninstall entry" [ "$(entries)" = 1 ]
reg_lines "$ENTRY" >"$REPORTS/uninstall-entry.txt"
ENTRY_CASES=(
  "DisplayName|Zenthor 3D Screen Saver"
  "DisplayVersion|$VERSION"
  "Publisher|Korvello Software"
  "DisplayIcon|C:\\windows\\system32\\Zenthor3D.scr,0"
  "UninstallString|\"C:\\Program Files\\Zenthor 3D\\Uninstall.exe\""
  "QuietUninstallString|\"C:\\Program Files\\Zenthor 3D\\Uninstall.exe\" /S"
  "NoModify|0x1"
  "NoRepair|0x1"
)
for entry in "${ENTRY_CASES[@]}"; do
  IFS='|' read -r name expected <<<"$entry"
  actual="$(reg_data "$ENTRY" "$name")"
  check "the entry's $name is $expected" [ "$actual" = "$expected" ] || note "it is \"$actual\""
done
size_kb=$(( $(reg_data "$ENTRY" EstimatedSize) ))
files_kb=$(( ($(stat -c %s "$SCR") + $(stat -c %s "$CHM")) / 1024 ))
check "EstimatedSize ($size_kb KB) covers the two files ($files_kb KB) and the uninstaller" \
  [ "$size_kb" -gt "$files_kb" -a "$size_kb" -lt $(( files_kb + 1024 )) ]
check "SCRNSAVE.EXE names the installed saver" [ "$(reg_data "$DESKTOP" SCRNSAVE.EXE)" = "$INSTALLED_SCR" ]
check "a quiet install opens nothing" [ ! -s "$ZENTHOR_STANDIN_LOG" ]

# --- the installed saver and its help -----------------------------------------------------
start_saver saver
check "the installed saver opens its window with /s" [ -n "$(xdotool search --name '^OpenGL Window$' 2>/dev/null)" ]
check "a key ends it" stop_saver
check "the run kept the user's settings" value_exists "$SETTINGS" CameraTime
start config "$INSTALLED_SCR" /c
CONFIG_PID=$LAST_PID
helper settings "$WIN_RUN\\dialog.txt" 40000
check "the installed saver opens its settings with /c" grep -q '^dialog=found' dialog.txt
helper post "$WIN_RUN\\post.txt" 'Zenthor 3D: Settings' 0x111 1015
check "More Info... opens the installed ReadMe.chm" [ -n "$(wait_window 'Zenthor 3D Screen Saver' 60)" ]
helper post "$WIN_RUN\\post.txt" 'Zenthor 3D Screen Saver' 0x10 0
helper settings "$WIN_RUN\\cancel.txt" 5000 click:2
e2e_until 30 e2e_gone "$CONFIG_PID" || e2e_stop_pid "$CONFIG_PID"

# --- installing again: the same version, then over a running saver ----------------------
run_wine 180 "$SETUP_EXE" /S
check "installing the same version again ends with 0" [ "$RAN_STATUS" = 0 ]
check "and keeps one uninstall entry" [ "$(entries)" = 1 ]
check "and the installed files as built" installed_same

start_saver busy
if [ -n "$(xdotool search --name '^OpenGL Window$' 2>/dev/null)" ]; then
  # Dated long ago, so that a file replaced in the same second still shows.
  touch -d @1000000000 "$SYS32/Zenthor3D.scr" "$SYS32/ReadMe.chm"
  run_wine 180 "$SETUP_EXE" /S
  check "a quiet install over the running saver ends with a non-zero code" [ "$RAN_STATUS" != 0 ]
  note "its exit code: $RAN_STATUS"
  check "and changes nothing: neither file is replaced, the uninstaller stays" untouched
  check "the entry is still the one" [ "$(entries)" = 1 ]
else
  fail "the installed saver did not open its window for the install over it"
fi
stop_saver || note "the saver did not end on a key"

# With a window, over the saver's settings (a running saver would end as the setup's
# window comes to the front, as on any program taking the foreground): a Retry/Cancel box
# names the file in use; Retry while it is still in use asks again, Cancel ends the setup
# with a non-zero code and leaves the installed files alone.
start busy-config "$INSTALLED_SCR" /c
CONFIG_PID=$LAST_PID
helper settings "$WIN_RUN\\busy-dialog.txt" 40000
if grep -q '^dialog=found' busy-dialog.txt; then
  touch -d @1000000000 "$SYS32/Zenthor3D.scr" "$SYS32/ReadMe.chm"
  start windowed-busy "$SETUP_EXE"
  SETUP_PID=$LAST_PID
  check "setup.exe opens its window" [ -n "$(wait_window "Zenthor 3D $VERSION Setup" 90)" ]
  helper post "$WIN_RUN\\post.txt" "Zenthor 3D $VERSION Setup" 0x111 1   # Install
  # IDRETRY = 4, IDCANCEL = 2
  helper msgbox "$WIN_RUN\\busy1.txt" "Zenthor 3D $VERSION Setup" 60000 4
  helper msgbox "$WIN_RUN\\busy2.txt" "Zenthor 3D $VERSION Setup" 60000 2
  check "a box names the file in use" grep -q '^text=C:\\windows\\system32\\Zenthor3D.scr is in use' busy1.txt
  check "it offers Retry and Cancel" has_buttons busy1.txt
  check "Retry while the file is still in use asks again" grep -q '^box=found' busy2.txt
  WAITED_STATUS=""
  check "Cancel ends the setup" e2e_wait_exit "$SETUP_PID" 600
  check "with a non-zero code (${WAITED_STATUS:-none})" [ -n "$WAITED_STATUS" -a "$WAITED_STATUS" != 0 ]
  check "neither installed file is replaced" untouched
  e2e_stop_pid "$SETUP_PID"
  cp busy1.txt "$REPORTS/in-use-box.txt" 2>/dev/null
else
  fail "the installed saver did not open its settings for the install over them"
fi
helper settings "$WIN_RUN\\busy-cancel.txt" 5000 click:2
e2e_until 30 e2e_gone "$CONFIG_PID" || e2e_stop_pid "$CONFIG_PID"

# --- the quiet uninstall -----------------------------------------------------------------
check "the QuietUninstallString removes everything of ours" quiet_uninstall
check "it clears SCRNSAVE.EXE, which named our saver" no_value "$DESKTOP" SCRNSAVE.EXE
check "it keeps the user's settings" value_exists "$SETTINGS" CameraTime

# --- over an older version; an uninstall that leaves another saver chosen -----------------
run_wine 180 "Zenthor3D-0.9.0-setup.exe" /S
check "the older version installs" [ "$(reg_data "$ENTRY" DisplayVersion)" = 0.9.0 ]
run_wine 180 "$SETUP_EXE" /S
check "installing $VERSION over it ends with 0" [ "$RAN_STATUS" = 0 ]
check "one uninstall entry, now for $VERSION" [ "$(entries)/$(reg_data "$ENTRY" DisplayVersion)" = "1/$VERSION" ]
check "the installed files are this build's" installed_same
timeout 30 wine reg add "$DESKTOP" /v SCRNSAVE.EXE /d 'C:\windows\system32\Other.scr' /f >/dev/null 2>&1
check "uninstalling with another saver chosen" quiet_uninstall
check "leaves SCRNSAVE.EXE naming that saver" [ "$(reg_data "$DESKTOP" SCRNSAVE.EXE)" = 'C:\windows\system32\Other.scr' ]

# --- with a window, to the last page --------------------------------------------------------
: >"$ZENTHOR_STANDIN_LOG"
start windowed "$SETUP_EXE"
SETUP_PID=$LAST_PID
check "setup.exe opens its window" [ -n "$(wait_window "Zenthor 3D $VERSION Setup" 90)" ]
helper post "$WIN_RUN\\post.txt" "Zenthor 3D $VERSION Setup" 0x111 1   # Next: install
installed() { key_exists "$ENTRY"; }
check "Next installs" e2e_until 120 installed
# Finish (Enter, the page's default button) on the last page once it shows; its box to
# open the settings is ticked.
finish() {
  xdotool key Return
  e2e_until 3 e2e_gone "$SETUP_PID"
}
sleep 2
check "Finish ends the setup" e2e_until 60 finish
WAITED_STATUS=""
e2e_wait_exit "$SETUP_PID" 10
check "with 0" [ "${WAITED_STATUS:-none}" = 0 ]
e2e_stop_pid "$SETUP_PID"
opened_settings() { grep -qF 'desk.cpl,,@screensaver' "$ZENTHOR_STANDIN_LOG" 2>/dev/null; }
check "the last page opens the Screen Saver Settings" e2e_until 30 opened_settings
note "the control panel was asked: $(tr '\n' ' ' <"$ZENTHOR_STANDIN_LOG" 2>/dev/null)"
check "the files are in place" installed_same

cp "$WORK/run"/*.txt "$REPORTS/" 2>/dev/null
echo "wine install: $PASSES passed, $FAILS failed"
[ "$FAILS" = 0 ]
