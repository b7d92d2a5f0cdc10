// Frame cost offscreen (OSMesa): the same frames without the X server's copy.
#include "platform/gl.h"
#include "tests/bench/render_bench_frames.h"
#include "tools/offscreen.h"

namespace {

void Finish() { glFinish(); }

void BM_OffscreenFramePair(benchmark::State& state) { RunFramePairBenchmark(state, UseOffscreenContext, Finish); }

}  // namespace

ZENTHOR_FRAME_BENCHMARKS(BM_OffscreenFramePair)
BENCHMARK_MAIN();
