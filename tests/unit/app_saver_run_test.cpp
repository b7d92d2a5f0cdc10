// The saver run's order of work, its teardown and its failure path. The windows,
// the display mode, the message pump, the clock and the system's saver flag are
// service fakes behind the platform interfaces; the drawer and the sound are
// recording stand-ins, so the test needs no OpenGL context and no audio.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/run_options.h"
#include "app/saver_app.h"
#include "base/settings.h"
#include "base/trail.h"
#include "display/black_wnd.h"
#include "display/display.h"
#include "display/frame_pacer.h"
#include "display/saver_wnd.h"
#include "platform/display_mode.h"
#include "platform/message_pump.h"
#include "platform/services.h"
#include "platform/system_saver.h"
#include "platform/window_system.h"
#include "render/gl_drawer.h"
#include "sound/ambient_scheduler.h"
#include "sound/sound_api.h"
#include "tools/stepped_clock.h"

namespace {
std::vector<std::string> Log;
// What the stand-ins do; reset for every case.
struct SScript {
    bool coverCreates = true;
    bool modeSwitches = true;
    bool windowCreates = true;
    bool drawerInitThrows = false;
    int drawThrowsAt = -1;  // frame index that throws, -1 = never
    int framesBeforeClose = 2;
    uint32_t drawMs = 0;  // how long each frame takes on the fake clock
    const char* renderer = "llvmpipe (LLVM 15.0.6, 256 bits)";  // GL_RENDERER of the context
} Script;
CSteppedClock Clock;
int framesDrawn = 0;
int startSoundWindow = 0;
int loopOwner = 0;

void Note(const std::string& s) { Log.push_back(s); }

class CFakeWindows : public CWindowSystem {
public:
    bool CreateCover(CBlackWnd& cover, InstanceHandle) override {
        Note("cover.Create");
        if (Script.coverCreates) cover.hWnd = 77;
        return Script.coverCreates;
    }
    void DestroyCover(CBlackWnd&) override { Note("cover.delete"); }
    bool CreateSaver(CSaverWnd& window, InstanceHandle) override {
        Note("window.Create");
        if (Script.windowCreates) window.hWnd = 55;
        return Script.windowCreates;
    }
    void DestroySaver(CSaverWnd&) override { Note("window.delete"); }
    bool InitGL(CWinGLWrapper&, WindowHandle) override { return true; }
    int SwapGL(CWinGLWrapper&) override {
        Note("Present");
        return 1;
    }
    int ReleaseGL(CWinGLWrapper&) override { return 1; }
    bool CreatePicture(CSplashWnd&, InstanceHandle, WindowHandle) override { return false; }
    void DestroyPicture(CSplashWnd&) override {}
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
}  // namespace

// The drawer's own members are built as usual; its work is the test's.
CGLDrawer::CGLDrawer() : effects(frame, RenderShortcuts) { Note("drawer.new"); }
CGLDrawer::~CGLDrawer() { Note("drawer.delete"); }
void CGLDrawer::Init(CSmartPtr<CSaverWnd>& window) {
    Note(window->hWnd == 55 ? "drawer.Init" : "drawer.Init without window");
    if (Script.drawerInitThrows) throw CMemoryException();
}
void CGLDrawer::Reshape(int, int) {}
const char* CGLDrawer::Renderer() {
    Note("Renderer");
    return Script.renderer;
}
bool CGLDrawer::Draw() {
    Note("Draw");
    Clock.Advance(Script.drawMs / 1000.0);
    if (framesDrawn++ == Script.drawThrowsAt) throw CUserException();
    return true;
}
CAmbientScheduler::CAmbientScheduler() { Note("scheduler.new"); }
void CAmbientScheduler::Init() { Note("scheduler.Init"); }
void CAmbientScheduler::Tick() { Note("Tick"); }

int StartSound(WindowHandle w) {
    startSoundWindow = static_cast<int>(w);
    Note("StartSound");
    return 1;
}
int ShutdownSound() {
    Note("ShutdownSound");
    return 1;
}
int SetSoundListener(const SVector3* p, const SVector3* f, const SVector3* t, float maxDistance) {
    bool ok = p->x == 0 && p->y == 0 && p->z == 0 && f->z == -1 && t->y == 1 && maxDistance == 20.0f;
    Note(ok ? "SetSoundListener" : "SetSoundListener wrong");
    return 1;
}
int SetSoundVolume(float v) {
    Note(v == 1.0f ? "SetSoundVolume" : "SetSoundVolume wrong");
    return 1;
}
int UpdateSound() {
    Note("UpdateSound");
    return 1;
}
int PlaySample(const char* name, int owner, int instance, int flags, float volume, float pan, float freq,
               const SVector3*, const SVector3*) {
    loopOwner = owner;
    bool ok = std::string(name) == "_loop.wav" && instance == -1 && flags == PLAY_LOOP && volume == 0.3f &&
              pan == 0.0f && freq == 1.0f && owner != AMBIENT_OWNER_ID;
    Note(ok ? "PlaySample loop" : "PlaySample wrong");
    return 1;
}

CSaverApp::CSaverApp(int c, char** v, InstanceHandle i) : hMutex(0), argc(c), argv(v), instance(i) {}
CSaverApp::~CSaverApp() {}
long CSaverApp::SaveSettings() {
    Note("SaveSettings");
    return 0;
}

namespace {

const std::vector<std::string> START = {"cover.Create", "drawer.new"};
const std::vector<std::string> OPEN = {"window.Create", "drawer.Init"};
const std::vector<std::string> SOUND_UP = {"scheduler.new", "scheduler.Init", "SetSoundVolume", "SetSoundListener",
                                           "PlaySample loop", "Running 1"};
const std::vector<std::string> FRAME = {"Draw", "Present", "Tick", "UpdateSound"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class SaverRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log.clear();
        Script = SScript();
        framesDrawn = 0;
        KeepRunning = 1;
        ErrorMessage.clear();
        ErrorTrail.clear();
        SetDefaultSettings();
        RunOptions = SRunOptions();
        Clock.SetMilliseconds(5000);
        SetClockSource(&Clock);
        SetWindowSystem(&Windows);
        SetDisplayModeSwitch(&Modes);
        SetMessagePump(&Pump);
        SetSystemSaver(&SystemSaver);
    }
    void TearDown() override {
        RunOptions = SRunOptions();
        InstallServices(SPlatformServices());
    }
    // Runs the saver; true when it threw.
    bool Run() {
        CSaverApp app(2, nullptr, 1);
        try {
            app.DoSaver();
        } catch (...) {
            return true;
        }
        return false;
    }
};

TEST_F(SaverRunTest, DesktopModeRunDrawsUntilCloseAndTearsDownInOrder) {
    Settings.desktop = 1;
    Settings.sounds = 1;
    ASSERT_FALSE(Run());
    EXPECT_EQ(Log, Join({START, OPEN, {"StartSound"}, SOUND_UP, FRAME, FRAME, {"WM_CLOSE"},
                         {"ShutdownSound", "drawer.delete", "window.delete", "VerifyPassword 77", "cover.delete",
                          "Running 0", "SaveSettings"}}));
    EXPECT_EQ(startSoundWindow, 55);
    EXPECT_NE(loopOwner, AMBIENT_OWNER_ID);
}

TEST_F(SaverRunTest, OwnModeIsSwitchedAndRestoredSoundsOffSkipsOnlyStartSound) {
    Settings.desktop = 0;
    Settings.sounds = 0;
    Settings.width = 800;
    Settings.height = 600;
    Settings.depth = 32;
    Script.framesBeforeClose = 1;
    ASSERT_FALSE(Run());
    EXPECT_EQ(Log, Join({START, {"SetDisplayMode 800x600x32", "Sleep 0"}, OPEN, SOUND_UP, FRAME, {"WM_CLOSE"},
                         {"ShutdownSound", "drawer.delete", "window.delete", "VerifyPassword 77", "cover.delete",
                          "Running 0", "RestoreDisplayMode", "SaveSettings"}}));
}

TEST_F(SaverRunTest, MissingCoverDoesNotStopTheRun) {
    Script.coverCreates = false;
    Script.framesBeforeClose = 0;
    ASSERT_FALSE(Run());
    EXPECT_EQ(Log, Join({START, OPEN, {"StartSound"}, SOUND_UP, {"WM_CLOSE"},
                         {"ShutdownSound", "drawer.delete", "window.delete", "VerifyPassword 0", "cover.delete",
                          "Running 0", "SaveSettings"}}));
}

// Runs in a borrowed window, or with settings replaced for the run, leave the
// stored settings alone; the rest of the run is the same.
TEST_F(SaverRunTest, EmbeddedAndReplacedRunsWriteNoSettings) {
    const std::vector<std::string> END = {"ShutdownSound", "drawer.delete", "window.delete", "VerifyPassword 77",
                                          "cover.delete", "Running 0"};
    for (int c = 0; c < 2; ++c) {
        SetUp();
        Settings.sounds = 0;
        if (c == 0) RunOptions.embedded = true;
        if (c == 1) RunOptions.cameraTime = 50;
        Script.framesBeforeClose = 1;
        ASSERT_FALSE(Run());
        EXPECT_EQ(Log, Join({START, OPEN, SOUND_UP, FRAME, {"WM_CLOSE"}, END})) << "case " << c;
    }
}

// A frame cap: between frames the loop waits for messages until the next frame is
// due, so no frame comes early and the waits add up to the period.
TEST_F(SaverRunTest, FrameCapWaitsForMessagesBetweenFrames) {
    Settings.sounds = 0;
    RunOptions.maxFps = 50;
    Script.framesBeforeClose = 3;
    ASSERT_FALSE(Run());
    EXPECT_EQ(Log, Join({START, OPEN, SOUND_UP, FRAME, {"Wait 20"}, FRAME, {"Wait 20"}, FRAME, {"WM_CLOSE"},
                         {"ShutdownSound", "drawer.delete", "window.delete", "VerifyPassword 77", "cover.delete",
                          "Running 0", "SaveSettings"}}));
}

struct SPaceCase {
    const char* what;
    int32_t maxFps;
    uint32_t drawMs;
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
        Settings.sounds = 0;
        RunOptions.maxFps = c.maxFps;
        Script.drawMs = c.drawMs;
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
    }
}

