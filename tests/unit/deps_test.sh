#!/usr/bin/env bash
# scripts/deps.sh against stand-in dpkg-query, apt-get, sudo and id on a PATH of
# our own: which packages it asks apt for in each machine state, whether it goes
# through sudo, and how it ends when it cannot install. Nothing real is installed,
# and the steps that would write to /etc and /usr/local write into a scratch root.
# Usage: deps_test.sh <scripts/deps.sh>
set -u
DEPS="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
WORK="$(mktemp -d /tmp/zenthor-deps-test.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
FAILS=0
fail() { echo "FAIL: $*"; FAILS=$((FAILS + 1)); }

# The real tools the script needs besides the stand-ins; nothing else is on PATH,
# so a missing sudo is really missing.
TOOLS="$WORK/tools"
mkdir -p "$TOOLS"
for t in bash env grep mktemp tail rm cat tee ln mkdir sed; do
    ln -s "$(command -v "$t")" "$TOOLS/$t"
done

# dpkg-query -W -f='${Package} ${db:Status-Status}\n' NAMES...: answers from the
# state file ("name status" lines); a name not in it was never installed, which
# dpkg reports on stderr with exit status 1.
cat >"$TOOLS/dpkg-query" <<'EOF'
#!/bin/bash
shift 2
status=0
for p in "$@"; do
    line="$(grep -m1 "^$p " "$STUB_STATE" 2>/dev/null)"
    if [ -n "$line" ]; then echo "$line"; else echo "dpkg-query: no packages found matching $p" >&2; status=1; fi
