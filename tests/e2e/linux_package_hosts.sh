#!/usr/bin/env bash
# The Debian package installed for real and tried in the two hosts a Debian user
# has: dpkg installs it; XScreenSaver's daemon runs as an ordinary user whose
# ~/.xscreensaver lists the program, and its settings program (on Xvfb) selects
# Zenthor 3D, runs the installed program in its preview pane and opens its Settings
# panel; MATE's screen saver, in a session bus of that user with mode 'single' and
# our theme, shows the scene when activated and ends the program when deactivated;
# then dpkg removes the package and nothing of ours is left under /usr.
# It changes /usr, so it runs as root only (otherwise it says so and is skipped),
# and holds a machine-wide lock from before the install until after the removal,
# because other work trees may run it at the same time. Whatever way it ends, an
# installed package is removed again.
# Usage: linux_package_hosts.sh <zenthor3d_VERSION_amd64.deb> [folder for screenshots]
set -u
SKIP=77
LOCK=/run/lock/zenthor3d-package-test.lock
# Written before the install and removed after the removal: a package found
# installed next to it was left by a run that was killed, and is ours to remove.
MARK=/run/lock/zenthor3d-package-test.installed
PROGRAM=/usr/libexec/xscreensaver/zenthor3d
LOCK_WAIT=900

if [ "$(id -u)" != 0 ]; then
    echo "SKIP: installs a package under /usr, which needs root: run as root to try the hosts"
    exit $SKIP
fi

# The lock is held by flock(1) around a second run of this script; -o keeps the
# lock's descriptor out of the script, so no process it starts can hold it longer.
if [ "${ZENTHOR_PACKAGE_LOCKED:-}" != 1 ]; then
    [ -d "$(dirname "$LOCK")" ] || { echo "FAIL: no $(dirname "$LOCK") for the lock"; exit 1; }
    ZENTHOR_PACKAGE_LOCKED=1 flock -o -w "$LOCK_WAIT" -E 75 "$LOCK" bash "$0" "$@"
    status=$?
    [ $status -eq 75 ] && { echo "FAIL: another run held $LOCK for more than $LOCK_WAIT s"; exit 1; }
    exit $status
fi

DEB="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
WORK="$(mktemp -d /tmp/zenthor-package-hosts.XXXXXX)"
OUT="${2:-$WORK/shots}"
mkdir -p "$OUT"
INSTALLED=""   # set while the package is on the system by our doing

. "$(dirname "$0")/e2e_lib.sh"

