// Frame cost through GLX on the X server in DISPLAY (Xvfb in the bench script).
#include <memory>

#include "tests/bench/render_bench_frames.h"
#include "tests/bench/render_glx.h"

namespace {

std::unique_ptr<CBenchWindow> window;

bool MakeWindow(int width, int height) {
    window.reset(new CBenchWindow);
    return window->Create(width, height);
}

void Swap() { window->Swap(); }

void BM_GlxFramePair(benchmark::State& state) {
    RunFramePairBenchmark(state, MakeWindow, Swap);
    window.reset();
}

}  // namespace

ZENTHOR_FRAME_BENCHMARKS(BM_GlxFramePair)
BENCHMARK_MAIN();
