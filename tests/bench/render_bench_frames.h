// The frame loops both frame benchmarks time: the full frame of the real drawer in
// its steady state, and the empty frame (clear and present only) beside it.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "base/random.h"
#include "base/settings.h"
#include "render/gl_drawer.h"
#include "resources/pack.h"
#include "tools/render_support.h"

inline std::string BenchPackPath() {
    const char* path = std::getenv("ZENTHOR_BENCH_PACK");
    return path && *path ? path : ZENTHOR_BENCH_DEFAULT_PACK;
}

// present: swap (GLX) or finish (offscreen). makeTarget: a current context of the size.
inline void RunFrameBenchmark(benchmark::State& state, bool full, const std::function<bool(int, int)>& makeTarget,
                              const std::function<void()>& present) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    if (!LoadPackFromFile(BenchPackPath())) {
        state.SkipWithError("no pack");
        return;
    }
    if (!makeTarget(width, height)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    SetDefaultSettings();
    CSteppedClock clock;
    SetClockSource(&clock);
    RandomSeed(1);
    ClearEffectPools();
    std::unique_ptr<CGLDrawer> drawer;
    if (full) {
        drawer.reset(new CGLDrawer);
        drawer->InitWithPresenter(present);
        // Steady state: ten seconds of animation fill the particle pools.
        while (drawer->animTime < 10.0) {
            clock.Advance(1.0 / 60);
            drawer->Draw();
        }
    } else {
        glClearColor(0, 0, 0, 1);
    }
    present();
    for (auto _ : state) {
        if (full) {
            clock.Advance(1.0 / 60);
            drawer->Draw();
        } else {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        present();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    drawer.reset();
    SetClockSource(nullptr);
}

// Empty, then full, at each size: the pairs run back to back in one process.
#define ZENTHOR_FRAME_BENCHMARKS(EMPTY, FULL)                                        \
    BENCHMARK(EMPTY)->Args({640, 480})->Unit(benchmark::kMillisecond)->UseRealTime(); \
    BENCHMARK(FULL)->Args({640, 480})->Unit(benchmark::kMillisecond)->UseRealTime();  \
    BENCHMARK(EMPTY)->Args({1024, 768})->Unit(benchmark::kMillisecond)->UseRealTime(); \
    BENCHMARK(FULL)->Args({1024, 768})->Unit(benchmark::kMillisecond)->UseRealTime();
