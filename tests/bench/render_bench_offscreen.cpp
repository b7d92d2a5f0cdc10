// Frame cost offscreen (OSMesa): the same frames without the X server's copy.
#include "platform/gl.h"
#include "tests/bench/render_bench_frames.h"
#include "tools/offscreen.h"

namespace {

void Finish() { glFinish(); }

void BM_OffscreenEmptyFrame(benchmark::State& state) { RunFrameBenchmark(state, false, UseOffscreenContext, Finish); }

void BM_OffscreenFullFrame(benchmark::State& state) { RunFrameBenchmark(state, true, UseOffscreenContext, Finish); }

}  // namespace

ZENTHOR_FRAME_BENCHMARKS(BM_OffscreenEmptyFrame, BM_OffscreenFullFrame)
BENCHMARK_MAIN();
