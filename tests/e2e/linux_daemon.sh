#!/usr/bin/env bash
# The Linux program as a screen-saver daemon's hack: Debian's XScreenSaver, run by an
# ordinary user on a private Xvfb with a ~/.xscreensaver that lists only our program,
# blanks the screen and starts it; then two embedded copies side by side (what a
# daemon does for two monitors), a full-screen run beside them, and a settings change
# made in the dialog while an embedded run is active.
# Usage: linux_daemon.sh <zenthor3d> [folder for screenshots]
set -u
BUILT="$1"
WORK="$(mktemp -d /tmp/zenthor-daemon.XXXXXX)"
OUT="${2:-$WORK/shots}"
mkdir -p "$OUT"

. "$(dirname "$0")/e2e_lib.sh"

# Processes of the copied program (the daemon's children included), by its path.
ours() { pgrep -f "^$WORK/bin/zenthor3d" 2>/dev/null; }

# What the daemon started and left behind goes too, before the Xvfb.
cleanup() {
    local pid
    e2e_stop_started 30
    for pid in $(ours); do kill -KILL "$pid" 2>/dev/null; done
    e2e_cleanup 30
}
trap cleanup EXIT

# The daemon will not start hacks as root: as root, play an ordinary user of our own.
chmod 755 "$WORK"
USER_HOME="$WORK/home"
mkdir -p "$USER_HOME" "$WORK/run" "$WORK/bin"
chmod 700 "$WORK/run"
if [ "$(id -u)" = 0 ]; then
    RUN_USER=zenthor-e2e
    id "$RUN_USER" >/dev/null 2>&1 ||
        useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$RUN_USER" 2>/dev/null
    id "$RUN_USER" >/dev/null 2>&1 || { echo "FAIL: cannot make the test user $RUN_USER"; exit 1; }
    chown -R "$RUN_USER:" "$USER_HOME" "$WORK/run"
    AS_USER=(setpriv --reuid="$(id -u "$RUN_USER")" --regid="$(id -g "$RUN_USER")" --clear-groups --)
else
    AS_USER=()
fi
# A copy the user can read and run, wherever the build tree lives.
install -m 755 "$BUILT" "$WORK/bin/zenthor3d"
PROG="$WORK/bin/zenthor3d"
# With its GTK module where the program looks for it (bin/../lib/zenthor3d/).
install -D -m 644 "$(dirname "$BUILT")/../lib/zenthor3d/zenthor3d-gtk.so" "$WORK/lib/zenthor3d/zenthor3d-gtk.so"

# -ac: the test user's clients may connect without our cookie.
e2e_start_xvfb "$WORK" -ac -br -noreset || exit 1
USER_ENV=(env -i PATH=/usr/bin:/bin HOME="$USER_HOME" XDG_RUNTIME_DIR="$WORK/run" DISPLAY="$DISPLAY"
          XDG_CONFIG_HOME="$USER_HOME/.config" NO_AT_BRIDGE=1)
as_user() { "${AS_USER[@]}" "${USER_ENV[@]}" "$@"; }

# Waits up to $1 seconds until the picture of window $2 ("root" for the screen),
# saved in $3, is more than black: the scene, not the loading text.
wait_picture() { e2e_until "$1" picture_shows "$2" "$3"; }
picture_shows() { import -window "$1" "$2" 2>/dev/null && not_black "$2"; }
mean_of() { convert "$1" -colorspace Gray -format '%[fx:mean]' info:; }
not_black() { awk -v m="$(mean_of "$1")" 'BEGIN { exit !(m > 0.02) }'; }

