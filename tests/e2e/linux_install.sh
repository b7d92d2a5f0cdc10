#!/usr/bin/env bash
# The installed tree, as `make install DESTDIR=...` makes it from a host build: the
# files where XScreenSaver, xfce4-screensaver and MATE look; the settings description
# well formed and every option in it accepted by the program; the man page renders;
# the desktop entry validates; "More Info..." opens the help found from the
# program's own path (installed tree or build tree), never the current folder's.
# Usage: linux_install.sh <host build folder>
set -u
BUILD="$(cd "$1" && pwd)"
WORK="$(mktemp -d /tmp/zenthor-install.XXXXXX)"

. "$(dirname "$0")/e2e_lib.sh"
trap e2e_cleanup EXIT

echo "== the tree"
STAGE="$WORK/stage"
DESTDIR="$STAGE" cmake --install "$BUILD" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; fail "cmake --install failed"; exit 1; }
PREFIX="$(grep -m1 '^CMAKE_INSTALL_PREFIX:' "$BUILD/CMakeCache.txt" | cut -d= -f2)"
ROOT="$STAGE$PREFIX"
PROG="$ROOT/libexec/xscreensaver/zenthor3d"
for f in libexec/xscreensaver/zenthor3d bin/zenthor3d share/xscreensaver/config/zenthor3d.xml \
         share/applications/screensavers/zenthor3d.desktop share/man/man6/zenthor3d.6.gz \
         share/doc/zenthor3d/index.html share/doc/zenthor3d/settings.html share/doc/zenthor3d/install.html \
         lib/zenthor3d/zenthor3d-gtk.so; do
    [ -e "$ROOT/$f" ] || fail "missing $PREFIX/$f"
done
[ -x "$PROG" ] || fail "the program is not executable"
[ "$(readlink "$ROOT/bin/zenthor3d")" = ../libexec/xscreensaver/zenthor3d ] || fail "bin/zenthor3d does not link to the program"
[ "$(readlink -f "$ROOT/bin/zenthor3d")" = "$(readlink -f "$PROG")" ] || fail "bin/zenthor3d does not resolve"

echo "== the desktop entry"
DESKTOP="$ROOT/share/applications/screensavers/zenthor3d.desktop"
desktop-file-validate "$DESKTOP" >"$WORK/validate.log" 2>&1 || { fail "desktop-file-validate: $(cat "$WORK/validate.log")"; }
grep -qx "Exec=$PREFIX/libexec/xscreensaver/zenthor3d -root" "$DESKTOP" || fail "Exec does not start the installed program with -root"
grep -qx "TryExec=$PREFIX/libexec/xscreensaver/zenthor3d" "$DESKTOP" || fail "TryExec does not name the installed program"
grep -qx 'Type=Application' "$DESKTOP" && grep -q '^Categories=.*Screensaver;' "$DESKTOP" || fail "not an Application in Screensaver"
# MATE's screen saver passes over hidden entries: the theme would not be found.
grep -q '^NoDisplay=true' "$DESKTOP" && fail "the desktop entry is hidden (NoDisplay=true)"

echo "== the man page"
if MANWIDTH=80 man -l "$ROOT/share/man/man6/zenthor3d.6.gz" >"$WORK/man.txt" 2>"$WORK/man.err"; then
    [ ! -s "$WORK/man.err" ] || fail "man page warnings: $(head -3 "$WORK/man.err")"
    for word in -root -window-id XSCREENSAVER_WINDOW --fps --sounds --demon --camera-speed --max-fps FILES "EXIT STATUS"; do
        grep -q -- "$word" "$WORK/man.txt" || fail "the man page does not mention $word"
    done
else
    fail "man -l failed: $(head -3 "$WORK/man.err")"
fi

