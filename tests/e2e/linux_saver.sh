#!/usr/bin/env bash
# The real Linux program under its own Xvfb (no window manager), driven with xdotool:
# which input ends a saver run, the single-instance refusal, a display mode the
# screen cannot take, the picture on screen, and the embedding conventions.
# Usage: linux_saver.sh <zenthor3d> [folder for screenshots] [X probe helper] [preview bitmap]
set -u
PROG="$1"
OUT="${2:-}"
PROBE="${3:-}"
PICTURE="${4:-}"   # the 200x150 preview bitmap the build made
WORK="$(mktemp -d /tmp/zenthor-linux-saver.XXXXXX)"
[ -n "$OUT" ] || OUT="$WORK/shots"
mkdir -p "$OUT"

. "$(dirname "$0")/e2e_lib.sh"
# Waits up to $2 seconds for process $1 to end. True when it ended.
wait_exit() { e2e_wait_exit "$1" $(( $2 * 10 )); }
stop_pid() { e2e_stop_pid "$1" 50; }

trap 'e2e_cleanup 50' EXIT

# -noreset keeps the pointer where we put it when the last client goes.
e2e_start_xvfb "$WORK" -br -noreset || exit 1
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run"
export ALSOFT_DRIVERS=null
unset XSCREENSAVER_WINDOW
mkdir -p "$HOME" "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
SETTINGS_DIR="$XDG_CONFIG_HOME/Korvello Software/Zenthor 3D Screensaver"
ROOT_GEOMETRY="$(xwininfo -root | awk '/-geometry/ {print $2}')"
# Sizes the screen can switch to besides its own; without the helper only the
# refused modes are tried, and the cursor is not looked at.
if [ -n "$PROBE" ]; then "$PROBE" add-modes 800x600 640x480 || fail "could not add display modes"; fi
cursor_state() { if [ -n "$PROBE" ]; then "$PROBE" cursor; else echo unknown; fi; }
root_geometry() { xwininfo -root | awk '/-geometry/ {print $2}'; }

saver_windows() { xdotool search --class '^Korvello OpenGL Window$' 2>/dev/null | wc -l; }

# Waits until a saver window exists (up to $1 seconds).
has_saver_window() { [ "$(saver_windows)" -gt 0 ]; }
wait_saver_window() { e2e_until "$1" has_saver_window; }

# The desktop after a run: no window of ours left, the screen in its own mode.
check_desktop_restored() {
    local what=$1
    local left
    left="$(xwininfo -root -tree | grep -c 'Korvello')"
    [ "$left" -eq 0 ] || fail "$what: $left window(s) of the saver left behind"
    [ "$(xwininfo -root | awk '/-geometry/ {print $2}')" = "$ROOT_GEOMETRY" ] ||
        fail "$what: the screen did not keep its mode"
    [ "$(cursor_state)" != hidden ] || fail "$what: the cursor stayed hidden"
}

write_settings() {  # Desktop Width Height Depth, written as a person would
    mkdir -p "$SETTINGS_DIR"
    {
        echo '[Software\Korvello Software\Zenthor 3D Screensaver]'
        echo "Desktop=$1"
        echo "Width=$2"
        echo "Height=$3"
        echo "Depth=$4"
        echo "Sounds=0"
    } >"$SETTINGS_DIR/settings.ini"
}

SAVER_PID=""
start_saver() {
    "$PROG" "$@" >>"$WORK/program.log" 2>&1 &
    SAVER_PID=$!
    STARTED+=("$SAVER_PID")
}

# Takes the running saver's display away with the command given ("$@": its window
# goes, or the whole server) and waits up to 30 s for the saver to end. True when it
# ended; ENDED_MS is then the time from the loss to its end. LOSS_LINES counts the
# lines the program wrote to stderr meanwhile.
lose_display() {
    local lines_before lost ended=0
    lines_before="$(wc -l <"$WORK/program.log")"
    lost=$(e2e_now_ms)
    "$@"
    wait_exit "$SAVER_PID" 30 || ended=1
    ENDED_MS=$(( $(e2e_now_ms) - lost ))
    LOSS_LINES=$(( $(wc -l <"$WORK/program.log") - lines_before ))
    return $ended
}
# At most one line may reach stderr after the loss: $1 starts the failure's text,
# $2 names what went.
check_quiet_loss() {
    [ "$LOSS_LINES" -le 1 ] ||
        fail "$1$LOSS_LINES lines on stderr after $2 went: $(tail -n "$LOSS_LINES" "$WORK/program.log" | head -3)"
}

