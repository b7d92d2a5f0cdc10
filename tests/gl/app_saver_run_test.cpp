// The saver run's order of work, its teardown and its failure path, with the real
// application object, drawer, sound system, ambient scheduler and settings store.
// Only the platform is faked: the windows (the saver window's context is the
// offscreen OSMesa one), the display mode, the message pump, the stepped clock,
// the system's saver flag, the audio device, the key store, the pixel memory and
// the executable's resource (the built pack). The order is read from what those
// fakes see, in one log.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/run_request.h"
#include "app/saver_app.h"
#include "app/settings_store.h"
#include "base/random.h"
#include "base/settings.h"
#include "base/trail.h"
#include "display/black_wnd.h"
#include "display/display.h"
#include "display/frame_pacer.h"
#include "display/saver_wnd.h"
#include "platform/audio_device.h"
#include "platform/display_mode.h"
#include "platform/gl.h"
#include "platform/message_pump.h"
#include "platform/pixel_memory.h"
#include "platform/services.h"
#include "platform/system_saver.h"
#include "platform/window_system.h"
#include "resources/pack.h"
#include "tests/unit/fake_services.h"
#include "tests/unit/sound_fake_audio.h"
#include "tools/offscreen.h"
#include "tools/stepped_clock.h"

namespace {

const int W = 64;  // the saver window's drawing area: small, the pictures are not looked at
const int H = 48;

// The audio device's calls and every other fake's notes, in the order they happen.
CFakeAudio Audio;
std::vector<std::string>& Log = Audio.calls;
void Note(const std::string& s) { Log.push_back(s); }

// What the fakes do; reset for every case.
struct SScript {
    bool coverCreates = true;
    bool modeSwitches = true;
    bool windowCreates = true;
    int swapThrowsAt = -1;           // frame index whose swap throws, -1 = never
    int framesBeforeClose = 2;
    uint32_t frameMs = 0;  // how long each frame takes on the fake clock
} Script;
CSteppedClock Clock;
// Frames presented by the loop; the drawer's first swap shows its loading text.
int framesDrawn = 0;
int swaps = 0;
// The last frame presented, read back before the swap.
SImage LastFrame;

// Named GL textures and display lists in the context: those still alive when the
// context goes were leaked by whoever made them.
int LiveGLObjects() {
    int live = 0;
    for (GLuint name = 1; name < 4096; ++name) live += (glIsTexture(name) ? 1 : 0) + (glIsList(name) ? 1 : 0);
    return live;
}

class CFakeWindows : public CWindowSystem {
public:
    bool contextCurrent = false;

