#!/usr/bin/env bash
# The renderer's benchmarks, one step per ctest entry (label bench; `make bench` runs
# them and then prints the tables with tools/bench_report.py). Figures only: nothing
# here passes or fails on a number; a step fails only when a program cannot run.
#   render_bench.sh STEP BUILD_DIR
# Steps:
#   pairs      Google Benchmark pairs (full frame alternating with an empty frame) through
#              GLX and offscreen, llvmpipe's default threads and LP_NUM_THREADS=2
#   loops      one batch of plain loops counted by swaps: the empty frame, the naive frame
#              of the yardsticks, ours exact and ours uncapped at three sizes with both
#              thread counts; then the real program at its defaults (no options) at
#              1024x768 and 1920x1080, and at its cap with several rasteriser thread counts
#   compare    five seeded 1024x768 frames, exact against the savings (PSNR)
#   startup    render_startup with the shipped pack and with an empty one
#   callgrind  instructions of one fixed 1024x768 frame: with every saving, exact, and
#              with each lever left out in turn
#   program    the real program's start-up and memory (linux_startup.sh)
# Environment: BENCH_OUT (default BUILD_DIR/bench), BENCH_MIN_TIME (Google Benchmark
# seconds, default 2), LOOP_SECONDS (each plain loop, default 5), PERF_YARDSTICKS (the
# folder with naive_frame.c and swapcount.c, default ../shared/perf beside the project
# or ../../shared/perf, used only when it is there).
set -uo pipefail
STEP="$1"
BUILD="$(cd "$2" && pwd)"
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="${BENCH_OUT:-$BUILD/bench}"
PACK="$BUILD/assets/zenthor3d.pack"
BIN="$BUILD/tests"
PROGRAM="$BUILD/programs/zenthor3d"
MIN_TIME="${BENCH_MIN_TIME:-2}"
LOOP_SECONDS="${LOOP_SECONDS:-5}"
# A work tree one level further down finds the same folder one level further up.
YARDSTICKS="${PERF_YARDSTICKS:-$ROOT/../shared/perf}"
[ -n "${PERF_YARDSTICKS:-}" ] || [ -d "$YARDSTICKS" ] || YARDSTICKS="$ROOT/../../shared/perf"
mkdir -p "$OUT"
. "$ROOT/tests/e2e/e2e_lib.sh"

WORK="$(mktemp -d /tmp/zenthor-bench-XXXXXX)"
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && e2e_stop_pid "$XVFB_PID" 50
  rm -rf "$WORK"
}
trap cleanup EXIT

# A private Xvfb of the given size (the real program's root window takes its size).
start_display() {  # size
  [ -n "$XVFB_PID" ] && e2e_stop_pid "$XVFB_PID" 50
  XVFB_PID=""
  mkdir -p "$WORK/x$1"
  e2e_start_xvfb "$WORK/x$1" -screen 0 "$1x24" || exit 1
}

threads_env() {  # "" = llvmpipe's default
  if [ -n "$1" ]; then export LP_NUM_THREADS="$1"; else unset LP_NUM_THREADS; fi
}

yardsticks() {
  NAIVE=""
  SWAPCOUNT=""
  if [ -f "$YARDSTICKS/naive_frame.c" ] && [ -f "$YARDSTICKS/swapcount.c" ]; then
    cc -O2 -o "$OUT/naive_frame" "$YARDSTICKS/naive_frame.c" -lGL -lX11 -lm 2>"$OUT/yardsticks.log" &&
      NAIVE="$OUT/naive_frame"
    cc -O2 -shared -fPIC -o "$OUT/swapcount.so" "$YARDSTICKS/swapcount.c" -ldl 2>>"$OUT/yardsticks.log" &&
      SWAPCOUNT="$OUT/swapcount.so"
    [ -n "$NAIVE" ] && [ -n "$SWAPCOUNT" ] || echo "bench: cannot build the yardsticks (see $OUT/yardsticks.log)"
  else
    echo "bench: no yardsticks at $YARDSTICKS: the naive frame and the real program's rows are skipped"
  fi
}

# One plain loop; its log goes to the report tool, which reads the swap counts (or the
# loop's own count) and appends one row to loops.jsonl.
run_loop() {  # label, size, threads, command...
  local label=$1 size=$2 threads=$3
  shift 3
  local log="$OUT/loop_${label}_${size}_${threads:-default}.log"
  threads_env "$threads"
  if [ -n "$SWAPCOUNT" ]; then LD_PRELOAD="$SWAPCOUNT" "$@" >"$log" 2>&1; else "$@" >"$log" 2>&1; fi
  unset LP_NUM_THREADS
  python3 "$ROOT/tools/bench_report.py" loop-row "$log" "$label" "$size" "${threads:-default}" >>"$OUT/loops.jsonl"
}

