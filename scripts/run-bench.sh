#!/usr/bin/env bash
# Renderer benchmarks (`make bench`): frame cost through GLX on Xvfb and offscreen,
# each beside an empty frame, with llvmpipe's default threads and with
# LP_NUM_THREADS=2; a batch of plain frame loops (empty frame, the naive frame of
# ../shared/perf when it is there, ours exact and with its savings) counted by swaps;
# start-up to the "LOADING..." frame and to the first animated frame; peak memory;
# callgrind instructions for one fixed frame, exact and with the savings.
# Figures only: nothing here passes or fails on a number.
# BUILD (default build/host) is the host build to use; BENCH_OUT the result folder;
# PERF_YARDSTICKS the folder with naive_frame.c and swapcount.c (default ../shared/perf
# beside the project, used only when it is there); LOOP_SECONDS each loop's length.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build/host}"
OUT="${BENCH_OUT:-$BUILD/bench}"
PACK="$BUILD/assets/zenthor3d.pack"
BIN="$BUILD/tests"
MIN_TIME="${BENCH_MIN_TIME:-2}"
LOOP_SECONDS="${LOOP_SECONDS:-5}"
YARDSTICKS="${PERF_YARDSTICKS:-$ROOT/../shared/perf}"
mkdir -p "$OUT"

for p in render_bench_glx render_bench_offscreen render_startup render_frame_once render_loop render_compare; do
  if [ ! -x "$BIN/$p" ]; then
    cmake --build "$BUILD" -j8 --target "$p" >/dev/null || { echo "bench: cannot build $p"; exit 1; }
  fi
done

# A display of our own: the first number whose lock we can take.
XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$XVFB_PID" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$XVFB_PID" 2>/dev/null
  fi
}
trap cleanup EXIT
for n in $(seq 140 199); do
  if [ ! -e "/tmp/.X$n-lock" ]; then
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    if kill -0 "$XVFB_PID" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then DISPLAY_NUM=$n; break; fi
    XVFB_PID=""
  fi
done
[ -n "$XVFB_PID" ] || { echo "bench: no free X display"; exit 1; }
export DISPLAY=":$DISPLAY_NUM"

# The same start-up with an empty pack: what the window, the context and the
# libraries cost before any content.
EMPTY_PACK="$OUT/empty.pack"
printf 'KCAP\0\0\0\0' >"$EMPTY_PACK"

run_frames() {  # name, program, threads ("" = llvmpipe default)
  local name=$1 prog=$2 threads=$3
  if [ -n "$threads" ]; then export LP_NUM_THREADS=$threads; else unset LP_NUM_THREADS; fi
  ZENTHOR_BENCH_PACK="$PACK" "$BIN/$prog" --benchmark_min_time="$MIN_TIME" \
    --benchmark_format=json --benchmark_out="$OUT/$name.json" --benchmark_out_format=json >/dev/null 2>"$OUT/$name.log" \
    || echo "bench: $name failed (see $OUT/$name.log)"
  unset LP_NUM_THREADS
}
run_frames glx_default render_bench_glx ""
run_frames glx_2threads render_bench_glx 2
run_frames offscreen_default render_bench_offscreen ""
run_frames offscreen_2threads render_bench_offscreen 2

# Plain frame loops in one batch, counted by swaps: the empty frame, the naive frame
# of the yardsticks, ours exact and ours with its savings, at three sizes, with the
# default threads and with two. Without the yardsticks the naive row is skipped and
# our loops report their own counts.
NAIVE=""
SWAPCOUNT=""
if [ -f "$YARDSTICKS/naive_frame.c" ] && [ -f "$YARDSTICKS/swapcount.c" ]; then
  cc -O2 -o "$OUT/naive_frame" "$YARDSTICKS/naive_frame.c" -lGL -lX11 -lm 2>"$OUT/yardsticks.log" && NAIVE="$OUT/naive_frame"
  cc -O2 -shared -fPIC -o "$OUT/swapcount.so" "$YARDSTICKS/swapcount.c" -ldl 2>>"$OUT/yardsticks.log" && SWAPCOUNT="$OUT/swapcount.so"
  [ -n "$NAIVE" ] && [ -n "$SWAPCOUNT" ] || echo "bench: cannot build the yardsticks (see $OUT/yardsticks.log)"
else
  echo "bench: no yardsticks at $YARDSTICKS: the naive frame is skipped, our loops count themselves"
