#!/usr/bin/env bash
# Installs every Debian package the builds and tests use. Idempotent and quick
# when everything is already present: dpkg is asked first, apt only for what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake g++ clang libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev valgrind
  libjpeg62-turbo-dev
  libgl1-mesa-dev libglu1-mesa-dev libosmesa6-dev mesa-utils
  libx11-dev libxrandr-dev libxext-dev
  libopenal-dev libopenal1 libasound2-dev alsa-utils
  libgtk-3-dev libglib2.0-dev
  libfreetype-dev fonts-dejavu-core
  libpng-dev
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 mingw-w64-tools
  wine wine64
  xvfb xdotool x11-utils x11-apps imagemagick
  fp-utils-3.2.2 sox
  dpkg-dev nasm
)

# One dpkg query for the whole list keeps the all-present case quick.
installed="$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null | awk '/ install ok installed$/ {print $1}')"
missing=()
for p in "${PACKAGES[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
done

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# chmcmd lives in fp-utils; make sure the command is reachable under its plain name.
if ! command -v chmcmd >/dev/null 2>&1; then
  for c in /usr/bin/chmcmd-3.2.2 /usr/lib/fpc/*/chmcmd; do
    if [ -x "$c" ]; then $SUDO ln -sf "$c" /usr/local/bin/chmcmd; break; fi
  done
fi

# deb-src entry, needed once to fetch the libjpeg-turbo source for the Windows build.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  echo "deps: adding a deb-src entry"
  $SUDO tee /etc/apt/sources.list.d/zenthor-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  $SUDO apt-get update -qq
fi
exit 0
