#!/usr/bin/env bash
# Runs a real program for about 30 s and records what it plays, then checks the
# recording: the loop from the start and at least one ambient sound on top. Then
# runs it with no sound device at all: it must run on silently and end normally.
#   sound_e2e.sh linux <zenthor3d>        <checker> <pack>
#   sound_e2e.sh wine  <Zenthor3D.scr>    <checker> <pack>
# The Windows program records through Wine's ALSA driver into an ALSA `file`
# device; the Linux program through OpenAL Soft's own wave writer, which keeps
# real time (an ALSA null sink behind a file device does not, and OpenAL would
# mix as fast as it can).
set -uo pipefail
MODE="$1"
PROGRAM="$2"
CHECKER="$3"
PACK="$4"
RUN_SECONDS="${SOUND_E2E_SECONDS:-30}"

if [ ! -f "$PROGRAM" ]; then
  echo "SKIP: $PROGRAM is not built"
  exit 77
fi
if [ "$MODE" = wine ] && ! command -v wine >/dev/null 2>&1; then
  echo "SKIP: no wine"
  exit 77
fi

# The Windows program's exit code is read through the suite's helper (see end_saver).
HELPER="$(dirname "$PROGRAM")/wine_test_helper.exe"
if [ "$MODE" = wine ] && [ ! -f "$HELPER" ]; then
  echo "FAIL: $HELPER is missing (build the Windows programs first)"
  exit 1
fi

WORK="$(mktemp -d /tmp/zenthor-sound-XXXXXX)"
APP_PID=""
WATCH_PID=""

. "$(dirname "$0")/e2e_lib.sh"

cleanup() {
  e2e_stop_pid "$APP_PID" 50
  e2e_stop_pid "$WATCH_PID" 50
  e2e_cleanup 50
}
trap cleanup EXIT

mkdir -p "$WORK/runtime" && chmod 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime"
export NO_AT_BRIDGE=1
e2e_start_xvfb "$WORK" || exit 1

# Two homes: one whose default sound device records to a file, one without any device.
make_home() {
  local home="$1" recording="$2"
  mkdir -p "$home/config"
  if [ -n "$recording" ]; then
    cat >"$home/.asoundrc" <<ASOUND
pcm.!default {
  type plug
  slave {
    pcm "recorder"
    format S16_LE
  }
}
pcm.recorder {
  type file
  slave.pcm "null"
  file "$recording"
  format "wav"
}
ASOUND
    printf '[general]\ndrivers=wave\nsample-type=int16\nchannels=stereo\n[wave]\nfile=%s\n' \
      "$recording" >"$home/.alsoftrc"
  else
    # A card that does not exist: opening the default device fails.
    printf 'pcm.!default {\n  type hw\n  card 63\n}\nctl.!default {\n  type hw\n  card 63\n}\n' \
      >"$home/.asoundrc"
    printf '[general]\ndrivers=alsa\n' >"$home/.alsoftrc"
  fi
}
make_home "$WORK/rec-home" "$WORK/rec.wav"
make_home "$WORK/mute-home" ""

if [ "$MODE" = wine ]; then
  export HOME="$WORK/rec-home"
  e2e_wine_prefix "$WORK/prefix" || { echo "FAIL: wineboot"; exit 1; }
fi

# Starts the saver with HOME $1; its output goes to $WORK/$2.*.
start_saver() {
  local home="$1" label="$2"
  export HOME="$home"
  export XDG_CONFIG_HOME="$home/config"
  if [ "$MODE" = wine ]; then
    wine "$PROGRAM" /s >"$WORK/$label.out" 2>"$WORK/$label.err" &
  else
    "$PROGRAM" /s >"$WORK/$label.out" 2>"$WORK/$label.err" &
  fi
  APP_PID=$!
}

# Lets the saver run $1 more seconds; false (and reported) when it ended by itself.
keep_running() {
  local seconds="$1" label="$2"
  if ! e2e_runs_for "$seconds" "$APP_PID"; then
    fail "$label: the saver ended by itself (status $WAITED_STATUS) before input"
    tail -5 "$WORK/$label.err"
    APP_PID=""
    return 1
  fi
}

