#!/usr/bin/env bash
# Installs every Debian package the builds and tests use. Works from any machine
# state: dpkg is asked what is fully installed, and apt only for the rest, so the
# all-present case asks apt for nothing. Runs as root, or through sudo otherwise.
# Ends with one clear line and a non-zero status when it cannot install.
set -uo pipefail

PACKAGES=(
  build-essential cmake g++ clang libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev valgrind
  libjpeg62-turbo-dev
  libgl1-mesa-dev libglu1-mesa-dev libosmesa6-dev mesa-utils
  libx11-dev libxrandr-dev libxext-dev libxfixes-dev
  libopenal-dev libopenal1 libasound2-dev alsa-utils
  libgtk-3-dev libglib2.0-dev
  libfreetype-dev fonts-dejavu-core
  libpng-dev
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 mingw-w64-tools
  wine wine64
  xvfb xdotool x11-utils x11-apps imagemagick
  xscreensaver libxml2-utils desktop-file-utils man-db groff-base shared-mime-info procps
  fp-utils-3.2.2 sox nsis git
  dpkg-dev nasm
  file lintian passwd util-linux
  mate-screensaver dbus dconf-gsettings-backend libglib2.0-bin
)

# Tests run the script against stand-in commands and point this at a scratch
# folder, so that the steps below never write to the real /etc or /usr/local.
ROOT="${ZENTHOR_DEPS_TEST_ROOT:-}"

fail() {
  echo "deps: $*" >&2
  exit 1
}

# One dpkg query for the whole list keeps the all-present case quick. dpkg-query
# exits non-zero when a name was never installed, which is an answer, not an error;
# only packages whose status is exactly "installed" count (half-installed or
# config-files do not).
installed="$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)"
missing=()
for p in "${PACKAGES[@]}"; do
  grep -qxF "$p installed" <<<"$installed" || missing+=("$p")
done

SUDO=()
NO_SUDO=""
if [ "$(id -u)" != 0 ]; then
  command -v sudo >/dev/null 2>&1 || NO_SUDO=1
  SUDO=(sudo)
fi
# Every step that changes the system calls this first.
need_root() {
  [ -z "$NO_SUDO" ] || fail "cannot $1: run as root or install sudo"
}

# Runs apt-get quietly; its own output is shown only when it fails. Other builds on
# the same machine may hold the dpkg lock: apt waits for it (up to 10 minutes)
# instead of failing at once.
apt_quiet() {
  local log
  log="$(mktemp)"
  if "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@" >"$log" 2>&1; then
    rm -f "$log"
    return 0
  fi
  tail -n 20 "$log" >&2
  rm -f "$log"
  return 1
}

if [ ${#missing[@]} -gt 0 ]; then
  need_root "install ${missing[*]}"
  echo "deps: installing ${missing[*]}"
  apt_quiet update -q || fail "apt-get update failed; cannot install ${missing[*]}"
  apt_quiet install -y -q --no-install-recommends "${missing[@]}" \
    || fail "apt-get could not install ${missing[*]}"
fi

# chmcmd lives in fp-utils; make sure the command is reachable under its plain name.
if ! command -v chmcmd >/dev/null 2>&1; then
  for c in /usr/bin/chmcmd-3.2.2 /usr/lib/fpc/*/chmcmd; do
    if [ -x "$c" ]; then need_root "link chmcmd"; "${SUDO[@]}" ln -sf "$c" "$ROOT/usr/local/bin/chmcmd" || fail "cannot link chmcmd"; break; fi
  done
fi

# deb-src entry, needed once to fetch the libjpeg-turbo source for the Windows build.
if ! grep -rqs '^Types:.*deb-src' "$ROOT/etc/apt/sources.list.d/" && ! grep -qs '^deb-src' "$ROOT/etc/apt/sources.list"; then
  need_root "add a deb-src entry"
  echo "deps: adding a deb-src entry"
  "${SUDO[@]}" tee "$ROOT/etc/apt/sources.list.d/zenthor-src.sources" >/dev/null <<'SRC' || fail "cannot add the deb-src entry"
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  apt_quiet update -q || fail "apt-get update failed after adding the deb-src entry"
fi
exit 0