    bool CreateCover(InstanceHandle, WindowHandle* window) override {
        Note("cover.Create");
        if (Script.coverCreates) *window = 77;
        return Script.coverCreates;
    }
    void DestroyCover(WindowHandle) override { Note("cover.delete"); }
    bool CreateSaver(InstanceHandle, CSaverEventSink&, WindowHandle* window, SWindowSize* size) override {
        Note("window.Create");
        if (!Script.windowCreates) return false;
        *window = 55;
        *size = {W, H};
        return true;
    }
    void DestroySaver(WindowHandle) override { Note("window.delete"); }
    // The window's device context is its handle; making the context current makes
    // the offscreen one current.
    DeviceContextHandle GetDeviceContext(WindowHandle window) override {
        Note("GetDC " + std::to_string(window));
        return window;
    }
    bool SetGLPixelFormat(DeviceContextHandle) override { return true; }
    GLContextHandle CreateGLContext(DeviceContextHandle) override { return 1; }
    bool MakeGLCurrent(DeviceContextHandle, GLContextHandle) override {
        contextCurrent = UseOffscreenContext(W, H);
        EXPECT_TRUE(contextCurrent);
        return contextCurrent;
    }
    void DeleteGLContext(GLContextHandle) override {
        contextCurrent = false;
        Note("DeleteGLContext, GL objects left " + std::to_string(LiveGLObjects()));
    }
    int ReleaseDeviceContext(WindowHandle, DeviceContextHandle) override { return 1; }
    int SwapGLBuffers(DeviceContextHandle) override {
        Note("Present");
        LastFrame = ReadFrame();
        if (swaps++ == 0) return 1;
        const int frame = framesDrawn++;
        Clock.Advance(Script.frameMs / 1000.0);
        if (frame == Script.swapThrowsAt) throw CUserException();
        return 1;
    }
    bool CreatePicture(InstanceHandle, WindowHandle, CPictureEventSink&, WindowHandle*) override { return false; }
    void DestroyPicture(WindowHandle) override {}
    BitmapHandle LoadPicture(WindowHandle, int, SWindowSize) override { return 0; }
    void FreePicture(BitmapHandle) override {}
} Windows;

class CFakeModes : public CDisplayModeSwitch {
public:
    bool Set(int32_t w, int32_t h, int32_t d) override {
        Note("SetDisplayMode " + std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(d));
        return Script.modeSwitches;
    }
    void Restore() override { Note("RestoreDisplayMode"); }
} Modes;

class CFakePump : public CMessagePump {
public:
    // Frames until the script says stop, then the posted WM_CLOSE arrives.
    bool PumpOne() override {
        if (framesDrawn < Script.framesBeforeClose) return false;
        Note("WM_CLOSE");
        KeepRunning = 0;
        return true;
    }
    // The wait of a frame cap: the time passes, nothing arrives.
    void Wait(unsigned ms) override {
        Note("Wait " + std::to_string(ms));
        Clock.Advance(ms / 1000.0);
    }
    void Sleep(unsigned ms) override { Note("Sleep " + std::to_string(ms)); }
} Pump;

class CFakeSystemSaver : public CSystemSaver {
public:
    void ChangePassword(WindowHandle) override {}
    void VerifyPassword(WindowHandle w) override { Note("VerifyPassword " + std::to_string(w)); }
    int SetScreenSaverRunning(int flag) override {
        Note("Running " + std::to_string(flag));
        return 1;
    }
} SystemSaver;

// The stored settings: one note when a key that was written to is closed.
class CNotingKeyStore : public CMemoryKeyStore {
public:
    long CloseKey(KeyHandle key) override {
        if (!writes.empty()) Note("settings written");
        writes.clear();
        return CMemoryKeyStore::CloseKey(key);
    }
} Store;

CFakePixelMemory Pixels;

// The executable's pack resource: the pack the build made.
CFakeResource Resource;
bool ReadShippedPack() {
    std::ifstream in(ZENTHOR_TEST_PACK_FILE, std::ios::binary);
    Resource.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !Resource.image.empty();
}

// What the audio device sees of the run's sound. The master of the background
// loop is buffer 1, the voice playing it buffer 2.
const std::vector<std::string> SOUND_START = {"CreateDevice", "SetCooperativeLevel 55"};
std::vector<std::string> LoopStart, LoopUpdate;  // read from the pack's loop sample
const std::vector<std::string> SOUND_DOWN = {"Release #1", "Release #2", "ReleaseDevice"};

// A call on the loop's voice (buffer 2, not 20 and up).
bool OnLoopVoice(const std::string& call) {
    return call.find(" #2 ") != std::string::npos || (call.size() >= 3 && call.compare(call.size() - 3, 3, " #2") == 0);
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class SaverRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(ReadShippedPack()) << ZENTHOR_TEST_PACK_FILE;
        ASSERT_TRUE(UseOffscreenContext(W, H));
    }
    static void TearDownTestSuite() { ReleaseOffscreenContext(); }

    void SetUp() override {
        Audio = CFakeAudio();
        Store = CNotingKeyStore();
        Script = SScript();
        Pixels.exhausted = false;
        framesDrawn = 0;
        swaps = 0;
        KeepRunning = 1;
        ErrorMessage.clear();
        ErrorTrail.clear();
        SetDefaultSettings();
        Request = SRunRequest();
        Request.mode = RUN_SAVER;
        RandomSeed(1);
        Clock = CSteppedClock();
        Clock.SetMilliseconds(5000);
        SPlatformServices services;
        services.clock = &Clock;
        services.windows = &Windows;
        services.modes = &Modes;
        services.pump = &Pump;
        services.systemSaver = &SystemSaver;
        services.audio = &Audio;
        services.keyStore = &Store;
        services.pixels = &Pixels;
        services.resources = &Resource;
        InstallServices(services);
        ASSERT_TRUE(LoadResourcePack(144));
        ASSERT_GE(GetGlobalPack().FindRecord("_loop.wav"), 0);
        LoopFromPack();
    }
    void TearDown() override {
        GetGlobalPack().Clear();
        InstallServices(SPlatformServices());
    }

