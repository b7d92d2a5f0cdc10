// The sound system over the fake device: voice choice, the positional model,
// master volume, start-up failures and the shutdown order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/pack.h"
#include "sound/sound_api.h"
#include "sound/sound_system.h"
#include "tests/unit/sound_fake_audio.h"

namespace {

// Stands for both a position at the origin and a velocity at rest, as the helpers below pass it
// for either.
const SVector3 Origin = {0.0f, 0.0f, 0.0f};

// SetUp installs the fake and fills the pack but does not start the system, so a test can first
// switch on a failure or check the behaviour without any system. Buffers are numbered in order of
// creation, masters and copies together, which is what the call strings in these tests refer to.
class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetAudioDeviceFactory(&fake);
        GetGlobalPack().Clear();
        for (const char* name : {"_a.wav", "_b.wav", "_loop.wav"}) {
            auto w = MakeWav(1, 8000, 8, 64);
            GetGlobalPack().AddRecord(name, w.data(), static_cast<uint32_t>(w.size()));
        }
    }
    // The system goes before the factory and the fake, since its shutdown still calls into them.
    // It does no harm after a test that has shut down already or never started.
    void TearDown() override {
        ShutdownSound();
        SetAudioDeviceFactory(nullptr);
        GetGlobalPack().Clear();
    }
    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    CSoundSystem& Start() {
        EXPECT_EQ(StartSound(9), 1);
        return *GetSoundSystem();
    }
    // Volume comes before the flags here, the other way round from PlaySample, so that the common
    // calls can leave the flags out. The vectors are passed on as pointers to this function's own
    // parameters, which are valid during the call only.
    int Play(const char* name, int owner, int instance, float volume, int flags = 0,
             float pan = 0.0f, float pitch = 1.0f, SVector3 position = Origin,
             SVector3 velocity = Origin) {
        return PlaySample(name, owner, instance, flags, volume, pan, pitch, &position, &velocity);
    }
    // The voice must hold a sample. The returned pointer shares ownership of the fake's state, so
    // a test can keep it and still inspect a buffer after the voice has moved on to another sound.
    // The cast relies on the fake having made every buffer.
    std::shared_ptr<SFakeBuffer> StateOf(CSoundSystem& s, int voice) {
        return static_cast<CFakeAudio::CBuffer*>(s.voices[voice].sample->buffer)->state;
    }

    CFakeAudio fake;
};

TEST_F(SoundSystemTest, EveryCallIsAQuietNoOpWithoutASystem) {
    SVector3 front = {0, 0, -1};
    SVector3 top = {0, 1, 0};
    EXPECT_EQ(Play("_a.wav", 1, 1, 1.0f), 0);
    EXPECT_EQ(UpdateSound(), 0);
    EXPECT_EQ(SetSoundVolume(0.5f), 0);
    EXPECT_EQ(SetSoundListener(&Origin, &front, &top, 20.0f), 0);
    // Shutting down with nothing running counts as success, unlike the other calls, which return
    // 0.
    EXPECT_EQ(ShutdownSound(), 1);
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(SoundSystemTest, ConstructionAndTheSaverListener) {
    CSoundSystem& s = Start();
    EXPECT_EQ(s.listenerRight.x, 1.0f);
    EXPECT_EQ(s.maxDistance, 1.0f);
    EXPECT_EQ(s.soundSpeed, 20.0f);
    EXPECT_EQ(s.masterVolume, 1.0f);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"CreateDevice", "SetCooperativeLevel 9"}));
    SVector3 front = {0, 0, -1};
    SVector3 top = {0, 1, 0};
    SVector3 where = {1, 2, 3};
    EXPECT_EQ(SetSoundListener(&where, &front, &top, 20.0f), 1);
    // Right is the cross product of front and top: (0, 0, -1) x (0, 1, 0) = (1, 0, 0). Swapping
    // the operands would mirror left and right.
    EXPECT_FLOAT_EQ(s.listenerRight.x, 1.0f);
    EXPECT_FLOAT_EQ(s.listenerRight.y, 0.0f);
    EXPECT_FLOAT_EQ(s.listenerRight.z, 0.0f);
    EXPECT_EQ(s.listenerPosition.z, 3.0f);
    EXPECT_EQ(s.maxDistance, 20.0f);
    EXPECT_EQ(SetSoundListener(&where, &front, &top, -4.0f), 1);
    // A negative distance is replaced by a tiny positive one, because the loudness model divides
    // by it.
    EXPECT_EQ(s.maxDistance, 1e-10f);
}

