#!/usr/bin/env bash
# Smoke test of the Linux program under a private Xvfb.
#   linux_smoke.sh <zenthor3d> <zenthor3d built with a broken pack>
set -uo pipefail
PROGRAM="$1"
BROKEN="$2"
WORK="$(mktemp -d /tmp/zenthor-smoke-XXXXXX)"
XVFB_PID=""
APP_PID=""
failures=0

# Stops one process we started: TERM, a bounded wait, then KILL.
stop_pid() {
  local pid="$1"
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

cleanup() {
  stop_pid "$APP_PID"
  stop_pid "$XVFB_PID"
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Waits up to $2 tenths of a second for process $1 to end; its status in WAITED_STATUS.
wait_for_exit() {
  local pid="$1" tenths="$2"
  for _ in $(seq 1 "$tenths"); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      WAITED_STATUS=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# A private environment: nothing of the user's settings or locks is touched.
export HOME="$WORK/home"
export XDG_CONFIG_HOME="$WORK/config"
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export NO_AT_BRIDGE=1

# Xvfb picks a free display itself and tells us which.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 1 100); do
  [ -s "$WORK/display" ] && break
  sleep 0.1
done
if [ ! -s "$WORK/display" ]; then
  echo "FAIL: Xvfb did not start"; cat "$WORK/xvfb.log"; exit 1
fi
export DISPLAY=":$(head -n1 "$WORK/display")"

EXPECTED_TEXT=$'CSaverApp::InitInstance() -> CSaverApp::MainLoop()\n\n"Unknown Error"'

# 1. Broken pack: the fatal report appears as a window titled "Zenthor 3D:".
"$BROKEN" /s >"$WORK/broken.out" 2>"$WORK/broken.err" &
APP_PID=$!
window=""
for _ in $(seq 1 150); do
  window="$(xdotool search --name '^Zenthor 3D:$' 2>/dev/null | head -n1)"
  [ -n "$window" ] && break
  kill -0 "$APP_PID" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$window" ]; then
  fail "no window titled 'Zenthor 3D:' from the broken-pack program"
  cat "$WORK/broken.err"
else
  echo "ok: report window $window"
  kill -0 "$APP_PID" 2>/dev/null || fail "the program did not wait for the report to be closed"
fi
stop_pid "$APP_PID"
APP_PID=""

# 2. The same report's text, through the fallback used when no display can be opened.
DISPLAY= "$BROKEN" /s >"$WORK/fallback.out" 2>"$WORK/fallback.err" &
APP_PID=$!
if wait_for_exit "$APP_PID" 100; then
  APP_PID=""
  expected=$'Zenthor 3D:\n'"$EXPECTED_TEXT"
  actual="$(cat "$WORK/fallback.err")"
  if [ "$actual" != "$expected" ]; then
    fail "report text differs"
    printf 'expected:\n%s\nactual:\n%s\n' "$expected" "$actual"
  else
    echo "ok: report text"
  fi
else
  fail "the broken-pack program without a display did not end"
fi

# 3. The real program starts, reaches no mode for an unknown switch, and ends quietly.
for switch in x --s; do
  "$PROGRAM" "$switch" >"$WORK/real.out" 2>"$WORK/real.err" &
  APP_PID=$!
  if wait_for_exit "$APP_PID" 100; then
    APP_PID=""
    [ "$WAITED_STATUS" = 0 ] || fail "exit status $WAITED_STATUS for switch $switch"
    [ -s "$WORK/real.err" ] && { fail "output on stderr for switch $switch"; cat "$WORK/real.err"; }
    if xdotool search --name '^Zenthor 3D:$' >/dev/null 2>&1; then fail "a report window for switch $switch"; fi
    echo "ok: switch $switch ends quietly"
  else
    fail "the program did not end for switch $switch"
  fi
done

[ "$failures" = 0 ] && echo "linux smoke: all passed"
exit $((failures > 0))