    // The loop sample's buffer calls: its size and rate are the pack's.
    static void LoopFromPack() {
        const uint8_t* wav = nullptr;
        uint32_t size = 0;
        ASSERT_TRUE(GetPackResource("_loop.wav", &wav, &size));
        ASSERT_GE(size, 44u);
        const uint32_t rate = wav[24] | wav[25] << 8 | wav[26] << 16 | uint32_t(wav[27]) << 24;
        const uint32_t bytes = wav[40] | wav[41] << 8 | wav[42] << 16 | uint32_t(wav[43]) << 24;
        const std::string n = std::to_string(bytes), hz = std::to_string(rate);
        // 0.3 of full volume is -1045 hundredths of a decibel; in the middle, at its own rate.
        LoopUpdate = {"SetVolume #2 -1045", "SetPan #2 0", "SetFrequency #2 " + hz};
        LoopStart = Join({{"CreateBuffer " + n, "GetFrequency #1", "Lock #1 " + n, "Unlock #1 " + n + " 0",
                           "DuplicateBuffer #1"},
                          LoopUpdate,
                          {"SetCurrentPosition #2 0", "Play #2 loop"}});
    }

    SRunRequest Request;  // what the run was asked for

    // Runs the saver; true when it threw.
    bool Run() {
        CSaverApp app(Request, 1);
        try {
            app.DoSaver();
        } catch (...) {
            return true;
        }
        return false;
    }
};

// The cover, then the window with its context current, then the drawer's loading
// picture before anything else is set up.
const std::vector<std::string> OPEN = {"window.Create", "GetDC 55", "Present"};
// Teardown in the run's order: the sound goes, the drawer frees everything it made
// in the context while the context still exists, the window goes, the password is
// asked over the cover, the cover goes, the system learns the saver stopped.
const std::vector<std::string> CLOSE = {"DeleteGLContext, GL objects left 0", "window.delete", "VerifyPassword 77",
                                        "cover.delete", "Running 0"};

TEST_F(SaverRunTest, DesktopModeRunDrawsUntilCloseAndTearsDownInOrder) {
    Settings.desktop = 1;
    Settings.sounds = 1;
    ASSERT_FALSE(Run());
    // Each frame is presented before the sound moves on to it.
    const std::vector<std::string> frame = Join({{"Present"}, LoopUpdate});
    EXPECT_EQ(Log, Join({{"cover.Create"}, OPEN, SOUND_START, LoopStart, {"Running 1"}, frame, frame, {"WM_CLOSE"},
                         SOUND_DOWN, CLOSE, {"settings written"}}));
    EXPECT_EQ(framesDrawn, 2);
    // The loop plays from its start on one looping voice, untouched until the end.
    EXPECT_TRUE(Audio.Buffer(2).looping);
    EXPECT_EQ(Audio.Buffer(2).plays, 1);
    EXPECT_TRUE(Audio.Buffer(2).released);
    EXPECT_TRUE(Audio.deviceReleased);
    // What was written is the run's settings.
    uint32_t desktop = 0, size = 4;
    KeyHandle key = Store.OpenKey(SETTINGS_SUBKEY);
    ASSERT_NE(key, 0u);
    ASSERT_TRUE(Store.QueryValue(key, "Desktop", &desktop, &size));
    EXPECT_EQ(desktop, 1u);
}

// The run gives its drawer the options of the loaded settings: "FPS", "Demon" and
// "CameraTime" each change the picture the run presents, and the same settings give
// the same picture.
TEST_F(SaverRunTest, DrawerIsGivenTheSettingsOptions) {
    struct SCase {
        const char* what;
        int32_t SSettings::*field;
        int32_t off, on;
    };
    const SCase cases[] = {
        {"FPS", &SSettings::fps, 0, 1},
        {"Demon", &SSettings::demon, 0, 1},
        {"CameraTime", &SSettings::cameraTime, 10, 100},
    };
    auto pictureWith = [&](int32_t SSettings::*field, int32_t value) {
        SetUp();
        Settings.desktop = 1;
        Settings.sounds = 0;
        Settings.*field = value;
        Script.frameMs = 100;  // the camera moves between frames
        Script.framesBeforeClose = 3;
        EXPECT_FALSE(Run());
        TearDown();
        return LastFrame.rgba;
    };
    for (const SCase& c : cases) {
        const std::vector<uint8_t> off = pictureWith(c.field, c.off);
        ASSERT_FALSE(off.empty()) << c.what;
        EXPECT_EQ(pictureWith(c.field, c.off), off) << c.what << ": the run is not repeatable";
        EXPECT_NE(pictureWith(c.field, c.on), off) << c.what << " does not reach the drawer";
    }
}

