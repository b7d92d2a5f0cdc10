// The ambient scheduler on a fake clock: tick pacing, what it asks for, and
// that it draws the same random numbers whether or not a sound system exists.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "base/random.h"
#include "platform/clock.h"
#include "resources/pack.h"
#include "sound/ambient_scheduler.h"
#include "sound/sound_api.h"
#include "sound/sound_system.h"
#include "tools/stepped_clock.h"
#include "tests/unit/sound_fake_audio.h"

namespace {

class SoundSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.SetMilliseconds(5000);
        SetClockSource(&clock);
        SetAudioDeviceFactory(&fake);
        GetGlobalPack().Clear();
        for (const char* name : {"_bird1.wav", "_th1.wav", "_th2.wav"}) {
            auto w = MakeWav(1, 8000, 8, 400);
            GetGlobalPack().AddRecord(name, w.data(), static_cast<uint32_t>(w.size()));
        }
        auto bad = MakeWav(1, 8000, 4, 400);
        bad[36] = 'f';  // no data chunk where it must be
        GetGlobalPack().AddRecord("_bird3.wav", bad.data(), static_cast<uint32_t>(bad.size()));
    }
    void TearDown() override {
        ShutdownSound();
        SetAudioDeviceFactory(nullptr);
        SetClockSource(nullptr);
        GetGlobalPack().Clear();
    }
    // Runs frames of frameMs each; returns the ticks they produced.
    int RunFrames(CAmbientScheduler& scheduler, int frames, int64_t frameMs) {
        int ticks = 0;
        for (int i = 0; i < frames; ++i) {
            clock.Advance(frameMs / 1000.0);
            scheduler.Tick();
            ticks += scheduler.ticker.ticks;
        }
        return ticks;
    }

    CSteppedClock clock;
    CFakeAudio fake;
};

TEST_F(SoundSchedulerTest, ASlowFrameYieldsOneTickAtMost) {
    CAmbientScheduler scheduler;
    clock.Advance(0.777);  // time before Init does not count
    scheduler.Init();
    EXPECT_EQ(scheduler.ticker.interval, 0.1);
    struct {
        int64_t frameMs;
        int expectedTicks;
    } frames[] = {{2000, 1}, {2000, 1}, {250, 1}, {60, 0}, {60, 1}, {30, 0}, {30, 0}, {30, 1}};
    for (const auto& f : frames) {
        EXPECT_EQ(RunFrames(scheduler, 1, f.frameMs), f.expectedTicks) << f.frameMs << " ms";
    }
}

TEST_F(SoundSchedulerTest, TicksFollowTheFrameRate) {
    CAmbientScheduler scheduler;
    scheduler.Init();
    // 1800 frames of 16 ms (about 60 a second): 28.8 s, ten ticks a second.
    EXPECT_NEAR(RunFrames(scheduler, 1800, 16), 288, 1);
    // 5 frames a second: each frame is capped, so only five ticks a second.
    EXPECT_EQ(RunFrames(scheduler, 50, 200), 50);
}

TEST_F(SoundSchedulerTest, RequestsCarryTheirRowsLimits) {
    ASSERT_EQ(StartSound(3), 1);
    CSoundSystem& s = *GetSoundSystem();
    RandomSeed(77);
    CAmbientScheduler scheduler;
    scheduler.Init();
    const std::map<std::string, int> rows = {{"_bird1.wav", 0}, {"_th1.wav", 2}, {"_th2.wav", 3}};
    int plays = 0;
    for (int i = 0; i < 6000; ++i) {
        RunFrames(scheduler, 1, 100);
        for (const SVoice& v : s.voices) {
            // A voice whose request failed to load keeps its old sound, stopped.
            if (v.sample.IsEmpty() || !v.sample->IsPlaying()) continue;
            ASSERT_EQ(v.ownerId, AMBIENT_OWNER_ID);
            auto row = rows.find(v.sample->name);
            ASSERT_NE(row, rows.end()) << v.sample->name;
            const SAmbientSound& sound = AmbientSounds[row->second];
            EXPECT_EQ(v.instanceId % 4, row->second);
            EXPECT_GE(v.instanceId, 0);
            EXPECT_LE(v.instanceId, 399);
            EXPECT_EQ(v.flags, 0);
            EXPECT_GT(v.volume, 0.0f);
            EXPECT_LE(v.volume, sound.maxVolume);
            EXPECT_GE(v.pan, -1.0f);
            EXPECT_LE(v.pan, 1.0f);
            EXPECT_GE(v.frequencyFactor, 0.8f);
            EXPECT_LE(v.frequencyFactor, 1.2f);
        }
        // Short sounds: each is over before the next tick.
        for (auto& b : fake.buffers) b->playing = false;
    }
    plays = fake.CountCalls("Play #");
    // 600 s of ticks: about 86 birds and 80 thunders; the broken row never sounds.
    EXPECT_GT(plays, 100);
    EXPECT_LT(plays, 250);
    EXPECT_EQ(s.cache.Find("_bird3.wav"), nullptr);
    EXPECT_NE(s.cache.Find("_bird1.wav"), nullptr);
    EXPECT_NE(s.cache.Find("_th2.wav"), nullptr);
}

