#!/usr/bin/env bash
# The Debian package as a user and the archive's tools see it, without installing
# it: its control fields, dependencies found from the binaries, every path under
# /usr, the man page and changelog gzipped, a copyright file, stripped binaries, a
# desktop entry for /usr's program that MATE will list, and no error from lintian.
# Usage: linux_package.sh <zenthor3d_VERSION_amd64.deb> <version>
set -u
DEB="$1"
VERSION="$2"
WORK="$(mktemp -d /tmp/zenthor-package.XXXXXX)"

. "$(dirname "$0")/e2e_lib.sh"
trap e2e_cleanup EXIT

[ -f "$DEB" ] || { fail "no package at $DEB"; exit 1; }
[ "$(basename "$DEB")" = "zenthor3d_${VERSION}_amd64.deb" ] || fail "the file is named $(basename "$DEB")"

echo "== control fields"
field() { dpkg-deb -f "$DEB" "$1"; }
# field | what its value must match (an extended regular expression)
FIELDS=(
    "Package|^zenthor3d$"
    "Version|^${VERSION//./\\.}$"
    "Architecture|^amd64$"
    "Section|^x11$"
    "Priority|^optional$"
    "Maintainer|^[^<>]+ <[^@ ]+@[^@ ]+>$"
)
for entry in "${FIELDS[@]}"; do
    IFS='|' read -r name pattern <<<"$entry"
    value="$(field "$name")"
    grep -Eq "$pattern" <<<"$value" || fail "$name is \"$value\""
done
# A short description on the first line, a long one after it.
dpkg-deb -f "$DEB" Description >"$WORK/description"
short="$(head -n1 "$WORK/description")"
[ -n "$short" ] && [ "${#short}" -le 80 ] || fail "the short description is \"$short\""
[ "$(tail -n +2 "$WORK/description" | grep -c '[a-z]')" -ge 2 ] || fail "no long description"
# Found from the binaries: the C library, OpenGL, OpenAL and (for the dialog module) GTK.
depends="$(field Depends)"
note "Depends: $depends"
for lib in libc6 libgl1 libopenal1 libgtk-3-0 libx11-6; do
    grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends does not name $lib"
done

echo "== files"
mkdir -p "$WORK/tree"
dpkg-deb -x "$DEB" "$WORK/tree" || { fail "dpkg-deb -x failed"; exit 1; }
dpkg-deb -c "$DEB" | awk '{print $6}' >"$WORK/paths"
outside="$(grep -v '^\./usr/' "$WORK/paths" | grep -vx '\./')"
[ -z "$outside" ] || fail "paths outside /usr: $outside"
ROOT="$WORK/tree/usr"
for f in libexec/xscreensaver/zenthor3d bin/zenthor3d lib/zenthor3d/zenthor3d-gtk.so \
         share/xscreensaver/config/zenthor3d.xml share/applications/screensavers/zenthor3d.desktop \
         share/man/man6/zenthor3d.6.gz share/doc/zenthor3d/copyright share/doc/zenthor3d/changelog.gz \
         share/doc/zenthor3d/index.html; do
    [ -e "$ROOT/$f" ] || fail "missing /usr/$f"
done
[ "$(readlink "$ROOT/bin/zenthor3d")" = ../libexec/xscreensaver/zenthor3d ] || fail "/usr/bin/zenthor3d does not link to the program"
for gz in share/man/man6/zenthor3d.6.gz share/doc/zenthor3d/changelog.gz; do
    gzip -t "$ROOT/$gz" 2>/dev/null || fail "$gz is not gzip data"
done
zcat "$ROOT/share/man/man6/zenthor3d.6.gz" 2>/dev/null | grep -q '^\.TH ZENTHOR3D 6' || fail "the man page is not the program's"
zcat "$ROOT/share/doc/zenthor3d/changelog.gz" 2>/dev/null | head -n1 | grep -q "^zenthor3d ($VERSION)" ||
    fail "the changelog's first entry is not version $VERSION"
grep -q '^Copyright: ' "$ROOT/share/doc/zenthor3d/copyright" || fail "the copyright file names no copyright"
for bin in libexec/xscreensaver/zenthor3d lib/zenthor3d/zenthor3d-gtk.so; do
    what="$(file -b "$ROOT/$bin")"
    case "$what" in
        ELF*", stripped"*) ;;
        *) fail "$bin is not a stripped ELF file: $what" ;;
    esac
done
DESKTOP="$ROOT/share/applications/screensavers/zenthor3d.desktop"
grep -qx 'Exec=/usr/libexec/xscreensaver/zenthor3d -root' "$DESKTOP" || fail "the desktop entry does not start /usr's program"
grep -q '^NoDisplay=true' "$DESKTOP" && fail "the desktop entry is hidden, so MATE does not list it"
desktop-file-validate "$DESKTOP" >"$WORK/validate.log" 2>&1 || fail "desktop-file-validate: $(cat "$WORK/validate.log")"

echo "== lintian"
if ! command -v lintian >/dev/null 2>&1; then
    fail "lintian is not installed (scripts/deps.sh installs it)"
else
    lintian "$DEB" >"$WORK/lintian.log" 2>&1
    status=$?
    grep '^[EW]: ' "$WORK/lintian.log" | sed 's/^/  lintian: /'
    errors="$(grep -c '^E: ' "$WORK/lintian.log")"
    [ "$errors" -eq 0 ] || fail "lintian reports $errors error(s)"
    [ "$status" -eq 0 ] || [ "$errors" -ne 0 ] || fail "lintian exited with $status: $(grep -v '^[EWIN]: \|root privileges' "$WORK/lintian.log" | head -3)"
fi

if [ $FAILS -ne 0 ]; then echo "$FAILS failure(s)"; exit 1; fi
echo "all package checks passed"
exit 0