TEST_F(SaverRunTest, OwnModeIsSwitchedAndRestoredSoundsOffOpensNoAudioDevice) {
    Settings.desktop = 0;
    Settings.sounds = 0;
    Settings.width = 800;
    Settings.height = 600;
    Settings.depth = 32;
    Script.framesBeforeClose = 1;
    ASSERT_FALSE(Run());
    EXPECT_EQ(Log, Join({{"cover.Create", "SetDisplayMode 800x600x32", "Sleep 0"}, OPEN, {"Running 1", "Present"},
                         {"WM_CLOSE"}, CLOSE, {"RestoreDisplayMode", "settings written"}}));
    EXPECT_EQ(Audio.devicesCreated, 0);
}

TEST_F(SaverRunTest, MissingCoverDoesNotStopTheRun) {
    Script.coverCreates = false;
    Script.framesBeforeClose = 0;
    Settings.desktop = 1;
    Settings.sounds = 1;
    ASSERT_FALSE(Run());
    EXPECT_EQ(Log, Join({{"cover.Create"}, OPEN, SOUND_START, LoopStart, {"Running 1", "WM_CLOSE"}, SOUND_DOWN,
                         {"DeleteGLContext, GL objects left 0", "window.delete", "VerifyPassword 0", "cover.delete",
                          "Running 0", "settings written"}}));
}

// Runs in a borrowed window, or with settings replaced for the run, leave the
// stored settings alone; the rest of the run is the same.
TEST_F(SaverRunTest, EmbeddedAndReplacedRunsWriteNoSettings) {
    for (int c = 0; c < 2; ++c) {
        SetUp();
        Settings.desktop = 1;
        Settings.sounds = 0;
        if (c == 0) Request.embedded = true;
        if (c == 1) Request.overrides.Set(&SSettings::cameraTime, 50);
        Script.framesBeforeClose = 1;
        ASSERT_FALSE(Run());
        EXPECT_EQ(Log, Join({{"cover.Create"}, OPEN, {"Running 1", "Present", "WM_CLOSE"}, CLOSE})) << "case " << c;
        EXPECT_TRUE(Store.keys.empty()) << "case " << c;
        TearDown();
    }
}

// The ambient sounds come from the real scheduler on the stepped clock: with frames
// a tick apart some of them play, each one after its frame is presented and before
// that frame's sound update, on voices of their own beside the loop.
TEST_F(SaverRunTest, AmbientSoundsPlayBetweenPresentAndSoundUpdate) {
    Settings.desktop = 1;
    Settings.sounds = 1;
    Script.frameMs = 100;
    Script.framesBeforeClose = 300;
    ASSERT_FALSE(Run());
    int ambient = 0;
    for (size_t i = 0; i < Log.size(); ++i) {
        if (Log[i].rfind("Play #", 0) != 0 || Log[i].find(" once") == std::string::npos) continue;
        ++ambient;
        // Back to this frame's swap: only the scheduler's own calls lie between.
        size_t present = i;
        while (present > 0 && Log[present] != "Present") --present;
        for (size_t k = present + 1; k < i; ++k)
            EXPECT_FALSE(OnLoopVoice(Log[k])) << "the loop was updated before the scheduler ran: " << k;
        // This frame's update of the loop follows.
        size_t next = i;
        while (next < Log.size() && Log[next] != LoopUpdate[0] && Log[next] != "Present") ++next;
        EXPECT_TRUE(next < Log.size() && Log[next] == LoopUpdate[0]) << "no sound update after entry " << i;
    }
    EXPECT_GT(ambient, 0);
    // The loop was never restarted, stopped or taken over.
    int loopPlays = 0;
    for (const std::string& call : Log) {
        loopPlays += OnLoopVoice(call) && call.rfind("Play ", 0) == 0;
        EXPECT_NE(call, "Stop #2");
    }
    EXPECT_EQ(loopPlays, 1);
    for (const auto& buffer : Audio.buffers) EXPECT_TRUE(buffer->released) << "buffer " << buffer->id;
}

