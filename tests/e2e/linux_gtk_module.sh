#!/usr/bin/env bash
# Only the settings dialog and the fatal report load GTK: saver, preview and embedded
# runs map no GTK library, the dialog opens the module from beside the program, and a
# program without its module (or with a module planted in the current folder) shows
# no dialog and says so on stderr.
#   linux_gtk_module.sh <zenthor3d>
set -uo pipefail
PROGRAM="$1"
WORK="$(mktemp -d /tmp/zenthor-gtkmod-XXXXXX)"

. "$(dirname "$0")/e2e_lib.sh"
trap e2e_cleanup EXIT

# Whether process $1 has a file matching $2 mapped.
maps() { grep -q -- "$2" "/proc/$1/maps" 2>/dev/null; }

e2e_private_user "$WORK"
export ALSOFT_DRIVERS=null
unset XSCREENSAVER_WINDOW
e2e_start_xvfb "$WORK" || exit 1
# The helper window; a second try if the first client does not come up.
HELPER=""
for _ in 1 2; do
  xlogo -name zhelper -geometry 320x240+10+10 >/dev/null 2>>"$WORK/xlogo.log" &
  STARTED+=("$!")
  HELPER="$(e2e_wait_window 300 "$!" --classname '^zhelper$')"
  [ -n "$HELPER" ] && break
done
[ -n "$HELPER" ] || { echo "FAIL: no helper window: $(head -3 "$WORK/xlogo.log")"; exit 1; }

# what | arguments | the window that shows it is running
RUNS=("saver|/s|--name ^OpenGL\\sWindow$"
      "preview|/p $((HELPER))|--name ^Splash\\sWindow$"
      "embedded|-window-id $HELPER|")
for entry in "${RUNS[@]}"; do
  IFS='|' read -r what args search <<<"$entry"
  # shellcheck disable=SC2086
  "$PROGRAM" $args >"$WORK/$what.log" 2>&1 &
  pid=$!
  STARTED+=("$pid")
  if [ -n "$search" ]; then
    # shellcheck disable=SC2086
    [ -n "$(e2e_wait_window 600 "$pid" $search)" ] || fail "$what: no window"
  fi
  sleep 1.5
  if ! kill -0 "$pid" 2>/dev/null; then
    fail "$what: the run ended early: $(head -2 "$WORK/$what.log")"
    continue
  fi
  maps "$pid" 'libgtk-3' && fail "$what: GTK is loaded"
  maps "$pid" 'zenthor3d-gtk' && fail "$what: the GTK module is loaded"
  maps "$pid" 'libGL\|libGLX' || fail "$what: no GL library mapped, so the check saw nothing"
  echo "ok: $what maps no GTK"
  kill -TERM "$pid"
  e2e_wait_exit "$pid" 300 || fail "$what: did not end on SIGTERM"
done

# The dialog: GTK and the module from beside the program.
"$PROGRAM" /c >"$WORK/dialog.log" 2>&1 &
pid=$!
STARTED+=("$pid")
dialog="$(e2e_wait_window 600 "$pid" --name '^Zenthor 3D: Settings$')"
if [ -z "$dialog" ]; then
  fail "no settings dialog: $(head -3 "$WORK/dialog.log")"
else
  want="$(readlink -f "$(dirname "$PROGRAM")/../lib/zenthor3d/zenthor3d-gtk.so")"
  maps "$pid" "$want" || fail "the dialog did not load $want"
  maps "$pid" 'libgtk-3' || fail "the dialog has no GTK"
  echo "ok: the dialog runs on the module beside the program"
  xdotool windowfocus --sync "$dialog" key Escape
  e2e_wait_exit "$pid" 300 || fail "the dialog did not close"
fi

# A copy of the program alone, started from a folder that holds a planted module where
# the build tree's would be: no dialog, a line on stderr, the run ends at once.
LONE="$WORK/lone/programs"
PLANTED="$WORK/lone/cwd"
mkdir -p "$LONE" "$PLANTED/lib/zenthor3d" "$PLANTED/programs"
cp "$PROGRAM" "$LONE/zenthor3d"
echo "planted" >"$PLANTED/lib/zenthor3d/zenthor3d-gtk.so"
(cd "$PLANTED/programs" && exec "$LONE/zenthor3d" /c) >"$WORK/lone.log" 2>&1 &
pid=$!
STARTED+=("$pid")
e2e_wait_exit "$pid" 300 || fail "without its module the program did not end"
grep -q "zenthor3d-gtk.so is not installed beside the program" "$WORK/lone.log" \
  || fail "without its module the program said: $(head -2 "$WORK/lone.log")"
[ -z "$(xdotool search --name '^Zenthor 3D' 2>/dev/null)" ] || fail "a window appeared without the module"
echo "ok: no module, no dialog, one line on stderr"

if [ $FAILS -ne 0 ]; then echo "$FAILS failure(s)"; exit 1; fi
echo "all GTK module checks passed"
exit 0
