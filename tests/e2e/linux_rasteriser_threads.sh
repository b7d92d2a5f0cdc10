#!/usr/bin/env bash
# A saver run on Mesa's software rasteriser starts four rasteriser threads when the
# user has not set LP_NUM_THREADS (fewer on a machine with fewer cores), and exactly
# the user's number when it is set.
#   linux_rasteriser_threads.sh <zenthor3d>
set -uo pipefail
PROGRAM="$1"
WORK="$(mktemp -d /tmp/zenthor-lpthreads-XXXXXX)"

. "$(dirname "$0")/e2e_lib.sh"
trap e2e_cleanup EXIT

# The rasteriser threads of process $1 (named llvmpipe-N by the driver).
rasteriser_threads() { cat /proc/"$1"/task/*/comm 2>/dev/null | grep -c '^llvmpipe-'; }
has_threads() { [ "$(rasteriser_threads "$1")" -gt 0 ]; }

e2e_private_user "$WORK"
export ALSOFT_DRIVERS=null
unset XSCREENSAVER_WINDOW
e2e_start_xvfb "$WORK" || exit 1
CORES=$(nproc)
DEFAULT=$(( CORES < 4 ? CORES : 4 ))

# what | LP_NUM_THREADS ("" for unset) | threads expected
for entry in "not set||$DEFAULT" "set to 2|2|2" "set to 1|1|1"; do
  IFS='|' read -r what value want <<<"$entry"
  if [ -n "$value" ]; then
    LP_NUM_THREADS="$value" "$PROGRAM" -root >"$WORK/run.log" 2>&1 &
  else
    env -u LP_NUM_THREADS "$PROGRAM" -root >"$WORK/run.log" 2>&1 &
  fi
  pid=$!
  STARTED+=("$pid")
  if ! e2e_until 30 has_threads "$pid"; then
    # Another driver (a graphics processor) starts no such threads: nothing to check.
    if kill -0 "$pid" 2>/dev/null && ! grep -q llvmpipe /proc/"$pid"/maps 2>/dev/null; then
      echo "skip: $what: the run does not use llvmpipe"
    else
      fail "$what: no rasteriser thread seen: $(head -2 "$WORK/run.log")"
    fi
  else
    sleep 0.5  # the driver starts its threads together; let the last ones show
    got=$(rasteriser_threads "$pid")
    [ "$got" -eq "$want" ] && echo "ok: $what: $got rasteriser threads" ||
      fail "$what: $got rasteriser threads, $want expected"
  fi
  kill -TERM "$pid"
  e2e_wait_exit "$pid" 300 || fail "$what: did not end on SIGTERM"
done

if [ $FAILS -ne 0 ]; then echo "$FAILS failure(s)"; exit 1; fi
echo "all rasteriser thread checks passed"
exit 0
