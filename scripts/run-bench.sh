#!/usr/bin/env bash
# Renderer benchmarks (`make bench`): frame cost through GLX on Xvfb and offscreen,
# each beside an empty frame, with llvmpipe's default threads and with
# LP_NUM_THREADS=2; start-up to the "LOADING..." frame and to the first animated
# frame; peak memory; callgrind instructions for one fixed frame.
# Figures only: nothing here passes or fails on a number.
# BUILD (default build/host) is the host build to use; BENCH_OUT the result folder.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build/host}"
OUT="${BENCH_OUT:-$BUILD/bench}"
PACK="$BUILD/assets/zenthor3d.pack"
BIN="$BUILD/tests"
MIN_TIME="${BENCH_MIN_TIME:-2}"
mkdir -p "$OUT"

for p in render_bench_glx render_bench_offscreen render_startup render_frame_once; do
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
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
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

# Instructions of one fixed 1024x768 frame, all rasterisation on the main thread.
CALLGRIND=""
if command -v valgrind >/dev/null; then
  LP_NUM_THREADS=0 valgrind --tool=callgrind --toggle-collect=MeasuredFrame \
    --callgrind-out-file="$OUT/frame.callgrind" "$BIN/render_frame_once" "$PACK" 1024 768 "$OUT/frame.png" \
    >"$OUT/callgrind.log" 2>&1 && CALLGRIND="$OUT/frame.callgrind"
fi

python3 - "$OUT" "$CALLGRIND" <<'PY'
import json, statistics, sys, os
out, cg = sys.argv[1], sys.argv[2]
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
    for size in ("640x480", "1024x768"):
        b = r.get(size)
        if b:
            print(f"  {name:20s} {size:9s} empty {b['empty_fps']:8.1f}  full {b['full_fps']:7.1f}  ratio {b['ratio']:5.3f}")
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
if cg:
    for line in open(cg):
        if line.startswith("summary:") or line.startswith("totals:"):
            print(f"callgrind: {int(line.split()[1]):,} instructions for one 1024x768 frame")
            break
PY

# The other areas' benchmarks, registered with ctest under the bench label.
if (cd "$BUILD" && ctest -N -L bench 2>/dev/null | grep -q 'Total Tests: [1-9]'); then
  echo "other benchmarks (ctest -L bench):"
  (cd "$BUILD" && ctest -L bench --output-on-failure 2>&1 | grep -E 'Test +#|tests passed|Failed') || true
fi
