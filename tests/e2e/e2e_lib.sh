# Shared pieces of the end-to-end scripts: bounded process control, a private
# Xvfb, a private user environment and a throwaway Wine prefix. Sourced, not run.
# Every helper works on processes the calling script started itself, by PID.

# Failure counting: each check that fails calls fail, which prints one line and
# counts it in FAILS; the script ends by testing FAILS.
FAILS=${FAILS:-0}
fail() { echo "FAIL: $*"; FAILS=$((FAILS + 1)); }
note() { echo "  $*"; }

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

# Waits up to $2 tenths of a second for process $1 to end. True when it ended;
# its exit status is then in WAITED_STATUS.
e2e_wait_exit() {
  local pid="$1" tenths="$2" i=0
  while kill -0 "$pid" 2>/dev/null; do
    [ "$i" -ge "$tenths" ] && return 1
    sleep 0.1
    i=$((i + 1))
  done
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

# Starts a private Xvfb that picks a free display itself (-displayfd), so parallel
# runs never race for a number. $1: work folder; further arguments go to Xvfb.
# Sets XVFB_PID and exports DISPLAY; returns false when the server did not come up.
e2e_start_xvfb() {
  local work="$1"
  shift
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3>"$work/display" 2>"$work/xvfb.log" &
  XVFB_PID=$!
  local i
  for i in $(seq 1 150); do
    [ -s "$work/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    echo "FAIL: Xvfb did not start"
    cat "$work/xvfb.log"
    return 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
}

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

# A fresh 64-bit Wine prefix in $1 for the current DISPLAY and HOME. There is no
# window manager here: without Managed=N Wine waits for one on every unmap and
# keyboard focus does not follow.
e2e_wine_prefix() {
  export WINEPREFIX="$1"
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

# Waits up to $1 tenths of a second for a window that `xdotool search ARGS...` finds,
# giving up early once process $2 (when not empty) has ended. Prints the first id.
e2e_wait_window() {
  local tenths="$1" pid="$2" id="" i
  shift 2
  for i in $(seq 1 "$tenths"); do
    id="$(xdotool search "$@" 2>/dev/null | head -n1)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null && return 1
    sleep 0.1
  done
  return 1
}

# A checksum of what xwd shows (its arguments pick the window).
frame_sum() { xwd -silent "$@" 2>/dev/null | md5sum | cut -c1-32; }

# Waits up to $1 seconds until what xwd shows (args after the limit) has changed
# twice: the frame loop is running, so every event sent before now has been taken. A single change
# may be the "LOADING..." frame over the black cover, which stays while the scene
# loads; the looks are spaced, so a slow renderer still shows two changes.
wait_animating() {
    local limit=$1; shift
    local i=0 changes=0 a b
    a="$(frame_sum "$@")"
    while [ $i -lt $(( limit * 4 )) ]; do
        sleep 0.25; i=$((i + 1))
        b="$(frame_sum "$@")"
        [ "$a" != "$b" ] && changes=$((changes + 1))
        [ $changes -ge 2 ] && return 0
        a="$b"
    done
    return 1
}
