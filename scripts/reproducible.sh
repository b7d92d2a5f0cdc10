#!/usr/bin/env bash
# Checks that the packages build to the same bytes: two clean clones of the last commit,
# in two folders of different names and at different times, each run `make package`
# with nothing set in the environment, and their zenthor3d_<version>_amd64.deb,
# Zenthor3D-<version>-setup.exe and Zenthor3D.scr must be byte-identical. The second
# copy's files carry another date (a checkout made days later), and it builds in
# another time zone with another umask. Only what goes into the packages is built (no
# tests). Where bytes differ, the differing files (and, for the .deb, members) are named.
#   scripts/reproducible.sh        (make reproducible; JOBS from the Makefile)
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
JOBS="${JOBS:-4}"
WORK="$(mktemp -d /tmp/zenthor-reproducible-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "reproducible: $*" >&2; exit 1; }

commit="$(git -C "$ROOT" rev-parse HEAD)" || fail "not a git work tree: $ROOT"
version="$(sed -n 's/^project(Zenthor3D VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")"
[ -n "$version" ] || fail "no version in CMakeLists.txt"
if [ -n "$(git -C "$ROOT" status --porcelain --untracked-files=no)" ]; then
  echo "reproducible: the work tree has changes that are not committed; the check builds commit ${commit:0:12}"
fi
PACKAGES=("build/host/zenthor3d_${version}_amd64.deb" "build/win/Zenthor3D-${version}-setup.exe"
          "build/win/programs/Zenthor3D.scr")

# build_copy <folder> <time zone> <umask> [date of the files]: clones the commit there and
# makes the packages, with nothing set in the environment but the time zone; the build
# folders are named, so folders the caller's environment names do not move them.
build_copy() {
  local dir="$1" zone="$2" mask="$3" date="${4:-}" start
  (
    umask "$mask"
    git clone -q --no-hardlinks "$ROOT" "$dir" && git -C "$dir" checkout -q "$commit" || exit 1
    [ -z "$date" ] || find "$dir" -path "$dir/.git" -prune -o -exec touch -h -d "$date" {} +
  ) || fail "cannot clone $ROOT into $dir"
  start=$(date +%s)
  echo "reproducible: building $dir (TZ=$zone, umask $mask${date:+, files dated $date})"
  if ! (cd "$dir" && umask "$mask" && env -u SOURCE_DATE_EPOCH TZ="$zone" \
          make package JOBS="$JOBS" HOST=build/host ASAN=build/asan WIN=build/win HOST_CONFIG=-DZENTHOR_TESTS=OFF >"$dir.log" 2>&1); then
    tail -n 30 "$dir.log" >&2
    fail "make package failed in $dir (log above)"
  fi
  echo "reproducible: built in $(( $(date +%s) - start )) s"
}

build_copy "$WORK/first" UTC 022
build_copy "$WORK/second-copy-elsewhere" NZST-12 002 "@$(( $(date +%s) - 3 * 86400 ))"

# Names the members of two .deb files that differ, and the data files inside.
explain_deb() {
  local a="$1" b="$2" side member
  for side in a b; do
    mkdir -p "$WORK/deb-$side"
    (cd "$WORK/deb-$side" && ar x "$([ $side = a ] && echo "$a" || echo "$b")")
  done
  for member in $(ls "$WORK/deb-a"); do
    cmp -s "$WORK/deb-a/$member" "$WORK/deb-b/$member" && continue
    echo "  member $member differs"
    case "$member" in
      *.tar.*)
        diff <(tar tvf "$WORK/deb-a/$member") <(tar tvf "$WORK/deb-b/$member") | sed 's/^/    /' | head -n 20
        mkdir -p "$WORK/deb-a/x-$member" "$WORK/deb-b/x-$member"
        tar xf "$WORK/deb-a/$member" -C "$WORK/deb-a/x-$member"
        tar xf "$WORK/deb-b/$member" -C "$WORK/deb-b/x-$member"
        diff -rq "$WORK/deb-a/x-$member" "$WORK/deb-b/x-$member" | sed 's/^/    /' | head -n 20
        ;;
    esac
  done
}

status=0
for package in "${PACKAGES[@]}"; do
  a="$WORK/first/$package"
  b="$WORK/second-copy-elsewhere/$package"
  if [ ! -f "$a" ] || [ ! -f "$b" ]; then
    echo "reproducible: FAIL: $package was not made"; status=1; continue
  fi
  if cmp -s "$a" "$b"; then
    echo "reproducible: ok: $(basename "$package") is the same in both builds ($(sha256sum <"$a" | cut -c1-16)...)"
  else
    echo "reproducible: FAIL: $(basename "$package") differs in $(cmp -l "$a" "$b" | wc -l) bytes"
    cmp -l "$a" "$b" | head -n 8 | sed 's/^/  offset, bytes: /'
    case "$package" in *.deb) explain_deb "$a" "$b" ;; esac
    status=1
  fi
done
[ "$status" = 0 ] && echo "reproducible: both builds of ${commit:0:12} gave the same packages"
exit $status
