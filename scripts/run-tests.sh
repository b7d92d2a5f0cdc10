#!/usr/bin/env bash
# Runs every test layer and prints one closing summary line.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
# Unit tests (sanitized build): the unit_ labels.
(cd build/asan && ctest -L unit --output-on-failure -j"$(nproc)") || status=1
# Offscreen GL, end-to-end and short fuzz runs (optimised host build).
(cd build/host && ctest -LE unit --output-on-failure -j"$(nproc)") || status=1
# Short bounded fuzz runs (clang + libFuzzer build of its own).
if [ -f scripts/run-fuzz.sh ]; then bash scripts/run-fuzz.sh "${FUZZ_SECONDS:-10}" || status=1; fi
exit $status