// A failed start returns 0 yet leaves a system object behind, which is why the tests look at
// IsEmpty and IsEnabled separately. The loop fails the device creation first and then the
// cooperative level.
TEST_F(SoundSystemTest, StartUpFailuresLeaveADisabledSystem) {
    for (bool CFakeAudio::*fail : {&CFakeAudio::failCreateDevice, &CFakeAudio::failCooperative}) {
        fake.*fail = true;
        EXPECT_EQ(StartSound(9), 0);
        ASSERT_FALSE(GetSoundSystem().IsEmpty());
        EXPECT_EQ(GetSoundSystem()->IsEnabled(), 0);
        EXPECT_EQ(Play("_a.wav", 1, 1, 1.0f), 0);
        EXPECT_EQ(UpdateSound(), 0);
        // Values are still stored while disabled.
        EXPECT_EQ(SetSoundVolume(0.25f), 1);
        EXPECT_EQ(GetSoundSystem()->masterVolume, 0.25f);
        EXPECT_EQ(fake.CountCalls("CreateBuffer"), 0);
        // The disabled system has to go before the next round, which would otherwise find it still
        // there and not start from nothing.
        ShutdownSound();
        fake.*fail = false;
    }
    EXPECT_EQ(StartSound(9), 1);
    EXPECT_EQ(Play("_a.wav", 1, 1, 1.0f), 1);
}

// Loudness falls to zero at the maximum distance: 20 of 20 is exactly silent, and 30 must not turn
// into a negative level. Such requests report success, but take no voice and make no device call.
TEST_F(SoundSystemTest, InaudibleRequestsSucceedAndTouchNothing) {
    CSoundSystem& s = Start();
    SVector3 far = {20.0f, 0.0f, 0.0f};
    SVector3 beyond = {0.0f, 30.0f, 0.0f};
    SVector3 front = {0, 0, -1};
    SVector3 top = {0, 1, 0};
    SetSoundListener(&Origin, &front, &top, 20.0f);
    // Counted after the start and the listener call, so that only the four requests are measured.
    size_t before = fake.calls.size();
    EXPECT_EQ(Play("_a.wav", 1, 1, 0.0f), 1);
    EXPECT_EQ(Play("_a.wav", 1, 1, -0.5f), 1);
    EXPECT_EQ(Play("_a.wav", 1, 1, 1.0f, PLAY_POSITIONAL, 0, 1, far), 1);
    EXPECT_EQ(Play("_a.wav", 1, 1, 1.0f, PLAY_POSITIONAL, 0, 1, beyond), 1);
    EXPECT_EQ(fake.calls.size(), before);
    for (const SVoice& v : s.voices) {
        EXPECT_TRUE(v.sample.IsEmpty());
        EXPECT_EQ(v.ownerId, 0);
    }
}

// The new request is far louder, 1.0 against 0.01, so the instance of -1 is the one thing that
// protects these voices. Giving each voice its own owner would reveal a replacement anywhere.
TEST_F(SoundSystemTest, VoicesAtInstanceMinusOneAreNeverTakenOver) {
    CSoundSystem& s = Start();
    for (int i = 0; i < SOUND_VOICE_COUNT; ++i) ASSERT_EQ(Play("_a.wav", 100 + i, -1, 0.01f), 1);
    EXPECT_EQ(Play("_b.wav", 1, 1, 1.0f), 0);
    for (int i = 0; i < SOUND_VOICE_COUNT; ++i) EXPECT_EQ(s.voices[i].ownerId, 100 + i);
}

TEST_F(SoundSystemTest, OnlyAQuieterBusyVoiceIsTakenOver) {
    CSoundSystem& s = Start();
    for (int i = 0; i < SOUND_VOICE_COUNT; ++i) ASSERT_EQ(Play("_a.wav", 100, i, 0.4f), 1);
    size_t buffers = fake.buffers.size();
    EXPECT_EQ(Play("_b.wav", 1, 500, 0.3f), 0);
    // The refusal comes before anything is loaded: neither a master nor a copy of the new sound
    // was made.
    EXPECT_EQ(fake.buffers.size(), buffers);
    EXPECT_EQ(s.voices[0].instanceId, 0);

    // Equal loudness everywhere: the first voice wins the tie.
    EXPECT_EQ(Play("_b.wav", 1, 500, 0.5f), 1);
    EXPECT_EQ(s.voices[0].ownerId, 1);
    EXPECT_EQ(s.voices[0].instanceId, 500);
    EXPECT_EQ(s.voices[0].sample->name, "_b.wav");
    EXPECT_TRUE(StateOf(s, 0)->playing);
    for (int i = 1; i < SOUND_VOICE_COUNT; ++i) EXPECT_EQ(s.voices[i].ownerId, 100);

    // The quietest busy voice is the one taken, not the first.
    s.voices[7].volume = 0.1f;
    EXPECT_EQ(Play("_b.wav", 2, 600, 0.2f), 1);
    EXPECT_EQ(s.voices[7].ownerId, 2);
}

