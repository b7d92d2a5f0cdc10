#!/usr/bin/env bash
# Builds a static libjpeg-turbo for MinGW-w64 from Debian's source package, once,
# into build/libjpeg-mingw (cached: a second run returns at once). Never vendored.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
PREFIX="${1:-$ROOT/build/libjpeg-mingw}"
if [ -f "$PREFIX/lib/libjpeg.a" ] && [ -f "$PREFIX/include/jpeglib.h" ]; then exit 0; fi
WORK="$ROOT/build/libjpeg-src"
rm -rf "$WORK" && mkdir -p "$WORK"
cd "$WORK"
apt-get source --download-only libjpeg-turbo >/dev/null 2>&1 || { apt-get update -qq && apt-get source --download-only libjpeg-turbo >/dev/null; }
tar xf libjpeg-turbo_*.orig.tar.* 
SRC="$(find . -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)"
cmake -S "$SRC" -B "$WORK/build" \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
  -DWITH_JPEG8=OFF -DWITH_ARITH_ENC=ON -DWITH_ARITH_DEC=ON >/dev/null
cmake --build "$WORK/build" -j"$(nproc)" --target jpeg-static >/dev/null
mkdir -p "$PREFIX/lib" "$PREFIX/include"
cp "$WORK/build/libjpeg.a" "$PREFIX/lib/libjpeg.a"
cp "$SRC/jpeglib.h" "$SRC/jmorecfg.h" "$SRC/jerror.h" "$WORK/build/jconfig.h" "$PREFIX/include/"
echo "libjpeg for MinGW in $PREFIX"