// A run given no cap gets one that fits the renderer, asked for once the context
// exists; a cap of its own (0 included) wins and the renderer is not asked.
TEST_F(SaverRunTest, DefaultFrameCapFollowsTheRenderer) {
    struct SCase {
        const char* what;
        const char* renderer;
        int32_t maxFps;
        uint32_t elapsedMin, elapsedMax;  // for 31 instant frames
        bool asksRenderer;
    };
    const SCase cases[] = {
        {"llvmpipe: 30 a second", "llvmpipe (LLVM 15.0.6, 256 bits)", FRAME_CAP_BY_RENDERER, 999, 1031, true},
        {"softpipe: 30 a second", "softpipe", FRAME_CAP_BY_RENDERER, 999, 1031, true},
        {"a graphics processor: 60 a second", "AMD Radeon RX 6600 (radeonsi, navi23)", FRAME_CAP_BY_RENDERER, 499,
         516, true},
        {"an empty name counts as a graphics processor", "", FRAME_CAP_BY_RENDERER, 499, 516, true},
        {"--max-fps 60 on llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", 60, 499, 516, false},
        {"--max-fps 0 on llvmpipe: no cap", "llvmpipe (LLVM 15.0.6, 256 bits)", 0, 0, 0, false},
    };
    for (const SCase& c : cases) {
        SetUp();
        Settings.sounds = 0;
        RunOptions.maxFps = c.maxFps;
        Script.renderer = c.renderer;
        Script.framesBeforeClose = 31;
        const uint32_t start = Clock.TimeGetTime();
        ASSERT_FALSE(Run()) << c.what;
        const uint32_t elapsed = Clock.TimeGetTime() - start;
        EXPECT_GE(elapsed, c.elapsedMin) << c.what;
        EXPECT_LE(elapsed, c.elapsedMax) << c.what;
        auto asked = std::find(Log.begin(), Log.end(), "Renderer");
        EXPECT_EQ(asked != Log.end(), c.asksRenderer) << c.what;
        if (asked != Log.end()) {
            // After the drawer's set-up (the context exists), before the first frame, once.
            EXPECT_LT(std::find(Log.begin(), Log.end(), "drawer.Init") - Log.begin(), asked - Log.begin()) << c.what;
            EXPECT_LT(asked - Log.begin(), std::find(Log.begin(), Log.end(), "Draw") - Log.begin()) << c.what;
            EXPECT_EQ(std::count(Log.begin(), Log.end(), "Renderer"), 1) << c.what;
        }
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
    for (const auto& c : cases) EXPECT_EQ(DefaultFrameCap(c.first), c.second) << (c.first ? c.first : "(null)");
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
// no password asked, no settings saved, and the trail names the saver run.
TEST_F(SaverRunTest, FailuresRestoreEverythingBeforeTheReport) {
    const std::vector<std::string> RELEASE = {"drawer.delete", "window.delete", "cover.delete"};
    struct SCase {
        const char* what;
        int desktop;
        SScript script;
        std::vector<std::string> expected;
        const char* message;
    } cases[] = {
        {"display refuses the mode", 0, [] { SScript s; s.modeSwitches = false; return s; }(),
         Join({START, {"SetDisplayMode 640x480x16"}, RELEASE, {"Running 0", "ShutdownSound", "RestoreDisplayMode"}}),
         "\"Could not set specified video mode\""},
        {"window cannot be created, own mode", 0, [] { SScript s; s.windowCreates = false; return s; }(),
         Join({START, {"SetDisplayMode 640x480x16", "Sleep 0", "window.Create"}, RELEASE,
               {"Running 0", "ShutdownSound", "RestoreDisplayMode"}}),
         "\"Could not create main window\""},
        {"window cannot be created, desktop mode", 1, [] { SScript s; s.windowCreates = false; return s; }(),
         Join({START, {"window.Create"}, RELEASE, {"Running 0", "ShutdownSound"}}), "\"Could not create main window\""},
        {"drawer set-up throws", 1, [] { SScript s; s.drawerInitThrows = true; return s; }(),
         Join({START, OPEN, RELEASE, {"Running 0", "ShutdownSound"}}), ""},
        {"a frame throws", 0, [] { SScript s; s.drawThrowsAt = 1; return s; }(),
         Join({START, {"SetDisplayMode 640x480x16", "Sleep 0"}, OPEN, {"StartSound"}, SOUND_UP, FRAME, {"Draw"},
               RELEASE, {"Running 0", "ShutdownSound", "RestoreDisplayMode"}}),
         ""},
    };
    for (const SCase& c : cases) {
        SetUp();
        Settings.desktop = c.desktop;
        Script = c.script;
        EXPECT_TRUE(Run()) << c.what;
        EXPECT_EQ(Log, c.expected) << c.what;
        EXPECT_EQ(ErrorMessage, c.message) << c.what;
        EXPECT_EQ(ErrorTrail, "CSaverApp::DoSaver()") << c.what;
    }
}

}  // namespace