// Same owner, same instance and the same name in another case count as a repeat while the voice is
// playing. Volume, pan and pitch are then changed on the running buffer: 0.1 gives -1999, a pan of
// -0.5 gives -602, and 8000 * 0.8 is 6400.
TEST_F(SoundSystemTest, ARepeatedRequestUpdatesThePlayingVoiceWithoutRestart) {
    CSoundSystem& s = Start();
    ASSERT_EQ(Play("_a.wav", 1, 3, 0.5f, PLAY_LOOP, 0.0f, 1.0f), 1);
    auto state = StateOf(s, 0);
    state->position = 40;  // somewhere into the sound
    ASSERT_EQ(Play("_A.WAV", 1, 3, 0.1f, 0, -0.5f, 0.8f), 1);
    EXPECT_EQ(StateOf(s, 0), state);
    EXPECT_EQ(state->plays, 1);
    EXPECT_EQ(state->position, 40u);
    EXPECT_TRUE(state->looping);  // kept from the start
    EXPECT_EQ(state->volume, -1999);
    EXPECT_EQ(state->pan, -602);
    EXPECT_EQ(state->frequency, 6400u);
    for (int i = 1; i < SOUND_VOICE_COUNT; ++i) EXPECT_TRUE(s.voices[i].sample.IsEmpty());

    // Finished, the same request starts it again from the top on the same copy.
    state->playing = false;
    ASSERT_EQ(Play("_a.wav", 1, 3, 0.5f), 1);
    EXPECT_EQ(state->plays, 2);
    EXPECT_EQ(state->position, 0u);
}

// The search goes through the voices in order and stops at the first that is finished or already
// belongs to the request. Voice 2 is finished and comes before voice 5, so it is taken, and voice
// 5 plays on with the same owner and instance.
TEST_F(SoundSystemTest, AFinishedVoiceBeforeTheOwnOneIsTaken) {
    CSoundSystem& s = Start();
    for (int i = 0; i < 6; ++i) ASSERT_EQ(Play("_a.wav", 10 + i, i, 0.5f), 1);
    ASSERT_EQ(Play("_b.wav", 1, 1, 0.5f), 1);  // voice 6
    // Relabelled by hand, since a normal request would have reused voice 6 and not set up a second
    // match.
    s.voices[5].ownerId = 1;
    s.voices[5].instanceId = 1;  // voice 5 now plays this owner and instance too
    StateOf(s, 2)->playing = false;
    ASSERT_EQ(Play("_b.wav", 1, 1, 0.7f), 1);
    EXPECT_EQ(s.voices[2].ownerId, 1);
    EXPECT_EQ(s.voices[2].sample->name, "_b.wav");
    EXPECT_TRUE(StateOf(s, 2)->playing);
    EXPECT_TRUE(StateOf(s, 5)->playing);
    EXPECT_EQ(s.voices[5].volume, 0.5f);
}

// The voice takes the new request's fields and stops its old sound before the load is known to
// work. After a failure it therefore holds the new volume beside the old, stopped sample, and its
// volume alone does not tell what was heard.
TEST_F(SoundSystemTest, AFailedLoadStopsThePreviousSoundOfTheVoice) {
    CSoundSystem& s = Start();
    ASSERT_EQ(Play("_a.wav", 1, 1, 0.5f), 1);
    auto previous = StateOf(s, 0);
    EXPECT_EQ(Play("_missing.wav", 1, 1, 0.9f), 0);
    EXPECT_FALSE(previous->playing);
    EXPECT_EQ(s.voices[0].volume, 0.9f);  // the fields hold the failed request
    EXPECT_EQ(s.voices[0].sample->name, "_a.wav");
    EXPECT_EQ(s.cache.Find("_missing.wav"), nullptr);
}