// A frame cap: between frames the loop waits for messages until the next frame is
// due, so no frame comes early and the waits add up to the period.
TEST_F(SaverRunTest, FrameCapWaitsForMessagesBetweenFrames) {
    Settings.desktop = 1;
    Settings.sounds = 0;
    Request.maxFps = 50;
    Script.framesBeforeClose = 3;
    ASSERT_FALSE(Run());
    EXPECT_EQ(Log, Join({{"cover.Create"}, OPEN, {"Running 1", "Present", "Wait 20", "Present", "Wait 20", "Present"},
                         {"WM_CLOSE"}, CLOSE, {"settings written"}}));
}

struct SPaceCase {
    const char* what;
    int32_t maxFps;
    uint32_t frameMs;
    int frames;
    uint32_t elapsedMin, elapsedMax;  // fake milliseconds from the first frame to the close
    int waitsMax;
};

TEST_F(SaverRunTest, FrameCapKeepsTheRateWithoutBurstsOrSpinning) {
    const SPaceCase cases[] = {
        // 16.67 ms waits rounded up to whole milliseconds still give 60 a second.
        {"60 a second, instant frames", 60, 0, 61, 999, 1001, 60},
        // A frame slower than the period is followed at once, without waiting.
        {"frames slower than the cap", 50, 30, 10, 300, 300, 0},
        {"no cap: no waits at all", 0, 5, 10, 50, 50, 0},
    };
    for (const SPaceCase& c : cases) {
        SetUp();
        Settings.desktop = 1;
        Settings.sounds = 0;
        Request.maxFps = c.maxFps;
        Script.frameMs = c.frameMs;
        Script.framesBeforeClose = c.frames;
        const uint32_t start = Clock.TimeGetTime();
        ASSERT_FALSE(Run()) << c.what;
        const uint32_t elapsed = Clock.TimeGetTime() - start;
        int waits = 0;
        for (const std::string& entry : Log) waits += entry.rfind("Wait ", 0) == 0 ? 1 : 0;
        EXPECT_GE(elapsed, c.elapsedMin) << c.what;
        EXPECT_LE(elapsed, c.elapsedMax) << c.what;
        EXPECT_LE(waits, c.waitsMax) << c.what;
        EXPECT_EQ(framesDrawn, c.frames) << c.what;
        TearDown();
    }
}

// A run given no cap gets one that fits the renderer of its context (the offscreen
// one is a software rasteriser); a cap of its own (0 included) wins.
TEST_F(SaverRunTest, DefaultFrameCapFollowsTheRenderer) {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_EQ(DefaultFrameCap(renderer), SOFTWARE_FRAME_CAP) << (renderer ? renderer : "(no renderer)");
    struct SCase {
        const char* what;
        int32_t maxFps;
        uint32_t elapsedMin, elapsedMax;  // for 31 instant frames
    };
    const SCase cases[] = {
        {"no cap given: 30 a second on a software rasteriser", FRAME_CAP_BY_RENDERER, 999, 1031},
        {"--max-fps 60 on a software rasteriser", 60, 499, 516},
        {"--max-fps 0: no cap", 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SetUp();
        Settings.desktop = 1;
        Settings.sounds = 0;
        // A back end that paces by default, as the Linux one does.
        Request.pacedByDefault = true;
        Request.maxFps = c.maxFps == FRAME_CAP_BY_RENDERER ? FRAME_CAP_NOT_GIVEN : c.maxFps;
        Script.framesBeforeClose = 31;
        const uint32_t start = Clock.TimeGetTime();
        ASSERT_FALSE(Run()) << c.what;
        const uint32_t elapsed = Clock.TimeGetTime() - start;
        EXPECT_GE(elapsed, c.elapsedMin) << c.what;
        EXPECT_LE(elapsed, c.elapsedMax) << c.what;
        TearDown();
    }
}

TEST(DefaultFrameCap, SoftwareRasterisersGetThirtyOthersSixty) {
    const std::pair<const char*, int32_t> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 30},
        {"softpipe", 30},
        {"Gallium 0.4 on swrast", 30},
        {"Software Rasterizer", 30},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 60},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", 60},
        {"", 60},
        {nullptr, 60},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultFrameCap(c.first), c.second) << (c.first ? c.first : "(null)");
        // The same renderers, and only they, get the savings that change pixels.
        EXPECT_EQ(SoftwareRenderer(c.first), c.second == 30) << (c.first ? c.first : "(null)");
    }
}