fi
: >"$OUT/loops.jsonl"
run_loop() {  # label, size, threads, command...
  local label=$1 size=$2 threads=$3
  shift 3
  local log="$OUT/loop_${label}_${size}_${threads:-default}.log"
  if [ -n "$threads" ]; then export LP_NUM_THREADS=$threads; else unset LP_NUM_THREADS; fi
  if [ -n "$SWAPCOUNT" ]; then LD_PRELOAD="$SWAPCOUNT" "$@" >"$log" 2>&1; else "$@" >"$log" 2>&1; fi
  unset LP_NUM_THREADS
  python3 - "$log" "$label" "$size" "${threads:-default}" >>"$OUT/loops.jsonl" <<'PY'
import json, re, sys
log, label, size, threads = sys.argv[1:5]
text = open(log, errors="replace").read()
row = {"program": label, "size": size, "threads": threads}
counts = [tuple(float(x) for x in m) for m in
          re.findall(r"SWAPCOUNT t=([\d.]+) frames=(\d+) utime=([\d.]+) stime=([\d.]+)", text)]
late = [c for c in counts if c[0] >= 2.0]
if len(late) >= 2 and late[-1][1] > late[0][1]:
    a, b = late[0], late[-1]
    frames = b[1] - a[1]
    row.update(source="swapcount", fps=round(frames / (b[0] - a[0]), 1),
               cpu_ms=round(1000 * (b[2] + b[3] - a[2] - a[3]) / frames, 2))
else:
    own = re.search(r'\{"mode".*\}', text)
    if own:
        d = json.loads(own.group(0))
        row.update(source="own count", fps=d["fps"], cpu_ms=d["cpu_ms"])
    else:
        row.update(source="failed")
print(json.dumps(row))
PY
}
for size in 640x480 1024x768 1920x1080; do
  w=${size%x*}
  h=${size#*x}
  for threads in "" 2; do
    run_loop empty "$size" "$threads" "$BIN/render_loop" "$PACK" "$w" "$h" "$LOOP_SECONDS" empty
    if [ -n "$NAIVE" ] && [ -n "$SWAPCOUNT" ]; then
      run_loop naive "$size" "$threads" "$NAIVE" "$w" "$h" "$LOOP_SECONDS"
    fi
    run_loop exact "$size" "$threads" "$BIN/render_loop" "$PACK" "$w" "$h" "$LOOP_SECONDS" exact
    run_loop zenthor3d "$size" "$threads" "$BIN/render_loop" "$PACK" "$w" "$h" "$LOOP_SECONDS" full
  done
done

# How far the savings that change pixels move the picture (five seeded frames).
mkdir -p "$OUT/compare"
"$BIN/render_compare" "$PACK" 1024 768 "$OUT/compare" >"$OUT/compare.jsonl" 2>"$OUT/compare.log" \
  || echo "bench: the picture comparison failed (see $OUT/compare.log)"

# Start-up, five runs (the median is reported).
: >"$OUT/startup.jsonl"
for _ in 1 2 3 4 5; do
  "$BIN/render_startup" "$PACK" 1024 768 "$(date +%s%N)" 300 >>"$OUT/startup.jsonl" 2>/dev/null \
    || echo "bench: start-up run failed"
done

: >"$OUT/startup_empty.jsonl"
for _ in 1 2 3 4 5; do
  "$BIN/render_startup" "$EMPTY_PACK" 1024 768 "$(date +%s%N)" 300 >>"$OUT/startup_empty.jsonl" 2>/dev/null \
    || echo "bench: empty start-up run failed"
done

# Instructions of one fixed 1024x768 frame, all rasterisation on the main thread;
# with the savings and exact, side by side.
CALLGRIND=""
CALLGRIND_EXACT=""
rm -f "$OUT/frame.callgrind" "$OUT/frame_exact.callgrind"
if command -v valgrind >/dev/null; then
  LP_NUM_THREADS=0 valgrind --tool=callgrind --toggle-collect=MeasuredFrame \
    --callgrind-out-file="$OUT/frame.callgrind" "$BIN/render_frame_once" "$PACK" 1024 768 "$OUT/frame.png" \
    >"$OUT/callgrind.log" 2>&1 &
  CG1=$!
  LP_NUM_THREADS=0 valgrind --tool=callgrind --toggle-collect=MeasuredFrame \
    --callgrind-out-file="$OUT/frame_exact.callgrind" "$BIN/render_frame_once" "$PACK" 1024 768 \
    "$OUT/frame_exact.png" exact >"$OUT/callgrind_exact.log" 2>&1 &
  CG2=$!
  wait "$CG1" "$CG2"
  [ -s "$OUT/frame.callgrind" ] && CALLGRIND="$OUT/frame.callgrind"
  [ -s "$OUT/frame_exact.callgrind" ] && CALLGRIND_EXACT="$OUT/frame_exact.callgrind"
fi

python3 - "$OUT" "$CALLGRIND" "$CALLGRIND_EXACT" <<'PY'
import json, statistics, sys, os
out, cg, cg_exact = sys.argv[1], sys.argv[2], sys.argv[3]
def pairs(name):
    res = {}
    try:
        data = json.load(open(os.path.join(out, name + ".json")))
    except Exception:
        return res
    for b in data.get("benchmarks", []):
        if "full_fps" in b:
            res["x".join(b["name"].split("/")[1:3])] = b
    return res
print("frame rates (frames per second; full and empty frames alternate in one loop,")
print("ratio = full-frame rate / empty-frame rate)")
for name in ("glx_default", "glx_2threads", "offscreen_default", "offscreen_2threads"):
    r = pairs(name)
    for size in ("640x480", "1024x768", "1920x1080"):
        b = r.get(size)
        if b:
            print(f"  {name:20s} {size:9s} empty {b['empty_fps']:8.1f}  full {b['full_fps']:7.1f}  ratio {b['ratio']:5.3f}"
                  f"  full frame CPU {b.get('full_cpu_ms', 0):6.1f} ms")
        else:
            print(f"  {name:20s} {size:9s} (no result)")
def load(name):
    runs = []
    try:
        for line in open(os.path.join(out, name)):
            try:
                runs.append(json.loads(line))
            except Exception:
                pass
    except OSError:
        pass
    return runs
empty = load("startup_empty.jsonl")
if empty:
    m = lambda k: statistics.median(r[k] for r in empty)
    print(f"start-up with an empty pack: LOADING... {m('loading_ms'):.1f} ms, context {m('context_ms'):.1f} ms, "
          f"peak memory {m('peak_rss_mb'):.1f} MB")
runs = load("startup.jsonl")
if runs:
    med = lambda k: statistics.median(r[k] for r in runs)
    print(f"start-up (median of {len(runs)}): LOADING... {med('loading_ms'):.1f} ms, "
          f"first frame {med('first_frame_ms'):.1f} ms, peak memory {med('peak_rss_mb'):.1f} MB")
    print(f"  of which: in main {med('main_ms'):.1f} ms, pack read {med('pack_ms'):.1f} ms, "
          f"window and GLX context {med('context_ms'):.1f} ms")
loops = load("loops.jsonl")
if loops:
    print("plain frame loops (frames per second, CPU ms per frame over all threads):")
    for r in loops:
        if "fps" in r:
            print(f"  {r['program']:10s} {r['size']:9s} threads {r['threads']:7s} {r['fps']:7.1f} frames/s "
                  f"{r['cpu_ms']:7.2f} ms CPU  ({r['source']})")
        else:
            print(f"  {r['program']:10s} {r['size']:9s} threads {r['threads']:7s} (no result)")
for r in load("compare.jsonl"):
    print(f"savings against the exact drawing, frame at {r['time']} s, seed {r['seed']}: "
          f"PSNR {r['psnr_db']:.2f} dB, largest channel difference {r['largest_difference']}")
for label, path in (("with the savings", cg), ("exact", cg_exact)):
    if not path:
        continue
    for line in open(path):
        if line.startswith("summary:") or line.startswith("totals:"):
            print(f"callgrind: {int(line.split()[1]):,} instructions for one 1024x768 frame, {label}")
            break
PY

# The real Linux program's start-up and memory floor, with and without GTK loaded.
bash "$ROOT/tests/bench/linux_startup.sh" "$BUILD" "$OUT"

# The other areas' benchmarks, registered with ctest under the bench label.
if (cd "$BUILD" && ctest -N -L bench 2>/dev/null | grep -q 'Total Tests: [1-9]'); then
  echo "other benchmarks (ctest -L bench):"
  (cd "$BUILD" && ctest -L bench --output-on-failure 2>&1 | grep -E 'Test +#|tests passed|Failed') || true
fi