# Whether process $1 runs the installed program.
runs_program() { [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$PROGRAM" ]; }
# Every process below $1, children before their parents' parents.
descendants() {
    local child
    for child in $(pgrep -P "$1" 2>/dev/null); do
        descendants "$child"
        echo "$child"
    done
}
# The installed program's processes below process $1.
programs_under() {
    local pid
    for pid in $(descendants "$1"); do
        runs_program "$pid" && echo "$pid"
    done
}
# True when none of the processes $@ runs the installed program any more, wherever
# it went: a hack its daemon's helper left behind belongs to init, not the daemon.
none_left() {
    local pid
    for pid in "$@"; do runs_program "$pid" && return 1; done
    return 0
}
# After a host was asked to end the run at $1 (ms): the hacks $2... it ran must end
# within 10 s from now. Notes how long after $1 they were gone, or prints what they
# are doing and is false.
hacks_end() {
    local since="$1" pid
    shift
    if e2e_until 10 none_left "$@"; then
        note "our program was gone $(( $(e2e_now_ms) - since )) ms later"
        return 0
    fi
    for pid in "$@"; do e2e_explain_pid "$pid"; done
    return 1
}
# The last lines of a host's log ($2), under a heading that names it ($1).
log_ends() { echo "  $1 ends:"; tail -n 25 "$2" | sed 's/^/    /'; }
# Stops process $1 and everything it started.
stop_tree() {
    local pid
    for pid in $(descendants "$1"); do e2e_stop_pid "$pid" 30; done
    e2e_stop_pid "$1" 30
}

# dpkg does not wait for its lock: while apt or dpkg of another build holds it,
# the call is tried again, for up to ten minutes.
dpkg_run() {
    local end=$((SECONDS + 600))
    while :; do
        dpkg "$@" >"$WORK/dpkg.log" 2>&1 && return 0
        grep -qi 'lock' "$WORK/dpkg.log" && [ $SECONDS -lt $end ] || { tail -n 20 "$WORK/dpkg.log"; return 1; }
        sleep 2
    done
}
package_known() {  # dpkg knows the package in any state but not-installed
    local state
    state="$(dpkg-query -W -f='${db:Status-Status}' zenthor3d 2>/dev/null)"
    [ -n "$state" ] && [ "$state" != not-installed ]
}
remove_package() {
    dpkg_run --purge zenthor3d || fail "dpkg --purge zenthor3d failed"
    package_known && { fail "the package is still known to dpkg after --purge"; return 1; }
    rm -f "$MARK"
    INSTALLED=""
}
ours_under_usr() { find /usr \( -name '*zenthor*' -o -name '*Zenthor*' \) 2>/dev/null | sort; }

# Every process this script started, each with what it started in turn.
stop_started_trees() {
    local pid
    for pid in "${STARTED[@]}"; do stop_tree "$pid"; done
    STARTED=()
}

cleanup() {
    stop_started_trees
    if [ -n "$INSTALLED" ]; then
        echo "removing the package after an early end"
        remove_package
    fi
    e2e_cleanup 30
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

for tool in dpkg dpkg-deb setpriv useradd Xvfb xdotool xwininfo import convert xscreensaver \
            xscreensaver-command xscreensaver-settings mate-screensaver mate-screensaver-command \
            dbus-daemon gsettings; do
    command -v "$tool" >/dev/null 2>&1 || { fail "$tool is missing (scripts/deps.sh installs it)"; exit 1; }
done
[ -f "$DEB" ] || { fail "no package at $DEB"; exit 1; }

echo "== before: the machine as we found it"
if package_known; then
    if [ -f "$MARK" ]; then
        note "a package left by an interrupted run: removing it first"
        remove_package || exit 1
    else
        echo "SKIP: zenthor3d is installed here, not by this test: it is left alone"
        exit $SKIP
    fi
fi
BEFORE="$(ours_under_usr)"
# Files the package would put down that are there already (make install PREFIX=/usr):
# dpkg would take them over and remove them, so the test leaves this machine alone.
dpkg-deb -c "$DEB" | awk '$1 !~ /^d/ {print substr($6, 2)}' >"$WORK/files"
while read -r f; do
    if [ -e "$f" ] || [ -L "$f" ]; then
        echo "SKIP: $f exists already, not from the package: it is left alone"
        exit $SKIP
    fi
done <"$WORK/files"

echo "== dpkg -i"
: >"$MARK"
INSTALLED=1
dpkg_run -i "$DEB" || { fail "dpkg -i failed"; exit 1; }
[ "$(dpkg-query -W -f='${db:Status-Status}' zenthor3d)" = installed ] || { fail "the package is not fully installed"; exit 1; }
[ -x "$PROGRAM" ] || fail "$PROGRAM is not there"
[ "$(readlink -f /usr/bin/zenthor3d)" = "$PROGRAM" ] || fail "/usr/bin/zenthor3d does not lead to the program"

# An ordinary user of our own (the daemon will not start hacks as root), with its
# home and runtime folders in our work folder.
RUN_USER=zenthor-e2e
id "$RUN_USER" >/dev/null 2>&1 ||
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$RUN_USER" 2>/dev/null
id "$RUN_USER" >/dev/null 2>&1 || { fail "cannot make the test user $RUN_USER"; exit 1; }
chmod 755 "$WORK"
USER_HOME="$WORK/home"
mkdir -p "$USER_HOME" "$WORK/run"
chmod 700 "$WORK/run"
chown -R "$RUN_USER:" "$USER_HOME" "$WORK/run"

# Large enough that the settings program's panel fits beside its main window.
e2e_start_xvfb "$WORK" -ac -br -noreset -screen 0 1600x1000x24 || exit 1
USER_ENV=(env -i PATH=/usr/bin:/bin HOME="$USER_HOME" XDG_RUNTIME_DIR="$WORK/run" DISPLAY="$DISPLAY"
          XDG_CONFIG_HOME="$USER_HOME/.config" NO_AT_BRIDGE=1)
AS_USER=(setpriv --reuid="$(id -u "$RUN_USER")" --regid="$(id -g "$RUN_USER")" --clear-groups --)
as_user() { "${AS_USER[@]}" "${USER_ENV[@]}" "$@"; }
# The user's session bus, for both hosts (GSettings needs it, and the settings
# program would otherwise start one of its own that outlives it).
e2e_start_as_user dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$WORK/bus" </dev/null >"$WORK/bus.log" 2>&1
e2e_until 20 test -s "$WORK/bus" || { fail "the session bus did not start: $(cat "$WORK/bus.log")"; exit 1; }
USER_ENV+=(DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$WORK/bus")")

mean_of() { convert "$1" -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null; }
not_black() { awk -v m="$(mean_of "$1")" 'BEGIN { exit !(m > 0.02) }'; }
shows_picture() { import -window "$1" "$2" 2>/dev/null && not_black "$2"; }
# Waits up to $3 seconds until window $1 shows more than black, then until it
# moves, and saves it into $2 then.
wait_scene() {
    local where=(-root)
    [ "$1" = root ] || where=(-id "$(($1))")
    e2e_until "$3" shows_picture "$1" "$2" || return 1
    wait_animating 20 "${where[@]}" || return 1
    shows_picture "$1" "$2"
}

echo "== XScreenSaver: the daemon and its settings program"
e2e_xscreensaver_file "$USER_HOME/.xscreensaver" '"Zenthor 3D" zenthor3d --root'
chown "$RUN_USER:" "$USER_HOME/.xscreensaver"
e2e_start_as_user xscreensaver -no-splash -verbose >"$WORK/daemon.log" 2>&1
DAEMON_PID=$E2E_STARTED_PID
if ! e2e_until 30 as_user xscreensaver-command -time >/dev/null 2>&1; then
    fail "the daemon did not come up: $(tail -5 "$WORK/daemon.log")"
else
    e2e_start_as_user xscreensaver-settings >"$WORK/settings.log" 2>&1
    SETTINGS_PID=$E2E_STARTED_PID
    main_window() { xdotool search --onlyvisible --classname '^xscreensaver-settings$' 2>/dev/null | head -n1; }
    has_main_window() { [ -n "$(main_window)" ]; }
    preview_running() { [ -n "$(programs_under "$SETTINGS_PID")" ]; }
    if ! e2e_until 60 has_main_window; then
        fail "xscreensaver-settings shows no window: $(tail -5 "$WORK/settings.log")"
    elif ! e2e_until 60 preview_running; then
        import -window root "$OUT/settings_no_preview.png"
        fail "the preview pane runs no installed program of ours (screenshot $OUT/settings_no_preview.png)"
    else
        MAIN="$(main_window)"
        preview="$(programs_under "$SETTINGS_PID" | head -n1)"
        read -r -a args < <(tr '\0' ' ' <"/proc/$preview/cmdline")
        note "the preview pane runs: ${args[*]}"
        pane=""
        for i in "${!args[@]}"; do [ "${args[$i]}" = --window-id ] && pane="${args[$((i + 1))]:-}"; done
        [ "${args[0]}" = zenthor3d ] && [ "${args[1]:-}" = --root ] ||
            fail "the preview does not run the listed command: ${args[*]}"
        # The list shows our entry selected and its description from our settings file.
        [ "$(xdotool getwindowname "$MAIN")" = "XScreenSaver: Zenthor 3D Settings" ] ||
            fail "the settings program has \"$(xdotool getwindowname "$MAIN")\" selected"
        if [ -z "$pane" ]; then
            fail "the preview names no window"
        elif wait_scene "$pane" "$WORK/pane.png" 60; then
            import -window root "$OUT/settings_preview.png"
            note "screenshot of the settings program with the scene in its preview pane: $OUT/settings_preview.png"
        else
            import -window root "$OUT/settings_preview.png"
            fail "the preview pane shows no moving scene (screenshot $OUT/settings_preview.png)"
        fi

        echo "-- its Settings panel"
        panel_window() {
            xdotool search --onlyvisible --name '^XScreenSaver: Zenthor 3D Settings$' 2>/dev/null | grep -vx "$MAIN" | head -n1
        }
        has_panel() { [ -n "$(panel_window)" ]; }
        xdotool windowfocus --sync "$MAIN" key alt+s
        if e2e_until 20 has_panel; then
            PANEL="$(panel_window)"
            # No window manager places it: it opens beside the main window, off the
            # screen, so it is moved where one would show it.
            xdotool windowmove "$PANEL" 560 160
            sleep 1
            import -window root "$OUT/settings_panel.png"
            read -r w h <<<"$(xdotool getwindowgeometry "$PANEL" | awk '/Geometry/ {sub("x", " ", $2); print $2}')"
            [ "${w:-0}" -ge 200 ] && [ "${h:-0}" -ge 200 ] || fail "the Settings panel is only ${w:-?}x${h:-?}"
            note "screenshot of the Settings panel with our options: $OUT/settings_panel.png"
            xdotool windowfocus --sync "$PANEL" key Escape
        else
            import -window root "$OUT/settings_no_panel.png"
            fail "alt+s opened no Settings panel for Zenthor 3D (screenshot $OUT/settings_no_panel.png)"
        fi
    fi
    read -r -a previews < <(programs_under "$SETTINGS_PID" | tr '\n' ' ')
    asked=$(e2e_now_ms)
    e2e_stop_pid "$SETTINGS_PID" 50
    hacks_end "$asked" "${previews[@]}" || fail "the preview's program outlived the settings program by 10 s"
    stop_tree "$SETTINGS_PID"

    echo "-- the daemon runs the installed program by its name"
    as_user xscreensaver-command -activate >/dev/null 2>&1 || fail "xscreensaver-command -activate failed"
    daemon_running() { [ -n "$(programs_under "$DAEMON_PID")" ]; }
    if e2e_until 30 daemon_running; then
        if wait_scene root "$OUT/daemon.png" 60; then
            note "screenshot of the blanked screen: $OUT/daemon.png"
        else
            fail "the blanked screen shows nothing (screenshot $OUT/daemon.png)"
        fi
        read -r -a hacks < <(programs_under "$DAEMON_PID" | tr '\n' ' ')
        if ! e2e_xscreensaver_unblank 10 as_user; then
            fail "the daemon did not unblank after -deactivate"
            log_ends "the daemon's log" "$WORK/daemon.log"
        elif ! hacks_end "$(e2e_now_ms)" "${hacks[@]}"; then
            fail "our program still runs 10 s after the daemon unblanked"
            log_ends "the daemon's log" "$WORK/daemon.log"
        fi
    else
        fail "the daemon started no installed program of ours: $(tail -5 "$WORK/daemon.log")"
    fi
    as_user xscreensaver-command -exit >/dev/null 2>&1
    e2e_wait_exit "$DAEMON_PID" 100 || fail "the daemon did not exit"
fi
stop_tree "$DAEMON_PID"

echo "== MATE's screen saver"
as_user gsettings set org.mate.screensaver mode single &&
    as_user gsettings set org.mate.screensaver themes "['screensavers-zenthor3d']" &&
    as_user gsettings set org.mate.screensaver lock-enabled false ||
    fail "gsettings could not set MATE's screen saver"
themes="$(as_user gsettings get org.mate.screensaver themes 2>&1)"
[ "$themes" = "['screensavers-zenthor3d']" ] || fail "MATE's themes read back as $themes"
e2e_start_as_user mate-screensaver --no-daemon --debug >"$WORK/mate.log" 2>&1
MATE_PID=$E2E_STARTED_PID
if ! e2e_until 30 as_user mate-screensaver-command --query >/dev/null 2>&1; then
    fail "mate-screensaver did not come up: $(tail -5 "$WORK/mate.log")"
else
    as_user mate-screensaver-command --activate >/dev/null 2>&1 || fail "mate-screensaver-command --activate failed"
    mate_running() { [ -n "$(programs_under "$MATE_PID")" ]; }
    if e2e_until 30 mate_running; then
        hack="$(programs_under "$MATE_PID" | head -n1)"
        window="$(tr '\0' '\n' <"/proc/$hack/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')"
        note "started as: $(tr '\0' ' ' <"/proc/$hack/cmdline")with XSCREENSAVER_WINDOW=$window"
        if [ -z "$window" ]; then
            fail "MATE named no window"
        elif wait_scene "$window" "$OUT/mate.png" 60; then
            note "screenshot of MATE's window: $OUT/mate.png"
        else
            fail "MATE's window shows no moving scene (screenshot $OUT/mate.png)"
        fi
        read -r -a hacks < <(programs_under "$MATE_PID" | tr '\n' ' ')
        asked=$(e2e_now_ms)
        as_user mate-screensaver-command --deactivate >/dev/null 2>&1 || fail "mate-screensaver-command --deactivate failed"
        if ! hacks_end "$asked" "${hacks[@]}"; then
            fail "our program still runs 10 s after --deactivate"
            log_ends "MATE's log" "$WORK/mate.log"
        fi
    else
        fail "MATE started no installed program of ours"
    fi
    grep -q 'Could not find information for theme' "$WORK/mate.log" && fail "MATE did not find our theme"
fi
stop_tree "$MATE_PID"

echo "== dpkg --purge: nothing of ours left under /usr"
stop_started_trees
remove_package
AFTER="$(ours_under_usr)"
[ "$AFTER" = "$BEFORE" ] || fail "left under /usr: $(comm -13 <(echo "$BEFORE") <(echo "$AFTER") | tr '\n' ' ')"
while read -r f; do
    [ -e "$f" ] || [ -L "$f" ] && fail "$f is still there"
done <"$WORK/files"

if [ $FAILS -ne 0 ]; then echo "$FAILS failure(s)"; exit 1; fi
echo "all package host checks passed"
exit 0