# Under Wine the status of the `wine` process is not always the program's. Once the
# program has ended (ExitProcess), Wine's server gives what is left of the process,
# the libraries' own clean-up below Windows, about half a second, then ends it with
# SIGKILL: on a busy machine the shell may see 137 for a program that ended with 0.
# The exit code a Windows program that started the saver would read is the one the
# system keeps; the helper opens the saver's process while it runs and reads it.
WATCH_REPORT="$WORK/exit-watch.txt"
start_exit_watch() {
  rm -f "$WATCH_REPORT"
  wine "$HELPER" exitcode "Z:$(echo "$WATCH_REPORT" | sed 's|/|\\|g')" "$(basename "$PROGRAM")" 600000 \
    >/dev/null 2>&1 &
  WATCH_PID=$!
  watch_ready() { grep -q '^found=' "$WATCH_REPORT" 2>/dev/null || ! kill -0 "$WATCH_PID" 2>/dev/null; }
  e2e_until 60 watch_ready
}
# Sets WATCHED_CODE to the Windows exit code once the saver's process has gone (empty
# when unknown).
read_watched_exit_code() {
  e2e_wait_exit "$WATCH_PID" 600 || e2e_stop_pid "$WATCH_PID" 50
  WATCH_PID=""
  WATCHED_CODE="$(tr -d '\r' <"$WATCH_REPORT" 2>/dev/null | sed -n 's/^exit=\([0-9][0-9]*\)$/\1/p')"
}

# Ends the saver with input and checks that it goes away normally.
end_saver() {
  local label="$1" seconds="$2" status code
  if [ "$MODE" = wine ]; then
    start_exit_watch
    if ! kill -0 "$APP_PID" 2>/dev/null; then
      wait "$APP_PID" 2>/dev/null
      fail "$label: the saver ended by itself (status $?) before input"
      e2e_stop_pid "$WATCH_PID" 50
      WATCH_PID=""
      APP_PID=""
      return
    fi
  fi
  # Moving the pointer well past the threshold and a key end the saver.
  for _ in 1 2 3; do
    xdotool mousemove 100 100 mousemove 600 500 key space >/dev/null 2>&1
    e2e_wait_exit "$APP_PID" 50 && break
  done
  if kill -0 "$APP_PID" 2>/dev/null && ! e2e_wait_exit "$APP_PID" 300; then
    fail "$label: the saver did not end on input"
    e2e_stop_pid "$APP_PID" 50
  else
    status="$WAITED_STATUS"
    if [ "$MODE" = wine ]; then
      read_watched_exit_code
      code="$WATCHED_CODE"
      if [ -z "$code" ] && grep -q '^found=1' "$WATCH_REPORT" 2>/dev/null; then
        # The wine process is gone but the system still counts the program as running.
        status="none (the program's process did not end)"
      elif [ -z "$code" ]; then
        note "$label: the helper did not find the program's process; going by the status of the wine process"
      else
        [ "$status" != 0 ] && note "$label: the wine process ended with status $status after the program" \
          "had ended with exit code $code (Wine's server ends what is left of a process that has ended)"
        status="$code"
      fi
    fi
    if [ "$status" != 0 ]; then
      fail "$label: exit status $status"
    else
      echo "ok: $label ran about ${seconds} s and ended on input"
    fi
  fi
  APP_PID=""
  if [ "$MODE" = wine ]; then
    e2e_stop_pid "$WATCH_PID" 50
    WATCH_PID=""
    timeout 30 wineserver -w
  fi
}

# 1. With the recording device: ~30 s, and up to 60 s more only while no ambient
# sound has been heard yet (a slow frame rate means fewer scheduler ticks).
start_saver "$WORK/rec-home" recorded
ran=0
verdict=3
if keep_running "$RUN_SECONDS" recorded; then
  ran=$RUN_SECONDS
  while :; do
    verdict=1
    [ -s "$WORK/rec.wav" ] || break
    "$CHECKER" "$PACK" "$WORK/rec.wav" >"$WORK/check.log"
    verdict=$?
    [ "$verdict" = 3 ] && [ "$ran" -lt $((RUN_SECONDS + 60)) ] || break
    keep_running 10 recorded || break
    ran=$((ran + 10))
  done
  [ -n "$APP_PID" ] && end_saver recorded "$ran"
fi
# The final verdict reads the whole recording, closed by the program's shutdown.
if [ -s "$WORK/rec.wav" ]; then
  # For a look at a failing run: SOUND_E2E_KEEP=<file> keeps the recording.
  [ -n "${SOUND_E2E_KEEP:-}" ] && cp "$WORK/rec.wav" "$SOUND_E2E_KEEP"
  "$CHECKER" "$PACK" "$WORK/rec.wav"
  verdict=$?
  if [ "$verdict" = 0 ]; then
    echo "ok: the recording holds the loop and an ambient sound"
  else
    fail "the recording does not hold what was played"
  fi
else
  fail "nothing was recorded"
fi

# 2. Without any device: silent, and otherwise the same.
start_saver "$WORK/mute-home" silent
keep_running 8 silent && end_saver silent 8
if [ -s "$WORK/silent.err" ] && [ "$MODE" = linux ]; then
  echo "note: stderr of the silent run:"; head -3 "$WORK/silent.err"
fi

[ "$FAILS" = 0 ] && echo "sound e2e ($MODE): all passed"
exit $((FAILS > 0))