echo "== XScreenSaver runs the program in its own window"
e2e_xscreensaver_file "$USER_HOME/.xscreensaver" "\"Zenthor\" $PROG -root"
[ "$(id -u)" = 0 ] && chown "$RUN_USER:" "$USER_HOME/.xscreensaver"
e2e_start_as_user xscreensaver -no-splash -verbose >"$WORK/daemon.log" 2>&1
DAEMON_PID=$E2E_STARTED_PID
daemon_answers() { as_user xscreensaver-command -time >/dev/null 2>&1; }
daemon_answers_or_gone() { daemon_answers || ! kill -0 "$DAEMON_PID" 2>/dev/null; }
e2e_until 60 daemon_answers_or_gone
if ! daemon_answers; then
    fail "the daemon did not come up"
    tail -20 "$WORK/daemon.log"
else
    as_user xscreensaver-command -activate >/dev/null 2>&1 || fail "xscreensaver-command -activate failed"
    hack=""
    started_hack() { hack="$(ours | head -n1)"; [ -n "$hack" ]; }
    e2e_until 60 started_hack
    if [ -z "$hack" ]; then
        fail "the daemon started no program of ours"
        tail -20 "$WORK/daemon.log"
    else
        daemon_window="$(tr '\0' '\n' <"/proc/$hack/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')"
        note "started as: $(tr '\0' ' ' <"/proc/$hack/cmdline")with XSCREENSAVER_WINDOW=$daemon_window"
        [ -n "$daemon_window" ] || fail "the daemon named no window"
        if wait_picture 60 root "$OUT/daemon_active.png" && wait_animating 10 -root; then
            note "screenshot of the blanked screen: $OUT/daemon_active.png (mean $(mean_of "$OUT/daemon_active.png"))"
            if [ -n "$daemon_window" ]; then
                xwd -silent -id "$((daemon_window))" | convert xwd:- "$WORK/daemon_window.png" 2>/dev/null
                not_black "$WORK/daemon_window.png" || fail "the window the daemon named shows nothing"
            fi
            [ "$(xdotool search --class '^Korvello' 2>/dev/null | wc -l)" -eq 0 ] ||
                fail "the embedded run made a window of its own"
        else
            fail "the blanked screen shows no moving scene (screenshot $OUT/daemon_active.png)"
        fi
        none_of_ours() { [ -z "$(ours)" ]; }
        if ! e2e_xscreensaver_unblank 10 as_user; then
            fail "the daemon did not unblank after -deactivate"
            tail -n 25 "$WORK/daemon.log"
        else
            unblanked=$(e2e_now_ms)
            if e2e_until 10 none_of_ours; then
                note "the program was gone $(( $(e2e_now_ms) - unblanked )) ms after the daemon unblanked"
            else
                fail "a process of ours is still there 10 s after the daemon unblanked"
                for pid in $(ours); do e2e_explain_pid "$pid"; done
                tail -n 25 "$WORK/daemon.log"
            fi
        fi
    fi
    as_user xscreensaver-command -exit >/dev/null 2>&1
    e2e_wait_exit "$DAEMON_PID" 300 || fail "the daemon did not exit"
fi
grep -i 'zenthor3d:' "$WORK/daemon.log" && fail "the program wrote to the daemon's log"

echo "== two monitors: two embedded copies in two windows"
# Helper windows as a daemon makes them, one per monitor. The logo is drawn in the
# shell's one child, which covers it: draw there.
helper_window() {  # name geometry; sets HELPER
    HELPER=""
    xlogo -name "$1" -geometry "$2" -bg white -fg black >/dev/null 2>&1 &
    STARTED+=("$!")
    local id child
    id="$(e2e_wait_window 50 "$!" --classname "^$1\$")" || return 1
    child="$(xwininfo -children -id "$id" | awk '/^ +0x/ {print $1; exit}')"
    [ -n "$child" ] && id=$((child))
    HELPER="$id"
}
helper_window zhelpera 320x240+10+10; A="$HELPER"; A_SHELL="$(xdotool search --classname '^zhelpera$' | head -n1)"
helper_window zhelperb 480x360+520+380; B="$HELPER"
if [ -z "$A" ] || [ -z "$B" ]; then
    fail "no helper windows"
