// WAV reading, unit conversions, samples over the fake device and the sample cache.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "resources/pack.h"
#include "sound/sample.h"
#include "sound/sound_api.h"
#include "sound/sound_system.h"
#include "tests/unit/sound_fake_audio.h"

namespace {

// A level becomes hundredths of a decibel, 2000 * log10(level), cut toward zero and not rounded:
// 0.3 works out at about -1045.8 and gives -1045. Full level or more gives 0, the bottom is
// -10000, and zero, negative and NaN levels all land there, so no infinity reaches the integer
// conversion.
TEST(SoundConversion, LinearToDSVolume) {
    struct {
        float level;
        int expected;
    } cases[] = {
        {1.0f, 0},        {2.0f, 0},       {0.0f, -10000}, {-3.0f, -10000}, {0.00001f, -10000},
        {0.5f, -602},     {0.3f, -1045},   {0.1f, -1999},  {0.001f, -5999},
        {std::nanf(""), -10000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinearToDSVolume(c.level), c.expected) << "level " << c.level;
    }
}

// Pan is expressed as the attenuation of the opposite side, -2000 * log10(1 - |pan|), with the
// sign of the pan: 0.5 gives 602 and -0.5 gives -602. At a full pan the logarithm would be
// infinite, so the result stops at 7999 either way, also for pans beyond 1. NaN ends at +7999.
TEST(SoundConversion, PanToDSPan) {
    struct {
        float pan;
        int expected;
    } cases[] = {
        {0.0f, 0},      {0.5f, 602},    {-0.5f, -602}, {0.9f, 1999}, {-0.9f, -1999},
        {1.0f, 7999},   {-1.0f, -7999}, {2.0f, 7999},  {-2.0f, -7999},
        {std::nanf(""), 7999},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PanToDSPan(c.pan), c.expected) << "pan " << c.pan;
    }
}

// Each case alters one thing in a WAV that parses, so a rejection can be put down to that change.
// The good file is a 44-byte header plus 100 data bytes, 144 in total, and the offsets below are
// positions in that fixed header.
TEST(WaveParse, HeaderChecks) {
    auto good = MakeWav(1, 8000, 8, 100);
    auto tagged = [&](size_t at, const char* tag) {
        auto w = good;
        std::memcpy(&w[at], tag, 4);
        return w;
    };
    // Writes the low byte first, as WAV fields are stored. It is used for the channel count at 22
    // and the bits per sample at 34.
    auto withField16 = [&](size_t at, uint16_t v) {
        auto w = good;
        w[at] = static_cast<uint8_t>(v);
        w[at + 1] = static_cast<uint8_t>(v >> 8);
        return w;
    };
    // The data size sits in the last four header bytes, 40 to 43. With 0xFFFFFFF0, adding the 44
    // header bytes in 32 bits wraps to 28, which is below 144, so a check written as a plain sum
    // would let it through.
    auto withDataSize = [&](uint32_t v) {
        auto w = good;
        for (int i = 0; i < 4; ++i) w[40 + i] = static_cast<uint8_t>(v >> (8 * i));
        return w;
    };
    struct {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t size;
        int expected;
    } cases[] = {
        {"exact size", good, 144, 1},
        {"trailing bytes ignored", MakeWav(1, 8000, 8, 100, 7), 151, 1},
        {"data one byte past the entry", good, 143, 0},
        {"no RIFF", tagged(0, "RIFX"), 144, 0},
        {"no WAVE", tagged(8, "AVI "), 144, 0},
        {"no fmt", tagged(12, "fmt_"), 144, 0},
        {"other chunk before data", tagged(36, "fact"), 144, 0},
        {"header cut short", good, 43, 0},
        {"empty entry", good, 0, 0},
        {"four bits per sample", withField16(34, 4), 144, 0},
        {"zero bits per sample", withField16(34, 0), 144, 0},
        {"zero channels", withField16(22, 0), 144, 0},
        {"data size that wraps past the check", withDataSize(0xFFFFFFF0u), 144, 0},
        {"empty data chunk", MakeWav(1, 8000, 8, 0), 44, 1},
    };
    // For the empty entry data() may be null, so Parse has to refuse by the size before it reads a
    // byte.
    for (const auto& c : cases) {
        SWaveData wave;
        // Copy exactly `size` bytes so the sanitizer sees any read past the entry.
        std::vector<uint8_t> entry(c.bytes.begin(), c.bytes.begin() + std::min<size_t>(c.size, c.bytes.size()));
        EXPECT_EQ(wave.Parse(entry.data(), c.size), c.expected) << c.what;
    }
}