# Starts "/s" with the pointer at (500, 400) and waits for the running frame loop.
start_running_saver() {
    xdotool mousemove 500 400
    start_saver /s
    if ! wait_saver_window 60; then fail "$1: no saver window appeared"; return 1; fi
    if ! wait_animating 60 -root; then fail "$1: the saver never animated"; return 1; fi
    return 0
}

echo "== input: what ends a run"
# name | xdotool commands, ';' between them | runs or ends
INPUT_CASES=(
    "move 30 right and 30 down|mousemove 530 430|runs"
    "move 31 right|mousemove 531 400|ends"
    "move 31 up|mousemove 500 369|ends"
    "slow drift past 30|mousemove 510 400;mousemove 520 400;mousemove 530 400;mousemove 531 400|ends"
    "Alt alone|key alt|runs"
    "Alt with a letter|key alt+x|runs"
    "letter key|key a|ends"
    "Shift alone|key shift|ends"
    "left click|click 1|ends"
    "right click|click 3|ends"
    "wheel|click 4;click 5|runs"
    "focus taken away|windowfocus ROOT|ends"
)
ROOT_ID="$(xwininfo -root | awk '/Window id:/ {print $4}')"
for entry in "${INPUT_CASES[@]}"; do
    IFS='|' read -r name commands expect <<<"$entry"
    echo "-- $name (expect: $expect)"
    start_running_saver "$name" || { stop_pid "$SAVER_PID"; continue; }
    IFS=';' read -r -a steps <<<"$commands"
    for step in "${steps[@]}"; do
        # shellcheck disable=SC2086
        xdotool ${step//ROOT/$ROOT_ID}
        sleep 0.2
    done
    if [ "$expect" = ends ]; then
        if wait_exit "$SAVER_PID" 30; then
            check_desktop_restored "$name"
        else
            fail "$name: the saver kept running"
        fi
    else
        # Frames drawn after the input mean the input was taken and judged.
        wait_animating 10 -root >/dev/null
        sleep 0.5
        if kill -0 "$SAVER_PID" 2>/dev/null; then
            xdotool key a
            wait_exit "$SAVER_PID" 30 || fail "$name: a key did not end the run afterwards"
            check_desktop_restored "$name"
        else
            fail "$name: the saver ended"
        fi
    fi
    stop_pid "$SAVER_PID"
done

echo "== picture and single instance"
if start_running_saver "picture"; then
    # On a busy machine the loading text may stay a while after the first changes:
    # look again until the scene shows, for up to a minute.
    shown_by=$((SECONDS + 60))
    while :; do
        import -window root "$OUT/linux_saver_running.png"
        mean="$(convert "$OUT/linux_saver_running.png" -colorspace Gray -format '%[fx:mean]' info:)"
        awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }' || [ $SECONDS -ge $shown_by ] && break
        sleep 0.5
    done
    note "mean brightness of the running saver: $mean (screenshot: $OUT/linux_saver_running.png)"
    awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }' || fail "the running saver's screen is black"
    [ "$(cursor_state)" != visible ] || fail "the cursor shows over the running saver"
    # The window is the whole (single-monitor) screen.
    geometry="$(xwininfo -id "$(xdotool search --class '^Korvello OpenGL Window$' | head -1)" |
        awk '/-geometry/ {print $2}')"
    [ "$geometry" = "$ROOT_GEOMETRY" ] || fail "the saver window is $geometry, not the screen ($ROOT_GEOMETRY)"

    second_start=$SECONDS
    "$PROG" /s >>"$WORK/program.log" 2>&1 &
    second=$!
    STARTED+=("$second")
    if wait_exit "$second" 30; then
        note "second /s ended after $((SECONDS - second_start)) s"
    else
        fail "a second /s did not end at once"
    fi
    [ "$(saver_windows)" -eq 1 ] || fail "a second saver window appeared"
    kill -0 "$SAVER_PID" 2>/dev/null || fail "the first saver ended when the second started"

    # A termination request ends the loop; the teardown still puts everything back.
    kill -TERM "$SAVER_PID"
    wait_exit "$SAVER_PID" 30 || fail "SIGTERM did not end the saver"
    check_desktop_restored "SIGTERM"