TEST_F(SoundSchedulerTest, DrawsTheSameNumbersWithAndWithoutASystem) {
    auto runAndDrawNext = [&](bool withSystem) {
        if (withSystem) {
            EXPECT_EQ(StartSound(3), 1);
        }
        RandomSeed(4242);
        CAmbientScheduler scheduler;
        scheduler.Init();
        RunFrames(scheduler, 2000, 100);
        int next = RandomNext();
        ShutdownSound();
        return next;
    };
    int without = runAndDrawNext(false);
    EXPECT_EQ(fake.CountCalls("Play #"), 0);
    int with = runAndDrawNext(true);
    EXPECT_GT(fake.CountCalls("Play #"), 10);
    EXPECT_EQ(with, without);
}

// The table and the draw order, against a model written from the rows themselves:
// each tick, row by row, one draw decides (1 in 70 for the birds, 1 in 150 for the
// thunder), then volume, pan, pitch and instance are drawn in that order. Swapping
// two rows, two draws or an interval changes the requests.
TEST_F(SoundSchedulerTest, RowsPlayAtTheirIntervalsWithDrawsInOrder) {
    struct SRow {
        const char* name;
        float maxVolume;
        int chance;  // one in this many ticks
    };
    const SRow rows[4] = {{"_bird1.wav", 0.4f, 70}, {"_bird3.wav", 0.4f, 70}, {"_th1.wav", 0.2f, 150},
                          {"_th2.wav", 0.15f, 150}};
    // Every row loads here, so every request shows as a voice.
    GetGlobalPack().Clear();
    for (const SRow& row : rows) {
        auto w = MakeWav(1, 8000, 8, 400);
        GetGlobalPack().AddRecord(row.name, w.data(), static_cast<uint32_t>(w.size()));
    }
    typedef std::tuple<std::string, int, float, float, float> SPlay;  // name, instance, volume, pan, pitch
    const uint32_t seed = 20261218;

    // The scheduler first, counting its ticks (a frame may carry a rounding's worth
    // of time over and tick twice; the model only needs the total).
    ASSERT_EQ(StartSound(3), 1);
    CSoundSystem& system = *GetSoundSystem();
    RandomSeed(seed);
    CAmbientScheduler scheduler;
    scheduler.Init();
    std::vector<SPlay> actual;
    int ticks = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        ticks += RunFrames(scheduler, 1, 100);
        // All voices were idle before this frame: its requests took voices 0, 1, ... in order.
        for (const SVoice& v : system.voices) {
            if (v.sample.IsEmpty() || !v.sample->IsPlaying()) continue;
            EXPECT_EQ(v.ownerId, AMBIENT_OWNER_ID);
            EXPECT_EQ(v.flags, 0);
            actual.emplace_back(v.sample->name, v.instanceId, v.volume, v.pan, v.frequencyFactor);
        }
        for (auto& b : fake.buffers) b->playing = false;
    }
    EXPECT_NEAR(ticks, 3000, 2);

    std::vector<SPlay> expected;
    RandomSeed(seed);
    std::vector<int> plays(4, 0);
    for (int tick = 0; tick < ticks; ++tick) {
        for (int i = 0; i < 4; ++i) {
            if (RandomNext() % rows[i].chance != 0) continue;
            float volume = RandomRange(0, 1) * rows[i].maxVolume;
            float pan = RandomRange(-1, 1);
            float pitch = RandomRange(0.8f, 1.2f);
            int instance = i + (RandomNext() % 100) * 4;
            if (volume > 0) expected.emplace_back(rows[i].name, instance, volume, pan, pitch);
            ++plays[i];
        }
    }
    // The seed plays every row a fair number of times.
    for (int i = 0; i < 4; ++i) EXPECT_GT(plays[i], 5) << rows[i].name;

    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i], expected[i]) << "request " << i;
        if (actual[i] != expected[i]) break;
    }
}

}  // namespace