// The sample count covers both channels together: 10 bytes at 2 bytes a sample give 5, not the
// number of stereo frames. The first and last bytes, 0x80 and 0x89, show that the copy starts
// right after the header and reaches the end of the data.
TEST(WaveParse, FieldsAndData) {
    auto w = MakeWav(2, 22050, 16, 10);
    SWaveData wave;
    ASSERT_EQ(wave.Parse(w.data(), static_cast<uint32_t>(w.size())), 1);
    EXPECT_EQ(wave.channels, 2);
    EXPECT_EQ(wave.samplesPerSec, 22050);
    EXPECT_EQ(wave.bitsPerSample, 16);
    EXPECT_EQ(wave.sampleCount, 5);
    ASSERT_EQ(wave.data.size(), 10u);
    EXPECT_EQ(wave.data[0], 0x80);
    EXPECT_EQ(wave.data[9], 0x89);
}

// Runs the real sound system over the fake device. The pack and the sound system are global, so
// both are reset around each test to keep entries and cached masters from leaking into the next
// one.
class SoundSampleTest : public ::testing::Test {
protected:
    // The factory has to be in place before StartSound, which asks it for the device. A failed
    // ASSERT here makes gtest skip the test body, so tests can use the system pointer unchecked.
    void SetUp() override {
        SetAudioDeviceFactory(&fake);
        GetGlobalPack().Clear();
        ASSERT_EQ(StartSound(5), 1);
        system = GetSoundSystem().Get();
    }
    // Shutdown comes first because it still releases buffers and the device through the fake.
    // Smart pointers local to a test body are already gone by then.
    void TearDown() override {
        ShutdownSound();
        SetAudioDeviceFactory(nullptr);
        GetGlobalPack().Clear();
    }
    // A failed ASSERT in this helper returns from the helper only; the test itself carries on and
    // then fails at its load.
    void AddEntry(const char* name, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(GetGlobalPack().AddRecord(name, bytes.data(), static_cast<uint32_t>(bytes.size())));
    }

    CFakeAudio fake;
    // Borrowed from the global smart pointer, so it dangles once ShutdownSound has run.
    CSoundSystem* system = nullptr;
};

// Of the 11 data bytes, 10 make five whole 16-bit samples and the odd one is dropped. Rounding is
// to samples, not to stereo frames: 10 is no multiple of the block align of 4.
TEST_F(SoundSampleTest, LoadDescribesThePcmBufferAndFillsIt) {
    // 16-bit stereo with an odd data size: the buffer holds whole samples only.
    AddEntry("_st.wav", MakeWav(2, 22050, 16, 11));
    fake.lockSplit = 4;  // the audio arrives in two regions
    CSample sample;
    ASSERT_EQ(sample.Load("_st.wav", system), 1);
    SFakeBuffer& b = fake.Buffer(1);
    EXPECT_EQ(b.desc.flags, 0xE0u);
    EXPECT_EQ(b.desc.bufferBytes, 10u);
    EXPECT_EQ(b.desc.format.formatTag, 1);
    EXPECT_EQ(b.desc.format.channels, 2);
    EXPECT_EQ(b.desc.format.samplesPerSec, 22050u);
    // Derived from the header's other fields: 2 channels * 16 bits / 8 = 4 bytes, and 22050 * 4 =
    // 88200 bytes a second.
    EXPECT_EQ(b.desc.format.blockAlign, 4);
    EXPECT_EQ(b.desc.format.avgBytesPerSec, 88200u);
    EXPECT_EQ(b.desc.format.bitsPerSample, 16);
    EXPECT_EQ(b.desc.format.extraSize, 0);
    EXPECT_EQ(sample.baseFrequency, 22050u);
    std::vector<uint8_t> expected;
    for (int i = 0; i < 10; ++i) expected.push_back(static_cast<uint8_t>(0x80 + i));
    EXPECT_EQ(*b.audio, expected);
    // The ten bytes were written as 4 in the first region and 6 in the second, and the unlock has
    // to report both lengths.
    EXPECT_EQ(fake.calls.back(), "Unlock #1 4 6");
}