fi
stop_pid "$SAVER_PID"

echo "== suspend"
# A private bus stands in for the system bus; the probe plays the login manager.
if [ -n "$PROBE" ] && command -v dbus-daemon >/dev/null; then
    dbus-daemon --session --nofork --address="unix:path=$WORK/system_bus" --print-pid=1 >"$WORK/bus.pid" 2>/dev/null &
    STARTED+=("$!")
    e2e_until 30 test -S "$WORK/system_bus"
    # name | what the login manager announces | runs or ends
    SUSPEND_CASES=("resume notice|wake|runs" "suspend notice|sleep|ends")
    for entry in "${SUSPEND_CASES[@]}"; do
        IFS='|' read -r name notice expect <<<"$entry"
        echo "-- $name (expect: $expect)"
        export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$WORK/system_bus"
        start_running_saver "$name" || { stop_pid "$SAVER_PID"; unset DBUS_SYSTEM_BUS_ADDRESS; continue; }
        DBUS_SYSTEM_BUS_ADDRESS="unix:path=$WORK/system_bus" "$PROBE" "$notice" || fail "$name: could not announce"
        if [ "$expect" = ends ]; then
            wait_exit "$SAVER_PID" 30 || fail "$name: the saver kept running"
        else
            wait_animating 10 -root >/dev/null
            sleep 0.5
            kill -0 "$SAVER_PID" 2>/dev/null || fail "$name: the saver ended"
        fi
        stop_pid "$SAVER_PID"
        check_desktop_restored "$name"
        unset DBUS_SYSTEM_BUS_ADDRESS
    done
fi

echo "== display modes"
# name | Width Height Depth | refused, or how the switched run is ended
MODE_CASES=(
    "16 bits on a 24-bit screen|640 480 16|refused"
    "a size the screen does not offer|777 555 32|refused"
    "800x600 at 32 bits per pixel|800 600 32|key"
    "640x480 at depth 24, ended by SIGTERM|640 480 24|sigterm"
)
for entry in "${MODE_CASES[@]}"; do
    IFS='|' read -r name mode outcome <<<"$entry"
    read -r w h d <<<"$mode"
    if [ "$outcome" != refused ] && [ -z "$PROBE" ]; then continue; fi
    echo "-- $name"
    write_settings 0 "$w" "$h" "$d"
    xdotool mousemove 300 300
    start_saver /s
    if [ "$outcome" = refused ]; then
        box="$(e2e_wait_window 600 "$SAVER_PID" --name '^Zenthor 3D:$')"
        if [ -z "$box" ]; then
            fail "$name: no \"Zenthor 3D:\" box"
        else
            import -window root "$OUT/linux_saver_mode_${w}x${h}x${d}.png"
            [ "$(saver_windows)" -eq 0 ] || fail "$name: a saver window is up behind the box"
            check_desktop_restored "$name"
        fi
    elif wait_saver_window 60 && wait_animating 60 -root; then
        [ "$(root_geometry)" = "${w}x${h}+0+0" ] || fail "$name: the screen is $(root_geometry) during the run"
        window="$(xdotool search --class '^Korvello OpenGL Window$' | head -1)"
        [ "$(xwininfo -id "$window" | awk '/-geometry/ {print $2}')" = "${w}x${h}+0+0" ] ||
            fail "$name: the saver window does not fill the switched screen"
        import -window root "$OUT/linux_saver_mode_${w}x${h}x${d}.png"
        if [ "$outcome" = key ]; then xdotool key a; else kill -TERM "$SAVER_PID"; fi
        if wait_exit "$SAVER_PID" 30; then
            check_desktop_restored "$name"
        else
            fail "$name: the run did not end"
        fi
    else
        fail "$name: the switched run never drew"
    fi
    stop_pid "$SAVER_PID"
    # A refused run must not have switched anything either; put it back for the next case.
    [ "$(root_geometry)" = "$ROOT_GEOMETRY" ] || fail "$name: the screen stayed at $(root_geometry)"