done
exit $status
EOF
# apt-get: records each call with the user it ran as, and its -o options apart
# (one line a call in apt-options); fails the sub-command named in STUB_APT_FAIL.
cat >"$TOOLS/apt-get" <<'EOF'
#!/bin/bash
opts=""
while [ "${1:-}" = -o ]; do opts="$opts $2"; shift 2; done
echo "${opts# }" >>"$STUB_LOG/apt-options"
echo "${STUB_USER:-user}|${DEBIAN_FRONTEND:-}|$*" >>"$STUB_LOG/apt"
if [ "${STUB_APT_FAIL:-}" = "$1" ]; then echo "E: Unable to locate package" ; exit 100; fi
exit 0
EOF
# sudo: records the call and runs the command as "root".
cat >"$TOOLS/sudo" <<'EOF'
#!/bin/bash
echo "$*" >>"$STUB_LOG/sudo"
STUB_USER=root exec "$@"
EOF
# id -u: the user the test plays.
cat >"$TOOLS/id" <<'EOF'
#!/bin/bash
echo "${STUB_UID:-0}"
EOF
# chmcmd is reachable, so the script has no link to make.
printf '#!/bin/bash\nexit 0\n' >"$TOOLS/chmcmd"
chmod +x "$TOOLS"/dpkg-query "$TOOLS"/apt-get "$TOOLS"/sudo "$TOOLS"/id "$TOOLS"/chmcmd
PATH_WITH_SUDO="$TOOLS"
NO_SUDO_TOOLS="$WORK/tools-no-sudo"
mkdir -p "$NO_SUDO_TOOLS"
for t in "$TOOLS"/*; do [ "$(basename "$t")" = sudo ] || ln -s "$t" "$NO_SUDO_TOOLS/"; done

# Runs the script in a fresh case folder. $1: state file content; $2: uid; $3: PATH;
# $4: sub-command apt fails; $5: "src" when a deb-src entry exists already.
run_deps() {
    CASE="$(mktemp -d "$WORK/case.XXXXXX")"
    mkdir -p "$CASE/log" "$CASE/root/etc/apt/sources.list.d" "$CASE/root/usr/local/bin"
    printf '%s' "$1" >"$CASE/state"
    if [ "${5:-}" = src ]; then
        printf 'Types: deb-src\nURIs: http://example.invalid/debian\n' >"$CASE/root/etc/apt/sources.list.d/src.sources"
    fi
    : >"$CASE/log/apt"
    env -i PATH="$3" STUB_STATE="$CASE/state" STUB_LOG="$CASE/log" STUB_UID="$2" STUB_APT_FAIL="${4:-}" \
        ZENTHOR_DEPS_TEST_ROOT="$CASE/root" bash "$DEPS" >"$CASE/out" 2>"$CASE/err"
    STATUS=$?
}

# What was asked to be installed, one name a line, sorted.
asked_for() { grep '|install ' "$CASE/log/apt" | sed 's/.*--no-install-recommends //' | tr ' ' '\n' | sed '/^$/d' | sort; }

# The full list, as the script asks for it on a machine that has none of it.
run_deps "" 0 "$PATH_WITH_SUDO" "" src
[ "$STATUS" -eq 0 ] || fail "fresh machine: exit status $STATUS ($(cat "$CASE/err"))"
mapfile -t ALL < <(asked_for)
[ "${#ALL[@]}" -gt 10 ] || { fail "fresh machine: asked apt for only ${#ALL[@]} packages"; exit 1; }
grep -q '^user|noninteractive|update' "$CASE/log/apt" || fail "fresh machine: no apt-get update before the install"
[ "$(head -n1 "$CASE/log/apt" | cut -d'|' -f3 | cut -d' ' -f1)" = update ] || fail "fresh machine: update does not come first"
[ ! -s "$CASE/log/sudo" ] || fail "fresh machine as root: went through sudo"
# Builds and tests run side by side on one machine: every apt call waits for the
# dpkg lock for a while instead of failing when another one holds it.
while read -r opts; do
    case " $opts " in
        *" DPkg::Lock::Timeout="[1-9][0-9]*) ;;
        *) fail "fresh machine: an apt-get call without a lock timeout (options: \"$opts\")" ;;
    esac
done <"$CASE/log/apt-options"
[ "$(wc -l <"$CASE/log/apt-options")" -eq "$(wc -l <"$CASE/log/apt")" ] || fail "fresh machine: apt calls and their options differ in number"
# What `make package` and the package's end-to-end test call on top of the build:
# lintian, dpkg-shlibdeps' file, MATE's screen saver with a session bus and
# GSettings that keep what is set, XScreenSaver's settings program; makensis for the
# Windows installer, and git, which gives the packages' SOURCE_DATE_EPOCH and the
# clones of `make reproducible`.
for p in lintian file dpkg-dev mate-screensaver dbus dconf-gsettings-backend libglib2.0-bin xscreensaver nsis git; do
    printf '%s\n' "${ALL[@]}" | grep -qx "$p" || fail "fresh machine: $p is not among what it installs"
done

installed_state() {  # every package installed, except the names given with their state
    local p line
    for p in "${ALL[@]}"; do
        line="$p installed"
        for override in "$@"; do [ "${override%% *}" = "$p" ] && line="$override"; done
        [ "${line#* }" = unknown ] || echo "$line"
    done
}
A="${ALL[0]}" B="${ALL[1]}" C="${ALL[2]}" D="${ALL[3]}"
printf '%s\n' "$A" "$B" "$C" | sort >"$WORK/expect_half"

echo "== which packages are asked for"
# name | packages not fully installed ("name state", ',' between) | uid | PATH | expected (file, or "none")
CASES=(
    "half-installed, config-files and never installed|$A half-installed,$B config-files,$C unknown|0|$PATH_WITH_SUDO|$WORK/expect_half"
    "all present||0|$PATH_WITH_SUDO|none"
    "all present, not root, no sudo||1000|$NO_SUDO_TOOLS|none"
    "some missing, not root, through sudo|$A unknown,$B half-installed,$C not-installed|1000|$PATH_WITH_SUDO|$WORK/expect_half"
)
for entry in "${CASES[@]}"; do
    IFS='|' read -r name overrides uid path expect <<<"$entry"
    IFS=',' read -r -a list <<<"$overrides"
    run_deps "$(installed_state "${list[@]}")"$'\n' "$uid" "$path" "" src
    [ "$STATUS" -eq 0 ] || fail "$name: exit status $STATUS ($(cat "$CASE/err"))"
    if [ "$expect" = none ]; then
        [ ! -s "$CASE/log/apt" ] || fail "$name: apt was asked: $(cat "$CASE/log/apt")"
    else
        diff <(asked_for) "$expect" >/dev/null || fail "$name: asked for $(asked_for | tr '\n' ' ')instead of $(tr '\n' ' ' <"$expect")"
        if [ "$uid" = 0 ]; then
            [ ! -s "$CASE/log/sudo" ] || fail "$name: went through sudo as root"
        else
            grep -q '^root|noninteractive|install ' "$CASE/log/apt" || fail "$name: apt-get install did not run through sudo with the apt environment"
        fi
    fi
done
# A single package never installed is all that is asked for.
run_deps "$(installed_state "$D unknown")"$'\n' 0 "$PATH_WITH_SUDO" "" src
[ "$(asked_for)" = "$D" ] || fail "one unknown package: asked for $(asked_for | tr '\n' ' ')"

echo "== when it cannot install"
# name | uid | PATH | apt sub-command that fails | text the last line names
FAIL_CASES=(
    "apt-get install fails|0|$PATH_WITH_SUDO|install|could not install"
    "apt-get update fails|0|$PATH_WITH_SUDO|update|update failed"
    "not root and no sudo|1000|$NO_SUDO_TOOLS||run as root or install sudo"
)
for entry in "${FAIL_CASES[@]}"; do
    IFS='|' read -r name uid path failing text <<<"$entry"
    run_deps "$(installed_state "$A unknown")"$'\n' "$uid" "$path" "$failing" src
    [ "$STATUS" -ne 0 ] || fail "$name: exit status 0"
    last="$(tail -n1 "$CASE/err")"
    [ "$(grep -c '^deps: ' "$CASE/err")" -eq 1 ] || fail "$name: not exactly one deps: line: $(cat "$CASE/err")"
    case "$last" in
        "deps: "*"$text"*) ;;
        *) fail "$name: last line is \"$last\"" ;;
    esac
    if [ -z "$failing" ]; then [ ! -s "$CASE/log/apt" ] || fail "$name: apt was asked anyway"; fi
done

echo "== the deb-src entry"
run_deps "$(installed_state)"$'\n' 0 "$PATH_WITH_SUDO" "" ""
[ "$STATUS" -eq 0 ] || fail "no deb-src: exit status $STATUS ($(cat "$CASE/err"))"
grep -q '^Types: deb-src' "$CASE/root/etc/apt/sources.list.d/zenthor-src.sources" 2>/dev/null ||
    fail "no deb-src: no entry written"
[ "$(cut -d'|' -f3 "$CASE/log/apt")" = "update -q" ] || fail "no deb-src: apt calls were $(cat "$CASE/log/apt")"
run_deps "$(installed_state)"$'\n' 1000 "$NO_SUDO_TOOLS" "" ""
[ "$STATUS" -ne 0 ] && grep -q '^deps: .*deb-src.*run as root' "$CASE/err" ||
    fail "no deb-src, no sudo: status $STATUS, $(cat "$CASE/err")"

if [ $FAILS -ne 0 ]; then echo "$FAILS failure(s)"; exit 1; fi
echo "all deps.sh checks passed"
