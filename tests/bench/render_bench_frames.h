// The frame loops both frame benchmarks time: the full frame of the real drawer in
// its steady state, and the empty frame (clear and present only) beside it.
#pragma once
#include <benchmark/benchmark.h>

#include <time.h>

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

// All threads of the process: llvmpipe rasterises on its own threads.
inline double ProcessCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

inline std::string BenchPackPath() {
    const char* path = std::getenv("ZENTHOR_BENCH_PACK");
    return path && *path ? path : ZENTHOR_BENCH_DEFAULT_PACK;
}

// present: swap (GLX) or finish (offscreen). makeTarget: a current context of the size.
// Each iteration draws one full frame of the real drawer in its steady state and one
// empty frame (clear and present only), each timed on its own, so both rates come
// from the same moments of a shared, noisy machine; the full frame's CPU time over
// all threads too.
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
    // Steady state: ten seconds of animation fill the particle pools; drawn into a
    // tiny viewport, they leave the same state with little fill.
    drawer->Reshape(8, 6);
    while (drawer->animTime < 10.0) {
        clock.Advance(1.0 / 60);
        drawer->Draw();
    }
    drawer->Reshape(width, height);
    present();
    double fullSeconds = 0, emptySeconds = 0, fullCpu = 0;
    for (auto _ : state) {
        double c0 = ProcessCpuSeconds();
        Clock::time_point t0 = Clock::now();
        clock.Advance(1.0 / 60);
        drawer->Draw();
        present();
        Clock::time_point t1 = Clock::now();
        fullCpu += ProcessCpuSeconds() - c0;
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
    state.counters["full_cpu_ms"] = 1000.0 * fullCpu / n;
    drawer.reset();
    SetClockSource(nullptr);
}

#define ZENTHOR_FRAME_BENCHMARKS(PAIR)                                                \
    BENCHMARK(PAIR)->Args({640, 480})->Unit(benchmark::kMillisecond)->UseRealTime(); \
    BENCHMARK(PAIR)->Args({1024, 768})->Unit(benchmark::kMillisecond)->UseRealTime(); \
    BENCHMARK(PAIR)->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