// Level is 1 - distance / 20, so 10 away gives 0.5 and 15 away gives 0.25. Pitch is scaled by 1 -
// speed away / 20, held between 0.5 and 2: moving away at 40 still gives 0.5, and approaching at
// 50 gives 2. The pan of 0.7 passed in must have no effect, as position or centring decides it.
TEST_F(SoundSystemTest, PositionalLevelPanAndDoppler) {
    CSoundSystem& s = Start();
    SVector3 front = {0, 0, -1};
    SVector3 top = {0, 1, 0};
    SetSoundListener(&Origin, &front, &top, 20.0f);
    struct {
        const char* what;
        int flags;
        SVector3 position;
        SVector3 velocity;
        float expectedLevel;  // linear, before conversion
        float expectedPan;
        float expectedRatio;
    } cases[] = {
        {"at the listener", 0, {0, 0, 0}, {0, 0, 0}, 1.0f, 0.0f, 1.0f},
        {"10 right", 0, {10, 0, 0}, {0, 0, 0}, 0.5f, 1.0f, 1.0f},
        {"10 left", 0, {-10, 0, 0}, {0, 0, 0}, 0.5f, -1.0f, 1.0f},
        {"ahead is centred", 0, {0, 0, -10}, {0, 0, 0}, 0.5f, 0.0f, 1.0f},
        {"away at 10", 0, {10, 0, 0}, {10, 0, 0}, 0.5f, 1.0f, 0.5f},
        {"away at 40", 0, {10, 0, 0}, {40, 0, 0}, 0.5f, 1.0f, 0.5f},
        {"towards at 10", 0, {10, 0, 0}, {-10, 0, 0}, 0.5f, 1.0f, 1.5f},
        {"towards at 20", 0, {10, 0, 0}, {-20, 0, 0}, 0.5f, 1.0f, 2.0f},
        {"towards at 50", 0, {10, 0, 0}, {-50, 0, 0}, 0.5f, 1.0f, 2.0f},
        // Centred keeps the pan at 0 but the Doppler still uses the direction only.
        {"centred, away at 10", PLAY_CENTRED, {10, 0, 0}, {10, 0, 0}, 0.5f, 0.0f, 0.5f},
        {"centred, far and slow", PLAY_CENTRED, {15, 0, 0}, {2, 0, 0}, 0.25f, 0.0f, 0.9f},
    };
    int instance = 0;
    for (const auto& c : cases) {
        // A new instance for each case keeps it from updating the previous voice. The earlier ones
        // are still playing, so case n lands in voice n - 1.
        ++instance;
        ASSERT_EQ(Play("_a.wav", 1, instance, 1.0f, PLAY_POSITIONAL | c.flags, 0.7f, 1.25f, c.position,
                       c.velocity),
                  1)
            << c.what;
        // Compare through the same conversions the buffer calls use.
        auto state = StateOf(s, instance - 1);
        EXPECT_EQ(state->volume, LinearToDSVolume(c.expectedLevel)) << c.what;
        EXPECT_EQ(state->pan, PanToDSPan(c.expectedPan)) << c.what;
        // The requested pitch and the Doppler ratio multiply: away at 10 gives 8000 * 1.25 * 0.5 =
        // 5000 Hz. One hertz of slack allows for float rounding.
        EXPECT_NEAR(state->frequency, 8000.0 * 1.25 * c.expectedRatio, 1.0) << c.what;
    }
    // Half level exactly, fully right.
    EXPECT_EQ(StateOf(s, 1)->volume, -602);
    EXPECT_EQ(StateOf(s, 1)->pan, 7999);
}

// At 15 of 20 units a quarter of the level is left, so 0.8 is heard as 0.2. If the requested
// volumes were compared, 0.3 would lose to 0.8 and be refused.
TEST_F(SoundSystemTest, PositionalLoudnessDecidesTakeOver) {
    CSoundSystem& s = Start();
    SVector3 front = {0, 0, -1};
    SVector3 top = {0, 1, 0};
    SetSoundListener(&Origin, &front, &top, 20.0f);
    SVector3 far = {15, 0, 0};
    // Requested at 0.8 each but heard at 0.2: a 0.3 request is louder.
    for (int i = 0; i < SOUND_VOICE_COUNT; ++i) ASSERT_EQ(Play("_a.wav", 1, i, 0.8f, PLAY_POSITIONAL, 0, 1, far), 1);
    EXPECT_EQ(Play("_b.wav", 2, 0, 0.3f), 1);
    EXPECT_EQ(s.voices[0].ownerId, 2);
}

