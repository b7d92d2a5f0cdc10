#!/usr/bin/env bash
# Start-up of the real Linux program on the current DISPLAY: process start to the
# "LOADING..." frame on screen, to the first animated frame, and the peak resident
# memory after 300 frames, seven runs each (RUNS=N to change), through
# tests/bench/startup_probe.cpp.
# Also the same program with GTK preloaded: what it loaded on every run while the
# dialog and the report box were linked into it.
#   linux_startup.sh <build dir> <output dir>
set -uo pipefail
BUILD="$1"
OUT="$2"
PROGRAM="$BUILD/programs/zenthor3d"
PROBE="$BUILD/tests/startup_probe.so"
[ -x "$PROGRAM" ] && [ -f "$PROBE" ] || { echo "linux start-up: $PROGRAM or $PROBE missing"; exit 0; }
GTK="$(ldconfig -p | awk '/libgtk-3\.so\.0 / {print $NF; exit}')"
WORK="$(mktemp -d /tmp/zenthor-bench-startup-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
# A private user: no settings of the real user, sounds on but no device to open.
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export ALSOFT_DRIVERS=null
unset XSCREENSAVER_WINDOW

run() {  # $1: output file, $2: libraries to preload before the probe
  ZENTHOR_PROBE_OUT="$1" ZENTHOR_PROBE_T0="$(date +%s%N)" LD_PRELOAD="$2$PROBE" \
    timeout 60 "$PROGRAM" /s >/dev/null 2>&1
}
# The two kinds alternate, so a busy moment of the machine falls on both alike.
: >"$OUT/linux_startup.jsonl"
: >"$OUT/linux_startup_gtk.jsonl"
for _ in $(seq 1 "${RUNS:-7}"); do
  run "$OUT/linux_startup.jsonl" ""
  [ -n "$GTK" ] && run "$OUT/linux_startup_gtk.jsonl" "$GTK:"
done

python3 - "$OUT" <<'PY'
import json, os, statistics, sys
out = sys.argv[1]
for name, what in (("linux_startup.jsonl", "zenthor3d /s"), ("linux_startup_gtk.jsonl", "zenthor3d /s, GTK preloaded")):
    try:
        runs = [json.loads(l) for l in open(os.path.join(out, name)) if l.strip()]
    except OSError:
        runs = []
    if not runs:
        print(f"{what}: no result")
        continue
    m = lambda k: statistics.median(r[k] for r in runs)
    # Medians of alternating runs; the spread shows how busy the machine was.
    print(f"{what} (median of {len(runs)}): LOADING... {m('loading_ms'):.1f} ms, first frame "
          f"{m('first_frame_ms'):.1f} ms, peak memory {m('peak_rss_mb'):.1f} MB")
PY
