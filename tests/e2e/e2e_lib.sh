# Shared pieces of the end-to-end scripts: bounded process control, a private
# Xvfb, a private user environment and a throwaway Wine prefix. Sourced, not run.
# Every helper works on processes the calling script started itself, by PID.

# Failure counting: each check that fails calls fail, which prints one line and
# counts it in FAILS; the script ends by testing FAILS.
FAILS=0
PASSES=0
fail() { echo "FAIL: $*"; FAILS=$((FAILS + 1)); }
note() { echo "  $*"; }

# check <description> <command...>: runs the command; when it succeeds prints
# "ok: <description>" and counts it in PASSES, otherwise fails with the description
# and is false.
check() {
  local what="$1"; shift
  if "$@"; then PASSES=$((PASSES + 1)); echo "ok: $what"; else fail "$what"; return 1; fi
}

# What a script started, all stopped at its end by e2e_cleanup (its EXIT trap, or a
# part of its own cleanup): every process in STARTED, the wineserver of the prefix
# e2e_wine_prefix made (E2E_WINE_PREFIX) and the Xvfb e2e_start_xvfb started
# (XVFB_PID); then the script's work folder WORK is removed.
STARTED=()
XVFB_PID=""
E2E_WINE_PREFIX=""

# Stops every process in STARTED, each given $1 tenths of a second (default 30)
# after TERM, and empties the list.
e2e_stop_started() {
  local pid
  for pid in "${STARTED[@]}"; do e2e_stop_pid "$pid" "${1:-30}"; done
  STARTED=()
}

# e2e_cleanup [tenths]: the processes in STARTED, the prefix's wineserver, the Xvfb
# (each process given the tenths after TERM, default 30), then the work folder.
e2e_cleanup() {
  e2e_stop_started "${1:-30}"
  [ -n "$E2E_WINE_PREFIX" ] && e2e_stop_wineserver "$E2E_WINE_PREFIX"
  e2e_stop_pid "$XVFB_PID" "${1:-30}"
  XVFB_PID=""
  [ -n "${WORK:-}" ] && rm -rf "$WORK"
  return 0
}

# Writes an XScreenSaver settings file $1 that runs one program, the entry $2 of its
# programs list ("Label" command args), at once on activation, with no fade and no lock.
e2e_xscreensaver_file() {
  cat >"$1" <<EOF
mode: one
selected: 0
timeout: 0:30:00
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
programs: $2 \\n
EOF
}

# Time. Every wait here and in the scripts is bounded by elapsed wall-clock time,
# never by a count of passes: on a busy machine each pass takes longer, so a limit
# counted in passes runs out before a slow program is ready, while a limit in time
# still lets a broken program fail. Limits are generous for that reason.
e2e_now_ms() { local ns; ns="$(date +%s%N)"; echo $((ns / 1000000)); }

