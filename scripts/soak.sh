#!/usr/bin/env bash
# A long saver run with sounds on, on a private Xvfb, watched from outside: every
# 30 s its resident memory, open descriptors and threads are written down. At the
# end a key ends the run, which must go away on its own.
#   scripts/soak.sh [MINUTES]     (default 30; `make soak SOAK_MINUTES=N`)
# The program is $ZENTHOR_HOST_DIR/programs/zenthor3d (default build/host). The
# samples go to $SOAK_LOG (default build/soak/soak-<UTC time>.tsv); the sound output
# is OpenAL Soft's null device unless SOAK_ALSOFT_DRIVERS names another.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
MINUTES="${1:-30}"
HOST_DIR="${ZENTHOR_HOST_DIR:-$ROOT/build/host}"
PROG="$HOST_DIR/programs/zenthor3d"
INTERVAL="${SOAK_INTERVAL:-30}"
STAMP="$(date -u +%Y%m%dT%H%M%SZ)"
LOG="${SOAK_LOG:-$ROOT/build/soak/soak-$STAMP.tsv}"
[ -x "$PROG" ] || { echo "soak: $PROG is not built (make host)"; exit 1; }
case "$MINUTES" in '' | *[!0-9]*) echo "soak: minutes must be a whole number"; exit 2 ;; esac
mkdir -p "$(dirname "$LOG")"
WORK="$(mktemp -d /tmp/zenthor-soak.XXXXXX)"
XVFB_PID=""
APP_PID=""

. "$ROOT/tests/e2e/e2e_lib.sh"

cleanup() {
    e2e_stop_pid "$APP_PID" 50
    e2e_stop_pid "$XVFB_PID" 50
    rm -rf "$WORK"
}
trap cleanup EXIT

e2e_private_user "$WORK"
e2e_start_xvfb "$WORK" -br -noreset || exit 1
# No settings file: the defaults, which have sounds on.
export ALSOFT_DRIVERS="${SOAK_ALSOFT_DRIVERS:-null}"
unset XSCREENSAVER_WINDOW

# One sample of process $1: resident kB, descriptors, threads.
sample() {
    local rss threads fds
    rss="$(awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null)"
    threads="$(awk '/^Threads:/ {print $2}' "/proc/$1/status" 2>/dev/null)"
    fds="$(ls "/proc/$1/fd" 2>/dev/null | wc -l)"
    [ -n "$rss" ] && echo "$rss $fds $threads"
}

xdotool mousemove 500 400
"$PROG" /s >"$WORK/program.log" 2>&1 &
APP_PID=$!
if ! e2e_wait_window 600 "$APP_PID" --class '^Korvello OpenGL Window$' >/dev/null ||
   ! wait_animating 120 -root; then
    echo "soak: the saver did not start drawing"
    tail -5 "$WORK/program.log"
    exit 1
fi

echo "soak: $MINUTES min of $PROG (sound output: $ALSOFT_DRIVERS), samples every $INTERVAL s in $LOG"
printf 'seconds\trss_kb\tfds\tthreads\n' >"$LOG"
start_ms=$(e2e_now_ms)
end_ms=$(( start_ms + MINUTES * 60000 ))
next_ms=$start_ms
status=0
while :; do
    now=$(e2e_now_ms)
    if [ "$now" -ge "$next_ms" ]; then
        if ! s="$(sample "$APP_PID")"; then
            echo "soak: the saver ended by itself after $(( (now - start_ms) / 1000 )) s"
            tail -5 "$WORK/program.log"
            status=1
            break
        fi
        read -r rss fds threads <<<"$s"
        printf '%d\t%s\t%s\t%s\n' $(( (now - start_ms) / 1000 )) "$rss" "$fds" "$threads" | tee -a "$LOG"
        next_ms=$(( next_ms + INTERVAL * 1000 ))
    fi
    [ "$now" -ge "$end_ms" ] && break
    sleep 1
done

if [ $status = 0 ]; then
    frame_before="$(frame_sum -root)"
    sleep 1
    [ "$(frame_sum -root)" != "$frame_before" ] || { echo "soak: the picture stopped moving"; status=1; }
    key_ms=$(e2e_now_ms)
    xdotool key a
    if e2e_wait_exit "$APP_PID" 300; then
        echo "soak: a key ended the run; the process was gone after $(( $(e2e_now_ms) - key_ms )) ms (status $WAITED_STATUS)"
        [ "$WAITED_STATUS" = 0 ] || status=1
        APP_PID=""
    else
        echo "soak: the run did not end on a key"
        status=1
    fi
fi

# first, last and largest of each column
awk -F'\t' 'NR == 2 { for (c = 2; c <= 4; c++) first[c] = $c }
            NR > 1 { for (c = 2; c <= 4; c++) { last[c] = $c; if ($c > max[c]) max[c] = $c }; n++ }
            END { if (n) printf "soak: %d samples; rss kB %d -> %d (max %d), fds %d -> %d (max %d), threads %d -> %d (max %d)\n",
                  n, first[2], last[2], max[2], first[3], last[3], max[3], first[4], last[4], max[4] }' "$LOG"
if [ -s "$WORK/program.log" ]; then echo "soak: program output:"; grep -v '^ALSA lib\|^AL lib' "$WORK/program.log" | head -5; fi
exit $status