done
rm -f "$SETTINGS_DIR/settings.ini"

echo "== the screen comes back first, whatever the sound output does"
# With sounds on (the defaults) and an ALSA output that takes samples as fast as
# they are mixed (the null PCM), or one that stops taking them (a file plugin
# writing into a pipe whose reader is stopped), the input that ends the run must
# give the screen back at once: the probe sends it and measures the time until no
# window of ours is mapped. The times are noted; only a clearly broken run fails.
if [ -n "$PROBE" ]; then
    SOUND_CASES=(
        "ALSA null PCM|null|key" "ALSA null PCM|null|click" "ALSA null PCM|null|move"
        "ALSA null PCM|null|key" "ALSA null PCM|null|click"
        "a sound server that stops answering|stall|key" "a sound server that stops answering|stall|move"
    )
    export ALSOFT_DRIVERS=alsa
    for entry in "${SOUND_CASES[@]}"; do
        IFS='|' read -r name output input <<<"$entry"
        reader=""
        if [ "$output" = null ]; then
            printf 'pcm.!default {\n  type null\n}\n' >"$HOME/.asoundrc"
        else
            rm -f "$WORK/sound_pipe" && mkfifo "$WORK/sound_pipe"
            cat "$WORK/sound_pipe" >/dev/null &
            reader=$!
            STARTED+=("$reader")
            printf 'pcm.!default {\n  type plug\n  slave.pcm "stall"\n}\npcm.stall {\n  type file\n  slave.pcm "null"\n  file "%s"\n  format "raw"\n}\n' \
                "$WORK/sound_pipe" >"$HOME/.asoundrc"
        fi
        start_running_saver "$name" || { stop_pid "$SAVER_PID"; stop_pid "$reader"; continue; }
        if [ -n "$reader" ]; then
            # Sound flows, then the server stops: the pipe fills and every write blocks.
            sleep 1
            kill -STOP "$reader"
            sleep 1
        fi
        back="$("$PROBE" give-back "$input")"
        if [ "$back" = never ] || [ -z "$back" ]; then
            fail "$name, $input: the screen was not given back"
        elif [ "$back" -gt 2000 ]; then
            fail "$name, $input: the screen came back only after $back ms"
        else
            note "$name, $input: the screen came back after $back ms"
        fi
        if wait_exit "$SAVER_PID" 30; then
            [ "$WAITED_STATUS" = 0 ] || fail "$name, $input: exit status $WAITED_STATUS"
            check_desktop_restored "$name, $input"
        else
            fail "$name, $input: the process did not end"
        fi
        stop_pid "$SAVER_PID"
        if [ -n "$reader" ]; then kill -CONT "$reader" 2>/dev/null; stop_pid "$reader"; fi
    done
    rm -f "$HOME/.asoundrc"
    export ALSOFT_DRIVERS=null
fi

echo "== embedding conventions"
# -root: drawn on the root window, no window of our own, input is not ours to judge.
echo "-- -root"
xdotool mousemove 500 400
start_saver -root
if wait_animating 60 -root; then
    [ "$(saver_windows)" -eq 0 ] || fail "-root made a window of its own"
    xdotool mousemove 700 700 key a click 1
    sleep 1
    kill -0 "$SAVER_PID" 2>/dev/null || fail "-root: input ended the run"
    import -window root "$OUT/linux_saver_root.png"
    mean="$(convert "$OUT/linux_saver_root.png" -colorspace Gray -format '%[fx:mean]' info:)"
    awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }' || fail "-root: the root window stayed black"
    kill -TERM "$SAVER_PID"
    if wait_exit "$SAVER_PID" 30; then
        mean="$(import -window root png:- | convert png:- -colorspace Gray -format '%[fx:mean]' info:)"
        awk -v m="$mean" 'BEGIN { exit !(m < 0.01) }' || fail "-root: the last frame stayed on the desktop"
    else
        fail "-root: SIGTERM did not end it"
    fi
