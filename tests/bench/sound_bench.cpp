/*
 * Measures the sound system's calls against a fake audio device, so no real playback is involved.
 * The system, the device factory and the pack are global, so SSoundBench sets them up for one
 * benchmark run and puts them back when it goes out of scope. The timed loops also trim the fake's
 * records now and then with the clock paused, since these would otherwise keep growing.
 */
#include <benchmark/benchmark.h>

#include "resources/pack.h"
#include "sound/ambient_scheduler.h"
#include "sound/sound_api.h"
#include "sound/sound_system.h"
#include "tests/unit/sound_fake_audio.h"

namespace {

const SVector3 Zero = {0, 0, 0};

// A started system on the fake device with one 1 s sound in the pack.
struct SSoundBench {
    CFakeAudio fake;
    SSoundBench() {
        // The factory and the pack record are in place before StartSound runs.
        SetAudioDeviceFactory(&fake);
        GetGlobalPack().Clear();
        auto w = MakeWav(1, 8000, 8, 8000);
        GetGlobalPack().AddRecord("_b.wav", w.data(), static_cast<uint32_t>(w.size()));
        StartSound(1);
    }
    ~SSoundBench() {
        // Shutdown comes first, while the fake device and the pack's sound are both still there.
        ShutdownSound();
        SetAudioDeviceFactory(nullptr);
        GetGlobalPack().Clear();
    }
    void Forget() {
        // The fake keeps every buffer's record; drop those of released buffers.
        fake.calls.clear();
    }
};

void BM_PlayCachedSound(benchmark::State& state) {
    SSoundBench bench;
    // Played once before timing, so the first load of the sound is not measured.
    PlaySample("_b.wav", 1, 0, 0, 0.5f, 0, 1, &Zero, &Zero);
    int instance = 0;
    for (auto _ : state) {
        // A new instance on a finished voice: a fresh copy of the cached master.
        for (auto& b : bench.fake.buffers) b->playing = false;
        benchmark::DoNotOptimize(PlaySample("_B.WAV", 2, ++instance, 0, 0.5f, 0, 1, &Zero, &Zero));
        if (bench.fake.buffers.size() > 4096) {
            state.PauseTiming();
            // Keeps the first buffer and the newest 64: at 4097 buffers, 4032 go and 65 stay.
            bench.fake.buffers.erase(bench.fake.buffers.begin() + 1, bench.fake.buffers.end() - 64);
            bench.Forget();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PlayCachedSound);

void BM_UpdateAllVoicesPlaying(benchmark::State& state) {
    SSoundBench bench;
    // A different instance number for each voice, so that these are separate sounds rather than
    // repeats of one.
    for (int i = 0; i < SOUND_VOICE_COUNT; ++i) PlaySample("_b.wav", 1, i, 0, 0.5f, 0, 1, &Zero, &Zero);
    for (auto _ : state) {
        benchmark::DoNotOptimize(UpdateSound());
        if (bench.fake.calls.size() > 100000) {
            state.PauseTiming();
            bench.Forget();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_UpdateAllVoicesPlaying);

// No SSoundBench is made here, so Tick runs without a started sound system; Init stays outside the
// timing.
void BM_AmbientTickWithoutSystem(benchmark::State& state) {
    CAmbientScheduler scheduler;
    scheduler.Init();
    for (auto _ : state) scheduler.Tick();
}
BENCHMARK(BM_AmbientTickWithoutSystem);

}  // namespace