# Milliseconds in a number of seconds that may have a fraction ("2", "0.5", "1.25").
e2e_ms_of() {
  local s="$1" whole frac=""
  whole="${s%%.*}"
  [[ "$s" == *.* ]] && frac="${s#*.}"
  frac="${frac}000"
  echo $(( ${whole:-0} * 1000 + 10#${frac:0:3} ))
}

# e2e_until <seconds> <command...>: runs the command about every 0.1 s until it
# succeeds (true) or the seconds have passed (false). It is always tried once more
# after the last pause, so a slow pass never cuts a wait short.
e2e_until() {
  local end
  end=$(( $(e2e_now_ms) + $(e2e_ms_of "$1") ))
  shift
  while :; do
    "$@" && return 0
    [ "$(e2e_now_ms)" -ge "$end" ] && return 1
    sleep 0.1
  done
}

# Lets $1 seconds of wall-clock time pass while process $2 runs. False as soon as
# it has ended (its status is then in WAITED_STATUS).
e2e_runs_for() {
  local end
  end=$(( $(e2e_now_ms) + $(e2e_ms_of "$1") ))
  while [ "$(e2e_now_ms)" -lt "$end" ]; do
    if ! kill -0 "$2" 2>/dev/null; then
      wait "$2" 2>/dev/null
      WAITED_STATUS=$?
      return 1
    fi
    sleep 0.1
  done
  return 0
}

e2e_gone() { ! kill -0 "$1" 2>/dev/null; }

# Waits up to $2 tenths of a second (of elapsed time) for process $1 to end. True
# when it ended; its exit status is then in WAITED_STATUS.
e2e_wait_exit() {
  local pid="$1"
  e2e_until "$(( $2 / 10 )).$(( $2 % 10 ))" e2e_gone "$pid" || return 1
  wait "$pid" 2>/dev/null
  WAITED_STATUS=$?
  return 0
}

# Stops one process: TERM, up to $2 tenths of a second (default 30), then KILL.
e2e_stop_pid() {
  local pid="$1" tenths="${2:-30}"
  [ -n "$pid" ] || return 0
  kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
  kill -TERM "$pid" 2>/dev/null
  e2e_wait_exit "$pid" "$tenths" && return 0
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}

# Starts "$@" in the background as the test's user: the calling script's AS_USER
# (setpriv, or nothing) and USER_ENV (env -i ...) arrays. Both exec the program, so
# the PID kept in E2E_STARTED_PID, and added to STARTED, is the program's own and
# stopping it stops the program. (A shell function put in the background runs in a
# subshell of its own: its PID is that shell's, which a TERM ends alone.)
e2e_start_as_user() {
  "${AS_USER[@]}" "${USER_ENV[@]}" "$@" &
  E2E_STARTED_PID=$!
  STARTED+=("$E2E_STARTED_PID")
}

# For a failure's report: what process $1 is doing, each thread's state and kernel
# wait, and, where gdb is there, each thread's innermost calls.
e2e_explain_pid() {
  local pid="$1" task
  [ -d "/proc/$pid" ] || { echo "  process $pid: gone"; return 0; }
  echo "  process $(ps -o pid=,ppid=,stat=,etime=,args= -p "$pid" 2>/dev/null)"
  for task in /proc/"$pid"/task/*; do
    echo "    thread ${task##*/} $(cat "$task/comm" 2>/dev/null): state $(awk '{print $3}' "$task/stat" 2>/dev/null), kernel wait $(cat "$task/wchan" 2>/dev/null)"
  done
  command -v gdb >/dev/null 2>&1 &&
    timeout 60 gdb -batch -nx -p "$pid" -ex 'thread apply all bt 12' 2>/dev/null | grep -E '^(Thread|#)' | sed 's/^/    /'
  return 0
}

# Asks the XScreenSaver daemon to unblank, as a key press would (-deactivate), and
# waits until it reports the screen non-blanked; "$@" runs a command as the
# daemon's user. A request the daemon has not acted on after $1 seconds is made
# again, twice at most, each time with a line that quotes its answer: a daemon
# that loses a request is its own fault, not the hack's, and a user would press
# another key. False when it never unblanked (or the command failed).
e2e_xscreensaver_unblank() {
  local limit="$1" try answer
  shift
  for try in 1 2 3; do
    if ! answer="$("$@" xscreensaver-command -deactivate 2>&1)"; then
      echo "  xscreensaver-command -deactivate failed: ${answer//$'\n'/ }"
      return 1
    fi
    answer="${answer//$'\n'/ }"  # on one line
    e2e_until "$limit" e2e_xscreensaver_unblanked "$@" && return 0
    echo "  the daemon still blanks $limit s after -deactivate (request $try; it answered: $answer)"
  done
  return 1
}
e2e_xscreensaver_unblanked() { "$@" xscreensaver-command -time 2>/dev/null | grep -q 'non-blanked'; }

# Starts a private Xvfb that picks a free display itself (-displayfd), so parallel
# runs never race for a number. $1: work folder; further arguments go to Xvfb.
# Sets XVFB_PID and exports DISPLAY; returns false when the server did not come up.
e2e_start_xvfb() {
  local work="$1"
  shift
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3>"$work/display" 2>"$work/xvfb.log" &
  XVFB_PID=$!
  e2e_until 60 e2e_xvfb_ready "$work"
  if [ ! -s "$work/display" ]; then
    echo "FAIL: Xvfb did not start"
    cat "$work/xvfb.log"
    return 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
}

e2e_xvfb_ready() { [ -s "$1/display" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; }

# A private user: nothing of the real user's settings, locks or sound set-up is touched.
e2e_private_user() {
  local work="$1"
  export HOME="$work/home"
  export XDG_CONFIG_HOME="$work/config"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  export NO_AT_BRIDGE=1
}

# A fresh 64-bit Wine prefix in $1 for the current DISPLAY and HOME, whose
# wineserver e2e_cleanup stops. There is no window manager here: without Managed=N
# Wine waits for one on every unmap and keyboard focus does not follow.
e2e_wine_prefix() {
  export WINEPREFIX="$1"
  E2E_WINE_PREFIX="$1"
  export WINEARCH=win64
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  timeout 180 wineboot -i >"$WINEPREFIX.wineboot.log" 2>&1 || return 1
  timeout 60 wineserver -w
  timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  timeout 60 wineserver -w
  return 0
}

# Stops the wineserver of prefix $1 only, bounded.
e2e_stop_wineserver() {
  [ -d "$1" ] || return 0
  WINEPREFIX="$1" timeout 10 wineserver -k >/dev/null 2>&1
  WINEPREFIX="$1" timeout 20 wineserver -w >/dev/null 2>&1
  return 0
}

# Waits up to $1 tenths of a second (of elapsed time) for a window that `xdotool
# search ARGS...` finds, giving up early once process $2 (when not empty) has ended.
# Prints the first id.
e2e_wait_window() {
  local tenths="$1" pid="$2"
  shift 2
  E2E_FOUND=""
  e2e_until "$(( tenths / 10 )).$(( tenths % 10 ))" e2e_window_or_gone "$pid" "$@"
  [ -n "$E2E_FOUND" ] && { echo "$E2E_FOUND"; return 0; }
  return 1
}
e2e_window_or_gone() {
  local pid="$1"
  shift
  E2E_FOUND="$(xdotool search "$@" 2>/dev/null | head -n1)"
  [ -n "$E2E_FOUND" ] && return 0
  [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null
}

# A checksum of what xwd shows (its arguments pick the window).
frame_sum() { xwd -silent "$@" 2>/dev/null | md5sum | cut -c1-32; }

# Waits up to $1 seconds until what xwd shows (args after the limit) has changed
# twice: the frame loop is running, so every event sent before now has been taken. A single change
# may be the "LOADING..." frame over the black cover, which stays while the scene
# loads; the looks are spaced, so a slow renderer still shows two changes.
wait_animating() {
    local limit=$1; shift
    local end changes=0 a b
    end=$(( $(e2e_now_ms) + $(e2e_ms_of "$limit") ))
    a="$(frame_sum "$@")"
    while [ "$(e2e_now_ms)" -lt "$end" ]; do
        sleep 0.25
        b="$(frame_sum "$@")"
        [ "$a" != "$b" ] && changes=$((changes + 1))
        [ $changes -ge 2 ] && return 0
        a="$b"
    done
    return 1
}