else
    fail "-root: nothing was drawn on the root window"
fi
stop_pid "$SAVER_PID"

# Another program's window: drawn into until that window goes away.
# name | how the window is given
EMBED_CASES=("-window-id|arg" "XSCREENSAVER_WINDOW|env")
for entry in "${EMBED_CASES[@]}"; do
    IFS='|' read -r name how <<<"$entry"
    echo "-- $name"
    xlogo -geometry 320x240+40+40 -bg white -fg black >/dev/null 2>&1 &
    host=$!
    STARTED+=("$host")
    id="$(e2e_wait_window 300 "" --class '^XLogo$')"
    if [ -z "$id" ]; then fail "$name: no host window"; stop_pid "$host"; continue; fi
    # The logo is drawn in the shell's one child, which covers it: draw there, as a
    # daemon's window has nothing on top of it either.
    child="$(xwininfo -children -id "$id" | awk '/^ +0x/ {print $1; exit}')"
    [ -n "$child" ] && id=$((child))
    before="$(frame_sum -id "$id")"
    if [ "$how" = arg ]; then
        start_saver -window-id "$(printf '0x%x' "$id")"
    else
        XSCREENSAVER_WINDOW="$id" start_saver
    fi
    if wait_animating 60 -id "$id"; then
        [ "$(frame_sum -id "$id")" != "$before" ] || fail "$name: the host window shows its own picture"
        import -window root "$OUT/linux_saver_embedded_$how.png"
        [ "$(saver_windows)" -eq 0 ] || fail "$name: made a window of its own"
        xdotool mousemove 100 100 key a
        sleep 0.5
        kill -0 "$SAVER_PID" 2>/dev/null || fail "$name: input ended the run"
        # The embedding program ends us by taking its window away: the time from
        # then to our end is noted, and at most one line may reach stderr.
        if lose_display kill -KILL "$host"; then
            note "$name: ended $ENDED_MS ms after its window was destroyed"
            [ "$WAITED_STATUS" = 0 ] || fail "$name: exit status $WAITED_STATUS after its window was destroyed"
        else
            fail "$name: kept running after its window was destroyed"
        fi
        check_quiet_loss "$name: " "its window"
    else
        fail "$name: nothing was drawn into the host window"
    fi
    stop_pid "$SAVER_PID"
    stop_pid "$host"
done

echo "== preview"
# The picture window lives inside the given window and goes with it.
start_host() {
    xlogo -geometry 152x112+40+40 -bg white -fg black >/dev/null 2>&1 &
    HOST_PID=$!
    STARTED+=("$HOST_PID")
    HOST_ID="$(e2e_wait_window 300 "" --class '^XLogo$')"
}
start_host
if [ -n "$HOST_ID" ]; then
    start_saver /p "$HOST_ID"
    picture_child() { xwininfo -children -id "$HOST_ID" | grep -q '"Splash Window"'; }
    e2e_until 30 picture_child
    sleep 0.5
    if kill -0 "$SAVER_PID" 2>/dev/null; then
        picture_child || fail "preview: no picture window in the parent"
        # The picture fills the parent, scaled from 200x150 to its 152x112.
        import -window "$HOST_ID" "$OUT/linux_preview.png"
        if [ -n "$PICTURE" ]; then
            convert "$PICTURE" -resize '152x112!' "$WORK/preview_ref.png"
            rmse="$(compare -metric RMSE "$WORK/preview_ref.png" "$OUT/linux_preview.png" null: 2>&1 | sed 's/.*(\(.*\)).*/\1/')"
            note "preview against the scaled bitmap: RMSE $rmse (screenshot: $OUT/linux_preview.png)"
            awk -v r="$rmse" 'BEGIN { exit !(r < 0.03) }' || fail "preview: the window does not show the scaled picture ($rmse)"
        fi
        stop_pid "$HOST_PID"
        wait_exit "$SAVER_PID" 30 || fail "preview: kept running after its parent was destroyed"
    else
        fail "preview: ended while its parent exists"
    fi
