#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) in their own build directory if
# needed and runs each one for the given number of seconds.
#   scripts/run-fuzz.sh [SECONDS]      (default 60; ZENTHOR_FUZZ_BUILD overrides the directory)
# Targets are the build's targets named fuzz_* (or *_fuzz / *_fuzzer); seeds come from
# tests/fuzz/seeds/<name without the fuzz_ prefix>/ when that folder exists, and the
# growing corpus stays in the build directory. A crash leaves its input and log there.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_EACH="${1:-60}"
BUILD="${ZENTHOR_FUZZ_BUILD:-$ROOT/build/fuzz}"
JOBS="${FUZZ_JOBS:-8}"

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  echo "fuzz: configuring $BUILD with clang"
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZENTHOR_FUZZ=ON -DZENTHOR_SANITIZE=ON \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    >"$BUILD.configure.log" 2>&1 || { echo "fuzz: configure failed"; tail -30 "$BUILD.configure.log"; exit 1; }
fi

targets=$(cmake --build "$BUILD" --target help 2>/dev/null |
  sed -n 's/^\.\.\. \([A-Za-z0-9_]*\).*/\1/p' | grep -E '^fuzz_|_fuzz(er)?$' | sort -u)
if [ -z "$targets" ]; then
  echo "fuzz: no fuzz targets in $BUILD"
  exit 1
fi
# shellcheck disable=SC2086
if ! cmake --build "$BUILD" -j"$JOBS" --target $targets >"$BUILD/build.log" 2>&1; then
  echo "fuzz: build failed"
  grep -E 'error' -A3 "$BUILD/build.log" | head -40
  exit 1
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}:allocator_may_return_null=1"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT/tests/fuzz/lsan_suppressions.txt}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
for t in $targets; do
  exe=$(find "$BUILD" -type f -name "$t" -perm -u+x | head -1)
  [ -n "$exe" ] || { echo "fuzz: $t not built"; status=1; continue; }
  corpus="$BUILD/corpus/$t"
  artifacts="$BUILD/artifacts/$t/"
  mkdir -p "$corpus" "$artifacts"
  seed_name="${t#fuzz_}"
  seeds=()
  [ -d "$ROOT/tests/fuzz/seeds/$seed_name" ] && seeds=("$ROOT/tests/fuzz/seeds/$seed_name")
  log="$BUILD/$t.log"
  if "$exe" -max_total_time="$SECONDS_EACH" -timeout=30 -rss_limit_mb=2048 -max_len=65536 \
       -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "fuzz: $t clean (${runs:-?} runs in ${SECONDS_EACH}s)"
  else
    echo "fuzz: $t FAILED (log: $log)"
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -20
    status=1
  fi
done
exit $status
