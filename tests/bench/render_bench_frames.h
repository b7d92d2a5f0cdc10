// The frame loops both frame benchmarks time: the full frame of the real drawer in
// its steady state, and the empty frame (clear and present only) beside it.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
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
// Each iteration draws one full frame of the real drawer in its steady state and one
// empty frame (clear and present only), each timed on its own, so both rates come
// from the same moments of a shared, noisy machine.
inline void RunFramePairBenchmark(benchmark::State& state, const std::function<bool(int, int)>& makeTarget,
                                  const std::function<void()>& present) {
    using Clock = std::chrono::steady_clock;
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
    std::unique_ptr<CGLDrawer> drawer(new CGLDrawer);
    drawer->Reshape(width, height);
    drawer->InitWithPresenter(present);
    // Steady state: ten seconds of animation fill the particle pools.
    while (drawer->animTime < 10.0) {
        clock.Advance(1.0 / 60);
        drawer->Draw();
    }
    present();
    double fullSeconds = 0, emptySeconds = 0;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        clock.Advance(1.0 / 60);
        drawer->Draw();
        present();
        Clock::time_point t1 = Clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        present();
        Clock::time_point t2 = Clock::now();
        fullSeconds += std::chrono::duration<double>(t1 - t0).count();
        emptySeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["full_fps"] = n / fullSeconds;
    state.counters["empty_fps"] = n / emptySeconds;
    state.counters["ratio"] = emptySeconds / fullSeconds;
    drawer.reset();
    SetClockSource(nullptr);
}

#define ZENTHOR_FRAME_BENCHMARKS(PAIR)                                                \
    BENCHMARK(PAIR)->Args({640, 480})->Unit(benchmark::kMillisecond)->UseRealTime(); \
    BENCHMARK(PAIR)->Args({1024, 768})->Unit(benchmark::kMillisecond)->UseRealTime();