# The real program on the root window for LOOP_SECONDS + 2 seconds, counted by swaps.
run_program() {  # label, size, threads, options...
  local label=$1 size=$2 threads=$3
  shift 3
  local log="$OUT/loop_${label}_${size}_${threads:-default}.log"
  threads_env "$threads"
  LD_PRELOAD="$SWAPCOUNT" "$PROGRAM" -root "$@" >"$log" 2>&1 &
  local pid=$!
  unset LP_NUM_THREADS
  sleep "$((LOOP_SECONDS + 3))"
  e2e_stop_pid "$pid" 50
  python3 "$ROOT/tools/bench_report.py" loop-row "$log" "$label" "$size" "${threads:-default}" >>"$OUT/loops.jsonl"
}

case "$STEP" in
pairs)
  start_display 1920x1080
  for run in "glx_default render_bench_glx" "glx_2threads render_bench_glx 2" \
    "offscreen_default render_bench_offscreen" "offscreen_2threads render_bench_offscreen 2"; do
    set -- $run
    threads_env "${3:-}"
    ZENTHOR_BENCH_PACK="$PACK" "$BIN/$2" --benchmark_min_time="$MIN_TIME" --benchmark_format=json \
      --benchmark_out="$OUT/$1.json" --benchmark_out_format=json >/dev/null 2>"$OUT/$1.log" ||
      { echo "bench: $1 failed (see $OUT/$1.log)"; exit 1; }
    unset LP_NUM_THREADS
  done
  ;;
loops)
  yardsticks
  : >"$OUT/loops.jsonl"
  e2e_private_user "$WORK"
  export ALSOFT_DRIVERS=null
  unset XSCREENSAVER_WINDOW
  for size in 640x480 1024x768 1920x1080; do
    start_display "$size"
    w=${size%x*}
    h=${size#*x}
    for threads in "" 2; do
      run_loop empty "$size" "$threads" "$BIN/render_loop" "$PACK" "$w" "$h" "$LOOP_SECONDS" empty
      [ -n "$NAIVE" ] && [ -n "$SWAPCOUNT" ] && run_loop naive "$size" "$threads" "$NAIVE" "$w" "$h" "$LOOP_SECONDS"
      run_loop exact "$size" "$threads" "$BIN/render_loop" "$PACK" "$w" "$h" "$LOOP_SECONDS" exact
      run_loop zenthor3d "$size" "$threads" "$BIN/render_loop" "$PACK" "$w" "$h" "$LOOP_SECONDS" full
    done
    # The real program: at its defaults, uncapped, and at its cap with other thread counts.
    if [ -n "$SWAPCOUNT" ] && [ "$size" != 640x480 ]; then
      run_program defaults "$size" ""
      run_program uncapped "$size" "" --max-fps 0
      for threads in 1 2 3 4 6; do run_program defaults "$size" "$threads"; done
    fi
  done
  ;;
compare)
  mkdir -p "$OUT/compare"
  "$BIN/render_compare" "$PACK" 1024 768 "$OUT/compare" >"$OUT/compare.jsonl" 2>"$OUT/compare.log" ||
    { echo "bench: the picture comparison failed (see $OUT/compare.log)"; exit 1; }
  ;;
startup)
  start_display 1024x768
  printf 'KCAP\0\0\0\0' >"$OUT/empty.pack"
  : >"$OUT/startup.jsonl"
  : >"$OUT/startup_empty.jsonl"
  for _ in 1 2 3 4 5; do
    "$BIN/render_startup" "$PACK" 1024 768 "$(date +%s%N)" 300 >>"$OUT/startup.jsonl" 2>/dev/null ||
      echo "bench: start-up run failed"
    "$BIN/render_startup" "$OUT/empty.pack" 1024 768 "$(date +%s%N)" 300 >>"$OUT/startup_empty.jsonl" 2>/dev/null ||
      echo "bench: empty start-up run failed"
  done
  ;;
callgrind)
  command -v valgrind >/dev/null || { echo "bench: no valgrind: no instruction counts"; exit 0; }
  rm -f "$OUT"/frame*.callgrind
  # All rasterisation on the counted thread; the runs are independent, so they go together.
  pids=()
  for lever in all exact $("$BIN/render_frame_once" --levers); do
    LP_NUM_THREADS=0 valgrind --tool=callgrind --toggle-collect=MeasuredFrame \
      --callgrind-out-file="$OUT/frame_$lever.callgrind" "$BIN/render_frame_once" "$PACK" 1024 768 \
      "$OUT/frame_$lever.png" "$lever" >"$OUT/callgrind_$lever.log" 2>&1 &
    pids+=($!)
  done
  wait "${pids[@]}"
  ;;
program)
  start_display 1024x768
  bash "$ROOT/tests/bench/linux_startup.sh" "$BUILD" "$OUT"
  ;;
*)
  echo "usage: render_bench.sh pairs|loops|compare|startup|callgrind|program BUILD_DIR"
  exit 2
  ;;
esac
exit 0