echo "== the settings description"
XML="$ROOT/share/xscreensaver/config/zenthor3d.xml"
xmllint --noout "$XML" 2>"$WORK/xml.err" || fail "zenthor3d.xml is not well formed: $(cat "$WORK/xml.err")"
[ "$(xmllint --xpath 'string(/screensaver/@name)' "$XML")" = zenthor3d ] || fail "the description names another program"
# Every argument it can put on the command line: flags as they are, numbers at their
# low, default and high values.
ARGS=()
attr() { xmllint --xpath "string($1)" "$XML"; }
for kind in boolean command; do
    for i in $(seq 1 "$(attr "count(//$kind)")"); do
        for name in arg arg-set arg-unset; do
            a="$(attr "//$kind[$i]/@$name")"
            [ -n "$a" ] && ARGS+=("$a")
        done
    done
done
for i in $(seq 1 "$(attr 'count(//number)')"); do
    arg="$(attr "//number[$i]/@arg")"
    for v in "$(attr "//number[$i]/@low")" "$(attr "//number[$i]/@default")" "$(attr "//number[$i]/@high")"; do
        ARGS+=("${arg//%/$v}")
    done
done
note "arguments: ${ARGS[*]}"
[ "${#ARGS[@]}" -ge 9 ] || fail "found only ${#ARGS[@]} arguments in the description"

e2e_private_user "$WORK/user"
export ALSOFT_DRIVERS=null
e2e_start_xvfb "$WORK" -br || exit 1
xlogo -name zhelper -geometry 320x240+10+10 >/dev/null 2>&1 &
STARTED+=("$!")
HELPER="$(e2e_wait_window 300 "$!" --classname '^zhelper$')"
if [ -z "$HELPER" ]; then
    fail "no helper window"
else
    for arg in "${ARGS[@]}"; do
        # shellcheck disable=SC2086
        "$PROG" -window-id "$HELPER" $arg >"$WORK/opt.log" 2>&1 &
        pid=$!
        STARTED+=("$pid")
        sleep 1
        if kill -0 "$pid" 2>/dev/null; then
            kill -TERM "$pid"
            e2e_wait_exit "$pid" 300 || fail "$arg: the run did not end on SIGTERM"
        else
            fail "$arg: the program did not run for a second: $(head -2 "$WORK/opt.log")"
        fi
        [ ! -s "$WORK/opt.log" ] || fail "$arg: wrote to stderr: $(head -2 "$WORK/opt.log")"
    done
fi

echo "== More Info... opens the program's own help"
# A handler for HTML that writes down what it was asked to open.
export XDG_DATA_HOME="$WORK/user/data"
mkdir -p "$XDG_DATA_HOME/applications"
cat >"$WORK/record.sh" <<EOF
#!/bin/sh
echo "\$1" >>"$WORK/opened"
EOF
chmod +x "$WORK/record.sh"
cat >"$XDG_DATA_HOME/applications/zrecord.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Record
Exec=$WORK/record.sh %u
MimeType=text/html;
EOF
printf '[Default Applications]\ntext/html=zrecord.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
# A folder with documents of the same names, current when the program starts.
PLANTED="$WORK/planted"
mkdir -p "$PLANTED/share/doc/zenthor3d"
for f in index.html ReadMe.chm share/doc/zenthor3d/index.html; do echo planted >"$PLANTED/$f"; done
# program | the help it must open
HELP_CASES=("$PROG|$ROOT/share/doc/zenthor3d/index.html"
            "$ROOT/bin/zenthor3d|$ROOT/share/doc/zenthor3d/index.html"
            "$BUILD/programs/zenthor3d|$BUILD/share/doc/zenthor3d/index.html")
for entry in "${HELP_CASES[@]}"; do
    IFS='|' read -r program expect <<<"$entry"
    rm -f "$WORK/opened"
    (cd "$PLANTED" && exec "$program" /c) >"$WORK/c.log" 2>&1 &
    pid=$!
    STARTED+=("$pid")
    dialog="$(e2e_wait_window 600 "$pid" --name '^Zenthor 3D: Settings$')"
    if [ -z "$dialog" ]; then fail "$program: no dialog"; e2e_stop_pid "$pid"; continue; fi
    sleep 0.5
    xdotool windowfocus --sync "$dialog" key alt+m
    e2e_until 30 test -s "$WORK/opened"
    # The handler gets a path or a file URI, as GIO sees fit.
    opened="$(head -n1 "$WORK/opened" 2>/dev/null)"
    opened="${opened#file://}"
    want="$(readlink -f "$expect")"
    [ "$opened" = "$want" ] || fail "$program: More Info... opened \"$opened\", not \"$want\""
    xdotool windowfocus --sync "$dialog" key Escape
    e2e_wait_exit "$pid" 300 || fail "$program: the dialog did not close"
    e2e_stop_pid "$pid"
done

if [ $FAILS -ne 0 ]; then echo "$FAILS failure(s)"; exit 1; fi
echo "all install checks passed"
exit 0