// 65535 * 65535 fits in 32 unsigned bits but overflows a signed int. Divided by 8 it is 536854528,
// whose low 16 bits are 49152.
TEST_F(SoundSampleTest, OutlandishHeaderFieldsStayDefined) {
    // 65535 channels of 65535 bits: the block align wraps to 16 bits as documented.
    AddEntry("_odd.wav", MakeWav(65535, 8000, 65535, 64));
    CSample sample;
    ASSERT_EQ(sample.Load("_odd.wav", system), 1);
    EXPECT_EQ(fake.Buffer(1).desc.format.blockAlign, 49152);
    EXPECT_EQ(fake.Buffer(1).desc.bufferBytes, 0u);  // not one whole 8191-byte sample
}

// Walks the steps of a load that can fail: finding the entry, creating the buffer, reading its
// frequency and locking it. The member pointer picks the fake's failure switch, and null means
// that the missing name alone must cause the failure.
TEST_F(SoundSampleTest, LoadFailuresReturnZero) {
    AddEntry("_ok.wav", MakeWav(1, 8000, 8, 16));
    struct {
        const char* what;
        const char* name;
        bool CFakeAudio::*fail;
    } cases[] = {
        {"not in the pack", "_none.wav", nullptr},
        {"buffer not created", "_ok.wav", &CFakeAudio::failCreateBuffer},
        {"frequency not read", "_ok.wav", &CFakeAudio::failFrequency},
        {"lock refused", "_ok.wav", &CFakeAudio::failLock},
    };
    for (const auto& c : cases) {
        if (c.fail) fake.*c.fail = true;
        CSample sample;
        EXPECT_EQ(sample.Load(c.name, system), 0) << c.what;
        // Switched off again so that the next case fails for its own reason.
        if (c.fail) fake.*c.fail = false;
    }
}

TEST_F(SoundSampleTest, SettersConvertToDeviceUnits) {
    AddEntry("_b.wav", MakeWav(1, 8000, 8, 16));
    CSmartPtr<CSample> copy;
    ASSERT_EQ(system->LoadVoiceSample("_b.wav", copy), 1);
    copy->SetFrequency(0.8f);
    copy->SetVolume(0.5f);
    copy->SetPan(-1.0f);
    // Buffers are numbered from 1 in order of creation: loading made the master #1, and the
    // voice's copy is #2. The setters act on the copy, so 0.8 of the master's 8000 Hz is 6400.
    SFakeBuffer& b = fake.Buffer(2);
    EXPECT_EQ(b.masterId, 1);
    EXPECT_EQ(b.frequency, 6400u);
    EXPECT_EQ(b.volume, -602);
    EXPECT_EQ(b.pan, -7999);
    // Play always starts from the top; Stop leaves the position alone.
    b.position = 9;
    copy->Play(1);
    EXPECT_EQ(b.position, 0u);
    EXPECT_TRUE(b.looping);
    EXPECT_EQ(copy->IsPlaying(), 1);
    copy->Stop();
    EXPECT_EQ(copy->IsPlaying(), 0);
    // No setter is undefined for a factor no caller uses.
    copy->SetFrequency(-1.0f);
    // Converting a negative float to an unsigned integer is undefined in C++, so the factor has to
    // be held at zero before the conversion.
    EXPECT_EQ(b.frequency, 0u);
}