else
    fail "preview: no host window"
fi
stop_pid "$SAVER_PID"
stop_pid "$HOST_PID"
# A handle that names no window leaves nothing that could ever end the loop: end at once.
start_saver /p 12345
wait_exit "$SAVER_PID" 30 || fail "preview of a window that does not exist did not end"
stop_pid "$SAVER_PID"

echo "== settings dialog"
# name | what closes it | whether the settings are saved
DIALOG_CASES=("Escape|key Escape|no" "OK button|click OK|yes")
for entry in "${DIALOG_CASES[@]}"; do
    IFS='|' read -r name how saved <<<"$entry"
    echo "-- $name"
    rm -f "$SETTINGS_DIR/settings.ini"
    start_saver /c
    dialog="$(e2e_wait_window 600 "" --name '^Zenthor 3D: Settings$')"
    if [ -z "$dialog" ]; then fail "$name: no settings dialog"; stop_pid "$SAVER_PID"; continue; fi
    sleep 0.5
    if [ "$how" = "key Escape" ] && [ -n "$PICTURE" ]; then
        # The picture at its own size somewhere in the dialog: a patch of it is found
        # first, then the whole picture at the place the patch says.
        import -window "$dialog" "$OUT/linux_dialog.png"
        convert "$PICTURE" -crop 16x16+92+67 +repage "$WORK/patch.png"
        at="$(compare -metric RMSE -subimage-search "$OUT/linux_dialog.png" "$WORK/patch.png" null: 2>&1 | sed -n 's/.*@ \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
        read -r px py <<<"$at"
        if [ -n "$px" ] && [ "$px" -ge 92 ] && [ "$py" -ge 67 ]; then
            convert "$OUT/linux_dialog.png" -crop "200x150+$((px - 92))+$((py - 67))" +repage "$WORK/dialog_picture.png"
            rmse="$(compare -metric RMSE "$PICTURE" "$WORK/dialog_picture.png" null: 2>&1 | sed 's/.*(\(.*\)).*/\1/')"
            note "dialog picture at $((px - 92)),$((py - 67)): RMSE $rmse (screenshot: $OUT/linux_dialog.png)"
            awk -v r="$rmse" 'BEGIN { exit !(r < 0.01) }' || fail "$name: the dialog does not show the picture ($rmse)"
        else
            fail "$name: the dialog does not show the picture (screenshot: $OUT/linux_dialog.png)"
        fi
    fi
    if [ "$how" = "key Escape" ]; then
        xdotool windowfocus --sync "$dialog" key Escape
    else
        # OK by its mnemonic, wherever the layout puts the button.
        xdotool windowfocus --sync "$dialog" key alt+o
    fi
    if wait_exit "$SAVER_PID" 30; then
        if [ "$saved" = yes ]; then
            grep -q '^Desktop=1$' "$SETTINGS_DIR/settings.ini" 2>/dev/null ||
                fail "$name: the settings were not saved"
        else
            # Opening the settings key may create it; no value is written.
            ! grep -q '^Desktop=' "$SETTINGS_DIR/settings.ini" 2>/dev/null || fail "$name: the settings were saved"
        fi
    else
        fail "$name: the dialog did not close"
    fi
    stop_pid "$SAVER_PID"
done

echo "== the X connection breaks under a running hack"
stop_server() { kill -KILL "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null; XVFB_PID=""; }
# Last, as it takes the server away: the hack ends at once, with at most one line.
xdotool mousemove 500 400
start_saver -root
if wait_animating 60 -root; then
    if lose_display stop_server; then
        note "ended $ENDED_MS ms after the server went, status $WAITED_STATUS"
    else
        fail "the hack kept running after its X server went away"
    fi
    check_quiet_loss "" "the server"
else
    fail "the last -root run never drew"
fi
stop_pid "$SAVER_PID"

if [ $FAILS -ne 0 ]; then
    echo "--- program output"
    grep -v '^ALSA lib\|^AL lib' "$WORK/program.log" | tail -20
    echo "$FAILS failure(s)"
    exit 1
fi
echo "all Linux saver checks passed"
exit 0