// After a stall (the machine was busy for half a second) the grid starts again:
// the next frames are a period apart, not a burst that catches up.
TEST_F(SaverRunTest, FrameCapDoesNotCatchUpAfterAStall) {
    CFramePacer pacer(50);
    ASSERT_TRUE(pacer.FrameDue());
    Clock.Advance(0.5);
    EXPECT_TRUE(pacer.FrameDue());
    Log.clear();
    EXPECT_FALSE(pacer.FrameDue());
    EXPECT_EQ(Log, std::vector<std::string>({"Wait 20"}));
    EXPECT_TRUE(pacer.FrameDue());
}

// Every failure: objects released drawer first, then the global effects undone,
// no password asked, no settings saved, and the trail names where it happened.
TEST_F(SaverRunTest, FailuresRestoreEverythingBeforeTheReport) {
    const std::vector<std::string> RELEASE = {"DeleteGLContext, GL objects left 0", "window.delete", "cover.delete"};
    struct SCase {
        const char* what;
        int desktop;
        SScript script;
        bool exhausted;  // no pixel memory
        std::vector<std::string> expected;
        const char* message;
        const char* trail;
    } cases[] = {
        {"display refuses the mode", 0, [] { SScript s; s.modeSwitches = false; return s; }(), false,
         Join({{"cover.Create", "SetDisplayMode 640x480x16", "window.delete", "cover.delete", "Running 0",
                "RestoreDisplayMode"}}),
         "\"Could not set specified video mode\"", "CSaverApp::DoSaver()"},
        {"window cannot be created, own mode", 0, [] { SScript s; s.windowCreates = false; return s; }(), false,
         Join({{"cover.Create", "SetDisplayMode 640x480x16", "Sleep 0", "window.Create", "window.delete",
                "cover.delete", "Running 0", "RestoreDisplayMode"}}),
         "\"Could not create main window\"", "CSaverApp::DoSaver()"},
        {"window cannot be created, desktop mode", 1, [] { SScript s; s.windowCreates = false; return s; }(), false,
         {"cover.Create", "window.Create", "window.delete", "cover.delete", "Running 0"},
         "\"Could not create main window\"", "CSaverApp::DoSaver()"},
        // The first picture the drawer decodes finds no memory.
        {"drawer set-up throws", 1, SScript(), true,
         Join({{"cover.Create", "window.Create", "GetDC 55"}, RELEASE, {"Running 0"}}), "",
         "CSaverApp::DoSaver() -> CGLDrawer::Init()"},
        {"a frame throws", 0, [] { SScript s; s.swapThrowsAt = 1; return s; }(), false,
         Join({{"cover.Create", "SetDisplayMode 640x480x16", "Sleep 0"}, OPEN, SOUND_START, LoopStart,
               {"Running 1", "Present"}, LoopUpdate, {"Present"}, RELEASE, {"Running 0"}, SOUND_DOWN,
               {"RestoreDisplayMode"}}),
         "", "CSaverApp::DoSaver()"},
    };
    for (SCase& c : cases) {
        SetUp();
        Settings.desktop = c.desktop;
        Settings.sounds = 1;
        Script = c.script;
        Pixels.exhausted = c.exhausted;
        EXPECT_TRUE(Run()) << c.what;
        EXPECT_EQ(Log, c.expected) << c.what;
        EXPECT_EQ(ErrorMessage, c.message) << c.what;
        EXPECT_EQ(ErrorTrail, c.trail) << c.what;
        EXPECT_TRUE(Store.keys.empty()) << c.what;
        TearDown();
    }
}

}  // namespace
