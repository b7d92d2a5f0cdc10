// The sound e2e's verdict on a recording, over synthetic recordings of the loop:
// what a healthy run sounds like must pass, and each way a run can go wrong
// (off-centre, too quiet, gaps, silence, an unreadable file) must be told apart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/sound_recording.h"

namespace {

using sound_recording::CheckRecording;
using sound_recording::EVerdict;
using sound_recording::SRecording;

const uint32_t RATE = 8000;
const double LOOP_SECONDS = 8.0;

// Deterministic noise in -1..1.
struct SNoise {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

// A loop with an envelope that rises and falls over its length, as the real one does.
std::vector<float> MakeLoop() {
    std::vector<float> loop(static_cast<size_t>(RATE * LOOP_SECONDS));
    SNoise noise{7};
    for (size_t i = 0; i < loop.size(); ++i) {
        double t = double(i) / RATE;
        loop[i] = static_cast<float>(0.5 * (0.6 + 0.4 * std::sin(2 * M_PI * t / LOOP_SECONDS)) * noise.Next());
    }
    return loop;
}

struct SSound {
    double from, to;  // seconds into the recording
    double level;     // peak amplitude of the noise burst
    bool left, right;
};

struct SShape {
    double silenceFirst = 0;   // seconds before the loop starts
    double cycles = 4;         // loop lengths recorded after that
    double leftGain = 1, rightGain = 1;
    double gapFrom = 0, gapTo = 0;  // a stretch where nothing was written
    std::vector<SSound> sounds;
};

SRecording Record(const std::vector<float>& loop, const SShape& shape) {
    SRecording rec;
    rec.rate = RATE;
    rec.channels = 2;
    size_t lead = static_cast<size_t>(shape.silenceFirst * RATE);
    size_t frames = lead + static_cast<size_t>(shape.cycles * loop.size());
    rec.samples.assign(2, std::vector<float>(frames, 0.0f));
    SNoise noise{99};
    for (size_t i = lead; i < frames; ++i) {
        float v = static_cast<float>(sound_recording::LOOP_LEVEL) * loop[(i - lead) % loop.size()];
        rec.samples[0][i] = static_cast<float>(v * shape.leftGain);
        rec.samples[1][i] = static_cast<float>(v * shape.rightGain);
    }
    for (const SSound& s : shape.sounds) {
        for (size_t i = static_cast<size_t>(s.from * RATE); i < frames && i < s.to * RATE; ++i) {
            float v = static_cast<float>(s.level * noise.Next());
            if (s.left) rec.samples[0][i] += v;
            if (s.right) rec.samples[1][i] += v;
        }
    }
    for (size_t i = static_cast<size_t>(shape.gapFrom * RATE); i < frames && i < shape.gapTo * RATE; ++i) {
        rec.samples[0][i] = rec.samples[1][i] = 0.0f;
    }
    return rec;
}

// A bird in the middle, heard in both channels: the sound on top a run must have.
const SSound kBird{13.0, 14.0, 0.3, true, true};

// An ambient sound placed on the right, over most of each loop in three of four
// cycles: it lifts the right channel without the loop being off-centre.
std::vector<SSound> RightSideAmbience() {
    std::vector<SSound> out;
    for (int cycle = 0; cycle < 3; ++cycle) {
        double start = cycle * LOOP_SECONDS;
        out.push_back({start + 0.5, start + 6.5, 0.07, false, true});
    }
    return out;
}

TEST(SoundRecordingCheck, VerdictOnEachKindOfRecording) {
    const std::vector<float> loop = MakeLoop();
    struct {
        const char* what;
        SShape shape;
        EVerdict verdict;
        const char* says;
    } cases[] = {
        {"a healthy run", {0, 4, 1, 1, 0, 0, {kBird}}, sound_recording::kPassed, "ambient: "},
        {"the first sound a second late", {1.0, 4, 1, 1, 0, 0, {{14.0, 15.0, 0.3, true, true}}},
         sound_recording::kPassed, "first sound at 1.0 s"},
        {"a placed sound on one side in most cycles", {0, 4, 1, 1, 0, 0, [] {
             auto s = RightSideAmbience();
             s.push_back(kBird);
             return s;
         }()},
         sound_recording::kPassed, "ambient: "},
        {"nothing on top yet", {0, 4, 1, 1, 0, 0, {}}, sound_recording::kNotYet, "no ambient sound"},
        {"under two loop lengths", {0, 1.5, 1, 1, 0, 0, {{3.0, 4.0, 0.3, true, true}}}, sound_recording::kNotYet,
         "under two loop lengths"},
        {"the loop off-centre", {0, 4, 1, 0.8, 0, 0, {kBird}}, sound_recording::kFailed, "not centred"},
        {"the loop too quiet", {0, 4, 0.5, 0.5, 0, 0, {kBird}}, sound_recording::kFailed, "not at its level"},
        {"the loop too loud", {0, 4, 1.6, 1.6, 0, 0, {kBird}}, sound_recording::kFailed, "not at its level"},
        {"a gap in the middle", {0, 4, 1, 1, 17.0, 18.5, {kBird}}, sound_recording::kFailed, "drops out"},
        {"silence", {0, 4, 0, 0, 0, 0, {}}, sound_recording::kFailed, "silent"},
    };
    for (const auto& c : cases) {
        std::string report;
        EXPECT_EQ(CheckRecording(loop, RATE, Record(loop, c.shape), &report), c.verdict) << c.what << "\n" << report;
        EXPECT_NE(report.find(c.says), std::string::npos) << c.what << "\n" << report;
    }
}

// Little-endian WAV bytes: a fmt chunk and a data chunk of 16-bit samples.
std::vector<uint8_t> Wav(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples, uint32_t dataSize) {
    std::vector<uint8_t> f;
    auto u32 = [&f](uint32_t v) { for (int i = 0; i < 4; ++i) f.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&f](uint16_t v) { f.push_back(uint8_t(v)); f.push_back(uint8_t(v >> 8)); };
    auto tag = [&f](const char* t) { f.insert(f.end(), t, t + 4); };
    tag("RIFF"); u32(36 + 2 * uint32_t(samples.size())); tag("WAVE");
    tag("fmt "); u32(16); u16(1); u16(channels); u32(rate); u32(rate * channels * 2); u16(channels * 2); u16(16);
    tag("data"); u32(dataSize);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    return f;
}

TEST(SoundRecordingCheck, ReadsWhatAWriterLeft) {
    const std::vector<int16_t> samples = {16384, -16384, 8192, -8192, 0, 32767};
    struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool parses;
        size_t frames;
        float lastRight;  // the right channel of the last whole frame
    } cases[] = {
        {"sizes as written", Wav(2, 44100, samples, 12), true, 3, 32767 / 32768.0f},
        {"a writer stopped before it wrote the size", Wav(2, 44100, samples, 0), true, 3, 32767 / 32768.0f},
        {"a size past the end", Wav(2, 44100, samples, 4000), true, 3, 32767 / 32768.0f},
        {"a size short of the end", Wav(2, 44100, samples, 8), true, 2, -8192 / 32768.0f},
        {"half a frame at the end", Wav(2, 44100, {1, 2, 3}, 6), true, 1, 2 / 32768.0f},
        {"not a WAV", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, 0, 0},
        {"cut inside the fmt chunk", [&] { auto w = Wav(2, 44100, samples, 12); w.resize(28); return w; }(), false,
         0, 0},
        {"no channels", Wav(0, 44100, samples, 12), false, 0, 0},
        {"a chunk size running past the end", [&] {
             auto w = Wav(2, 44100, samples, 12);
             w[16] = w[17] = w[18] = w[19] = 0xFF;
             return w;
         }(),
         false, 0, 0},
    };
    for (const auto& c : cases) {
        SRecording rec;
        std::string why;
        ASSERT_EQ(sound_recording::ParseRecording(c.bytes, rec, why), c.parses) << c.what << ": " << why;
        if (!c.parses) continue;
        ASSERT_EQ(rec.samples.size(), 2u) << c.what;
        ASSERT_EQ(rec.samples[1].size(), c.frames) << c.what;
        EXPECT_FLOAT_EQ(rec.samples[1][c.frames - 1], c.lastRight) << c.what;
    }
}

}  // namespace
