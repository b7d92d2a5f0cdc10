#!/usr/bin/env bash
# Runs every test layer over builds that `make test` has made, and ends with one
# summary line. Build folders come from the environment (the Makefile passes them).
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
HOST_DIR="${ZENTHOR_HOST_DIR:-$ROOT/build/host}"
ASAN_DIR="${ZENTHOR_ASAN_DIR:-$ROOT/build/asan}"
WIN_DIR="${ZENTHOR_WIN_DIR:-$ROOT/build/win}"
# Tests that drive the Windows program find it through this.
export ZENTHOR_WIN_DIR="$WIN_DIR"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
JOBS="$(nproc)"; [ "$JOBS" -gt 8 ] && JOBS=8
status=0
failed=()

# Both programs must exist before anything is run against them.
for program in "$HOST_DIR/programs/zenthor3d" "$WIN_DIR/programs/Zenthor3D.scr"; do
  if [ ! -f "$program" ]; then
    echo "missing program: $program"
    status=1; failed+=("programs")
  fi
done

# Unit tests (sanitized build).
(cd "$ASAN_DIR" && ctest -L unit --output-on-failure -j"$JOBS") || { status=1; failed+=("unit"); }
# Offscreen GL and end-to-end (both programs' smoke runs), optimised host build; the
# benchmarks are `make bench`'s.
(cd "$HOST_DIR" && ctest -LE 'unit|bench' --output-on-failure -j"$JOBS") || { status=1; failed+=("gl/e2e"); }
# Short bounded fuzz runs (clang + libFuzzer build of its own).
bash scripts/run-fuzz.sh "${FUZZ_SECONDS:-10}" || { status=1; failed+=("fuzz"); }

if [ $status = 0 ]; then echo "run-tests: all layers passed"; else echo "run-tests: FAILED: ${failed[*]}"; fi
exit $status
