#!/usr/bin/env bash
# Smoke test of the Linux program under a private Xvfb.
#   linux_smoke.sh <zenthor3d> <zenthor3d built with a broken pack>
set -uo pipefail
PROGRAM="$1"
BROKEN="$2"
WORK="$(mktemp -d /tmp/zenthor-smoke-XXXXXX)"
APP_PID=""

. "$(dirname "$0")/e2e_lib.sh"

cleanup() {
  e2e_stop_pid "$APP_PID"
  e2e_cleanup
}
trap cleanup EXIT

e2e_private_user "$WORK"
e2e_start_xvfb "$WORK" || exit 1

EXPECTED_TEXT=$'CSaverApp::InitInstance() -> CSaverApp::MainLoop()\n\n"Unknown Error"'

# 1. Broken pack: the fatal report appears as a window titled "Zenthor 3D:".
"$BROKEN" /s >"$WORK/broken.out" 2>"$WORK/broken.err" &
APP_PID=$!
window="$(e2e_wait_window 600 "$APP_PID" --name '^Zenthor 3D:$')"
if [ -z "$window" ]; then
  fail "no window titled 'Zenthor 3D:' from the broken-pack program"
  cat "$WORK/broken.err"
else
  echo "ok: report window $window"
  kill -0 "$APP_PID" 2>/dev/null || fail "the program did not wait for the report to be closed"
fi
e2e_stop_pid "$APP_PID"
APP_PID=""

# 2. The same report's text, through the fallback used when no display can be opened,
#    after the one line that says so.
DISPLAY= "$BROKEN" /s >"$WORK/fallback.out" 2>"$WORK/fallback.err" &
APP_PID=$!
if e2e_wait_exit "$APP_PID" 300; then
  APP_PID=""
  [ "$WAITED_STATUS" = 1 ] || fail "exit status $WAITED_STATUS without a display"
  expected=$'zenthor3d: cannot open the X display: DISPLAY is not set\nZenthor 3D:\n'"$EXPECTED_TEXT"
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
  if e2e_wait_exit "$APP_PID" 300; then
    APP_PID=""
    [ "$WAITED_STATUS" = 0 ] || fail "exit status $WAITED_STATUS for switch $switch"
    [ -s "$WORK/real.err" ] && { fail "output on stderr for switch $switch"; cat "$WORK/real.err"; }
    if xdotool search --name '^Zenthor 3D:$' >/dev/null 2>&1; then fail "a report window for switch $switch"; fi
    echo "ok: switch $switch ends quietly"
  else
    fail "the program did not end for switch $switch"
  fi
done

[ "$FAILS" = 0 ] && echo "linux smoke: all passed"
exit $((FAILS > 0))