else
    export HOME="$USER_HOME" XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$USER_HOME/.config"
    [ "$(id -u)" = 0 ] && { HOME="$WORK/roothome"; XDG_RUNTIME_DIR="$WORK/rootrun"; XDG_CONFIG_HOME="$WORK/roothome/.config"; mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"; }
    SETTINGS="$XDG_CONFIG_HOME/Korvello Software/Zenthor 3D Screensaver/settings.ini"
    mkdir -p "$(dirname "$SETTINGS")"
    printf '[Software\\Korvello Software\\Zenthor 3D Screensaver]\nCameraTime=50\nSounds=0\n' >"$SETTINGS"
    "$PROG" -window-id "$A" >"$WORK/a.log" 2>&1 &
    PA=$!; STARTED+=("$PA")
    "$PROG" -window-id "$(printf '0x%x' "$B")" --camera-speed 100 >"$WORK/b.log" 2>&1 &
    PB=$!; STARTED+=("$PB")
    wait_picture 60 "$A" "$WORK/a.png" && wait_animating 10 -id "$A" || fail "the first embedded copy does not draw"
    wait_picture 60 "$B" "$WORK/b.png" && wait_animating 10 -id "$B" || fail "the second embedded copy does not draw"
    kill -0 "$PA" 2>/dev/null || fail "the first copy ended"
    kill -0 "$PB" 2>/dev/null || fail "the second copy ended (refused by the single-instance marker?)"
    import -window root "$OUT/daemon_two_copies.png"
    note "screenshot of both copies: $OUT/daemon_two_copies.png"

    echo "-- the window grows"
    # The frame reaches the top right corner of the grown window only when the
    # drawing follows the new size; otherwise that corner keeps the clear
    # colour, black. The night sky there may be dark, so the check asks for
    # any drawn light in the corner, not for a bright one.
    xdotool windowsize "$A_SHELL" 480 360
    sleep 0.5
    wait_animating 10 -id "$A" >/dev/null
    xwd -silent -id "$A" | convert xwd:- "$OUT/daemon_grown.png"
    read -r w h <<<"$(identify -format '%w %h' "$OUT/daemon_grown.png")"
    [ "$w" = 480 ] && [ "$h" = 360 ] || fail "the helper window is ${w}x${h}, not 480x360"
    corner="$(convert "$OUT/daemon_grown.png" -crop 160x120+320+0 -colorspace Gray -format '%[fx:maxima]' info:)"
    awk -v m="$corner" 'BEGIN { exit !(m > 0.03) }' || fail "the grown part of the window stays black ($corner): $OUT/daemon_grown.png"

    echo "-- a full-screen run beside them"
    xdotool mousemove 500 400
    "$PROG" /s >"$WORK/s.log" 2>&1 &
    PS=$!; STARTED+=("$PS")
    if e2e_wait_window 600 "$PS" --class '^Korvello OpenGL Window$' >/dev/null; then
        wait_animating 30 -root || fail "the full-screen run does not draw"
        xdotool key a
        e2e_wait_exit "$PS" 300 || fail "the full-screen run did not end on a key"
    else
        fail "a full-screen run refused to start beside embedded ones"
    fi
    e2e_stop_pid "$PS"

    echo "-- a dialog change survives an embedded run's end"
    "$PROG" /c >"$WORK/c.log" 2>&1 &
    PC=$!; STARTED+=("$PC")
    dialog="$(e2e_wait_window 600 "$PC" --name '^Zenthor 3D: Settings$')"
    if [ -z "$dialog" ]; then
        fail "no settings dialog"
    else
        sleep 0.5
        # Load Defaults sets the camera speed back to 100, OK stores it.
        xdotool windowfocus --sync "$dialog" key alt+l
        sleep 0.3
        xdotool key alt+o
        e2e_wait_exit "$PC" 300 || fail "the dialog did not close"
        grep -q '^CameraTime=100$' "$SETTINGS" || fail "the dialog did not store its change: $(cat "$SETTINGS")"
    fi
    e2e_stop_pid "$PC"
    for p in "$PA" "$PB"; do
        kill -TERM "$p"
        e2e_wait_exit "$p" 300 || fail "an embedded copy still runs 30 s after SIGTERM"
        [ "${WAITED_STATUS:-1}" = 0 ] || fail "an embedded copy ended with status $WAITED_STATUS after SIGTERM"
    done
    grep -q '^CameraTime=100$' "$SETTINGS" || fail "an embedded run wrote its settings back: $(cat "$SETTINGS")"
    for log in a b; do
        [ ! -s "$WORK/$log.log" ] || fail "embedded copy $log wrote to stderr: $(head -3 "$WORK/$log.log")"
    done
fi

echo "== quiet without a sound device"
# ALSA with no device at all (an empty configuration): sound asked for gives one
# line of ours, none of the libraries' own; not asked for, nothing at all.
: >"$WORK/empty-alsa.conf"
xlogo -name zhelperq -geometry 200x150+600+10 >/dev/null 2>&1 &
STARTED+=("$!")
Q="$(e2e_wait_window 50 "$!" --classname '^zhelperq$')"
# args | lines expected on stderr
QUIET_CASES=("--sounds|zenthor3d: no sound device; running without sound" "|")
for entry in "${QUIET_CASES[@]}"; do
    IFS='|' read -r args expect <<<"$entry"
    # shellcheck disable=SC2086
    ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH="$WORK/empty-alsa.conf" "$PROG" -window-id "$Q" $args 2>"$WORK/quiet.err" &
    PQ=$!; STARTED+=("$PQ")
    wait_picture 60 "$Q" "$WORK/q.png" || fail "${args:-no sound option}: the run does not draw"
    kill -TERM "$PQ"
    e2e_wait_exit "$PQ" 300 || fail "${args:-no sound option}: did not end on SIGTERM"
    [ "$(cat "$WORK/quiet.err")" = "$expect" ] ||
        fail "${args:-no sound option}: stderr was \"$(head -5 "$WORK/quiet.err")\", not \"$expect\""
done

echo "== a bad option value"
"$PROG" -root --camera-speed 5 >"$WORK/bad.out" 2>"$WORK/bad.err"
status=$?
[ "$status" = 1 ] || fail "a bad option value ended with status $status"
[ "$(wc -l <"$WORK/bad.err")" -eq 1 ] && grep -q '^zenthor3d: --camera-speed' "$WORK/bad.err" ||
    fail "a bad option value wrote: $(cat "$WORK/bad.err")"

echo "== a failed embedded run reports in one line"
# A window that is gone by the time the program looks: no dialog, one line, status 1.
"$PROG" -window-id 0x7ffffff >"$WORK/gone.out" 2>"$WORK/gone.err" &
PG=$!; STARTED+=("$PG")
if e2e_wait_exit "$PG" 300; then
    [ "$WAITED_STATUS" = 1 ] || fail "a failed embedded run ended with status $WAITED_STATUS"
    [ "$(wc -l <"$WORK/gone.err")" -eq 1 ] || fail "a failed embedded run wrote $(wc -l <"$WORK/gone.err") lines: $(cat "$WORK/gone.err")"
    grep -q '^zenthor3d: .*"Could not create main window"$' "$WORK/gone.err" || fail "the report line is: $(cat "$WORK/gone.err")"
    note "report: $(cat "$WORK/gone.err")"
else
    fail "a failed embedded run did not end (a report box waiting?)"
fi
[ -z "$(xdotool search --name '^Zenthor 3D:$' 2>/dev/null)" ] || fail "a failed embedded run showed a box"

if [ $FAILS -ne 0 ]; then
    echo "--- daemon log"
    tail -30 "$WORK/daemon.log"
    echo "$FAILS failure(s)"
    exit 1
fi
echo "all daemon checks passed"
exit 0