// What the device gets is the voice's own volume times the master: 0.5 * 0.5 = 0.25 for the first
// and 1.0 * 0.5 for the second. The voices keep their own volumes, so successive changes do not
// pile up, and the buffers follow without a call to UpdateSound.
TEST_F(SoundSystemTest, MasterVolumeClampsAndAppliesAtOnce) {
    CSoundSystem& s = Start();
    ASSERT_EQ(Play("_a.wav", 1, 1, 0.5f), 1);
    ASSERT_EQ(Play("_b.wav", 1, 2, 1.0f), 1);
    auto a = StateOf(s, 0);
    auto b = StateOf(s, 1);
    EXPECT_EQ(SetSoundVolume(2.0f), 1);
    EXPECT_EQ(s.masterVolume, 1.0f);
    EXPECT_EQ(a->volume, -602);
    EXPECT_EQ(SetSoundVolume(0.5f), 1);
    EXPECT_EQ(a->volume, LinearToDSVolume(0.25f));
    EXPECT_EQ(b->volume, -602);
    EXPECT_EQ(SetSoundVolume(-1.0f), 1);
    EXPECT_EQ(s.masterVolume, 0.0f);
    EXPECT_EQ(a->volume, -10000);
    EXPECT_EQ(b->volume, -10000);
}

// Buffer #2 is the copy in voice 0 and #4 the one in voice 1. The finished voice gets no calls at
// all, while the silenced one is first set to its new values and then stopped, in exactly this
// order.
TEST_F(SoundSystemTest, UpdateTouchesPlayingVoicesAndStopsSilencedOnes) {
    CSoundSystem& s = Start();
    ASSERT_EQ(Play("_a.wav", 1, 1, 0.5f), 1);
    ASSERT_EQ(Play("_b.wav", 1, 2, 0.5f), 1);
    StateOf(s, 1)->playing = false;
    s.voices[0].volume = 0.0f;
    size_t before = fake.calls.size();
    EXPECT_EQ(UpdateSound(), 1);
    std::vector<std::string> expected = {"SetVolume #2 -10000", "SetPan #2 0", "SetFrequency #2 8000",
                                         "Stop #2"};
    EXPECT_EQ(std::vector<std::string>(fake.calls.begin() + before, fake.calls.end()), expected);
}

TEST_F(SoundSystemTest, ShutdownReleasesMastersThenCopiesThenTheDevice) {
    CSoundSystem& s = Start();
    ASSERT_EQ(Play("_a.wav", 1, 1, 0.5f), 1);  // master #1, copy #2
    ASSERT_EQ(Play("_b.wav", 1, 2, 0.5f), 1);  // master #3, copy #4
    ASSERT_EQ(Play("_a.wav", 1, 3, 0.5f), 1);  // copy #5
    (void)s;
    size_t before = fake.calls.size();
    EXPECT_EQ(ShutdownSound(), 1);
    EXPECT_TRUE(GetSoundSystem().IsEmpty());
    std::vector<std::string> released(fake.calls.begin() + before, fake.calls.end());
    std::vector<std::string> masters(released.begin(), released.begin() + 2);
    // The two masters may go in either order, so they are sorted before the comparison. The copies
    // are checked as they come, voice by voice, and the device must be last because the buffers
    // belong to it.
    std::sort(masters.begin(), masters.end());
    EXPECT_EQ(masters, (std::vector<std::string>{"Release #1", "Release #3"}));
    EXPECT_EQ(std::vector<std::string>(released.begin() + 2, released.end()),
              (std::vector<std::string>{"Release #2", "Release #4", "Release #5", "ReleaseDevice"}));
    for (auto& b : fake.buffers) EXPECT_FALSE(b->playing);
    EXPECT_EQ(Play("_a.wav", 1, 1, 0.5f), 0);
    EXPECT_EQ(UpdateSound(), 0);
}

// A second start keeps the existing system, with its voices and cache, and only passes the new
// window value on to the same device.
TEST_F(SoundSystemTest, StartingTwiceKeepsOneSystemAndDevice) {
    CSoundSystem& s = Start();
    ASSERT_EQ(StartSound(11), 1);
    EXPECT_EQ(GetSoundSystem().Get(), &s);
    EXPECT_EQ(fake.devicesCreated, 1);
    EXPECT_EQ(fake.calls.back(), "SetCooperativeLevel 11");
}

}  // namespace
