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

void BM_GlxEmptyFrame(benchmark::State& state) {
    RunFrameBenchmark(state, false, MakeWindow, Swap);
    window.reset();
}

void BM_GlxFullFrame(benchmark::State& state) {
    RunFrameBenchmark(state, true, MakeWindow, Swap);
    window.reset();
}

}  // namespace

ZENTHOR_FRAME_BENCHMARKS(BM_GlxEmptyFrame, BM_GlxFullFrame)
BENCHMARK_MAIN();