// Two spellings of one name must share a master: one buffer is created and then duplicated twice.
// A case-sensitive lookup would load the audio again and leave two entries in the cache.
TEST_F(SoundSampleTest, CacheKeepsOneMasterPerNameWhateverTheCase) {
    AddEntry("_th1.wav", MakeWav(1, 8000, 8, 16));
    CSmartPtr<CSample> first;
    CSmartPtr<CSample> second;
    ASSERT_EQ(system->LoadVoiceSample("_th1.wav", first), 1);
    ASSERT_EQ(system->LoadVoiceSample("_TH1.WAV", second), 1);
    EXPECT_EQ(fake.CountCalls("CreateBuffer"), 1);
    EXPECT_EQ(fake.CountCalls("DuplicateBuffer #1"), 2);
    CSample* master = system->cache.Find("_Th1.Wav");
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master, system->cache.Find("_th1.wav"));
    const auto& bucket = system->cache.buckets[SoundNameBucket("_th1.wav")];
    ASSERT_EQ(bucket.size(), 1u);
    EXPECT_EQ(bucket[0].name, "_th1.wav");
    // Pins the bucket number itself; 95 is also the ASCII code of the leading underscore. Both
    // spellings of a name must fall in the same bucket, or Find would search the wrong one.
    EXPECT_EQ(SoundNameBucket("_TH1.wav"), 95);
    EXPECT_EQ(SoundNameBucket("A"), SoundNameBucket("a"));
}

// The first sample is handed over to the cache, as nothing here deletes it. The second lives on
// the stack, so a refused insert must not take ownership of it.
TEST_F(SoundSampleTest, CacheInsertRefusesADuplicateName) {
    CCache<CSample> cache;
    CSample* a = new CSample;
    ASSERT_EQ(cache.Insert("_x.wav", a), 1);
    CSample b;
    EXPECT_EQ(cache.Insert("_X.WAV", &b), 0);
    EXPECT_EQ(cache.Find("_x.WAV"), a);
    EXPECT_EQ(cache.Find("_y.wav"), nullptr);
    cache.Clear();
    EXPECT_EQ(cache.Find("_x.wav"), nullptr);
}

TEST_F(SoundSampleTest, FailedLoadsLeaveTheCacheEmptySoALaterRequestRetries) {
    auto adpcm = MakeWav(1, 8000, 4, 16);
    std::memcpy(&adpcm[36], "fact", 4);  // a longer fmt chunk pushes "data" away
    AddEntry("_bird3.wav", adpcm);
    AddEntry("_dup.wav", MakeWav(1, 8000, 8, 16));
    CSmartPtr<CSample> target;
    // Asked twice because a broken master left in the cache by the first try would make the second
    // one appear to succeed.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(system->LoadVoiceSample("_bird3.wav", target), 0);
    EXPECT_EQ(system->cache.Find("_bird3.wav"), nullptr);
    EXPECT_TRUE(target.IsEmpty());

    // A failed buffer is released with its sample and nothing is cached.
    fake.failLock = true;
    EXPECT_EQ(system->LoadVoiceSample("_dup.wav", target), 0);
    EXPECT_TRUE(fake.Buffer(1).released);
    EXPECT_EQ(system->cache.Find("_dup.wav"), nullptr);
    fake.failLock = false;

    // A failed duplication keeps the master but leaves the target as it was.
    fake.failDuplicate = true;
    EXPECT_EQ(system->LoadVoiceSample("_dup.wav", target), 0);
    EXPECT_TRUE(target.IsEmpty());
    fake.failDuplicate = false;
    EXPECT_EQ(system->LoadVoiceSample("_dup.wav", target), 1);
    // One buffer was made under the failed lock and one for the load whose duplication failed. The
    // last request reused that second master, and the malformed file never got as far as a buffer.
    EXPECT_EQ(fake.CountCalls("CreateBuffer"), 2);
}

// The buffers come in the order master #1, copy #2, master #3, copy #4. Loading into a pointer
// that already holds a copy releases that copy, and the new one takes its base frequency from its
// own master.
TEST_F(SoundSampleTest, DuplicateReplacesTheTargetsPreviousCopy) {
    AddEntry("_a.wav", MakeWav(1, 8000, 8, 16));
    AddEntry("_b.wav", MakeWav(1, 11025, 8, 16));
    CSmartPtr<CSample> target;
    ASSERT_EQ(system->LoadVoiceSample("_a.wav", target), 1);
    ASSERT_EQ(system->LoadVoiceSample("_b.wav", target), 1);
    EXPECT_TRUE(fake.Buffer(2).released);  // the first copy went with its holder
    EXPECT_FALSE(fake.Buffer(1).released);  // masters stay until the system goes
    EXPECT_EQ(target->name, "_b.wav");
    EXPECT_EQ(target->baseFrequency, 11025u);
}

}  // namespace
