// Start-up, the mode table and the fatal report, with the real modes over fakes of
// the platform services. Each mode shows itself by its first service call: the
// saver by the cover window, the preview by the picture window, the settings by the
// dialog box and the password change by the system's password dialog.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "app/run_request.h"
#include "app/saver_app.h"
#include "app/settings_store.h"
#include "base/random.h"
#include "base/settings.h"
#include "base/trail.h"
#include "display/black_wnd.h"
#include "display/display.h"
#include "display/saver_wnd.h"
#include "display/splash_wnd.h"
#include "platform/dialog_box.h"
#include "platform/display_mode.h"
#include "platform/instance_marker.h"
#include "platform/message_pump.h"
#include "platform/pixel_memory.h"
#include "platform/services.h"
#include "platform/system_saver.h"
#include "platform/window_system.h"
#include "resources/pack.h"
#include "tests/unit/fake_services.h"
#include "tests/unit/file_fixtures.h"

namespace {

std::vector<std::string> calls;
bool markerHeldElsewhere = false;
int markersOpen = 0;
// What the modes do besides showing themselves, run from their first service call.
std::function<void()> modeBody;
void EnterMode(const std::string& name) {
    calls.push_back(name);
    if (modeBody) modeBody();
}

CSteppedClock platformClock;
CMemoryKeyStore platformStore;
CRecordingMessageBox platformBox;
CFakeResource platformResource;

class CRecordingMarkers : public CInstanceMarkers {
public:
    bool Create(const char* name, uintptr_t* handle) override {
        calls.push_back(std::string("marker ") + name);
        *handle = 42;
        ++markersOpen;
        return !markerHeldElsewhere;
    }
    void Close(uintptr_t handle) override {
        EXPECT_EQ(handle, 42u);
        --markersOpen;
    }
} platformMarkers;

// The saver's cover and window, the preview's picture. No GL context is ever made
// current: the drawer's GL calls reach none and do nothing.
class CModeWindows : public CWindowSystem {
public:
    bool CreateCover(InstanceHandle, WindowHandle* window) override {
        EnterMode("saver");
        *window = 7;
        return true;
    }
    void DestroyCover(WindowHandle) override {}
    bool CreateSaver(InstanceHandle, CSaverEventSink&, WindowHandle* window, SWindowSize* size) override {
        *window = 8;
        *size = {8, 8};
        return true;
    }
    void DestroySaver(WindowHandle) override {}
    DeviceContextHandle GetDeviceContext(WindowHandle window) override { return window; }
    bool SetGLPixelFormat(DeviceContextHandle) override { return true; }
    GLContextHandle CreateGLContext(DeviceContextHandle) override { return 1; }
    bool MakeGLCurrent(DeviceContextHandle, GLContextHandle) override { return true; }
    void DeleteGLContext(GLContextHandle) override {}
    int ReleaseDeviceContext(WindowHandle, DeviceContextHandle) override { return 1; }
    int SwapGLBuffers(DeviceContextHandle) override { return 1; }
    // No picture: the preview ends at once.
    bool CreatePicture(InstanceHandle, WindowHandle parent, CPictureEventSink&, WindowHandle*) override {
        EnterMode("preview " + std::to_string(parent));
        return false;
    }
    void DestroyPicture(WindowHandle) override {}
    BitmapHandle LoadPicture(WindowHandle, int, SWindowSize) override { return 0; }
    void FreePicture(BitmapHandle) override {}
} platformWindows;

class CModeDialog : public CDialogBox {
public:
    uintptr_t LoadAppIcon(InstanceHandle) override { return 0; }
    int RunModal(const SDialogSetup&, CDialogEvents&) override {
        EnterMode("config");
        return 2;  // cancelled: nothing is stored
    }
    void OpenHelp() override {}
} platformDialog;

class CModeSystemSaver : public CSystemSaver {
public:
    void ChangePassword(WindowHandle w) override { EnterMode("password " + std::to_string(w)); }
    void VerifyPassword(WindowHandle) override {}
    int SetScreenSaverRunning(int) override { return 1; }
} platformSystemSaver;

// The saver's display mode, refused when a case says so.
class CModeSwitch : public CDisplayModeSwitch {
public:
    bool refuse = false;
    bool Set(int32_t, int32_t, int32_t) override { return !refuse; }
    void Restore() override {}
} platformModes;

// The saver's frame loop ends at its first look at the messages.
class CClosingPump : public CMessagePump {
public:
    bool PumpOne() override {
        KeepRunning = 0;
        return true;
    }
    void Wait(unsigned) override {}
    void Sleep(unsigned) override {}
} platformPump;

CFakePixelMemory platformPixels;  // exhausted when a case says so

// The platform, installed as the program's entry installs its back end.
void InstallPlatform() {
    SPlatformServices services;
    services.clock = &platformClock;
    services.keyStore = &platformStore;
    services.messageBox = &platformBox;
    services.resources = &platformResource;
    services.markers = &platformMarkers;
    services.windows = &platformWindows;
    services.dialogs = &platformDialog;
    services.systemSaver = &platformSystemSaver;
    services.modes = &platformModes;
    services.pump = &platformPump;
    services.pixels = &platformPixels;
    InstallServices(services);
}

class Startup : public ::testing::Test {
protected:
    // What the back end would add to the switches' request.
    bool embedded = false;
    SSettingOverrides overrides;

    void SetUp() override {
        calls.clear();
        markerHeldElsewhere = false;
        markersOpen = 0;
        modeBody = nullptr;
        ErrorMessage.clear();
        ErrorTrail.clear();
        platformBox.shown.clear();
        platformStore = CMemoryKeyStore();
        platformResource = CFakeResource();
        platformResource.image = BuildPackImage({{"moon.jpg", "moon"}});
        platformModes.refuse = false;
        platformPixels.exhausted = false;
        GetGlobalPack().Clear();
        InstallPlatform();
    }
    void TearDown() override {
        EXPECT_EQ(markersOpen, 0);
        GetGlobalPack().Clear();
        InstallServices(SPlatformServices());
    }

    // Runs the program's whole start-up with these arguments after the program name.
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "zenthor3d");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        KeepRunning = 1;
        SRunRequest request = RequestFromSwitches(static_cast<int>(args.size()), argv.data());
        request.embedded = embedded;
        request.overrides = overrides;
        CSaverApp app(request, 0);
        return app.InitInstance();
    }

    std::string ReportText() const { return platformBox.shown.empty() ? "<none>" : platformBox.shown[0].text; }
};

TEST_F(Startup, ModeTable) {
    struct SCase {
        std::vector<std::string> args;
        std::vector<std::string> expected;
    } cases[] = {
        {{}, {"config"}},
        {{"c"}, {"config"}},
        {{"/c"}, {"config"}},
        {{"-C"}, {"config"}},
        {{"/c:4711"}, {"config"}},
        {{"/s"}, {"marker Zenthor3DMutex", "saver"}},
        {{"/S"}, {"marker Zenthor3DMutex", "saver"}},
        {{"s", "junk"}, {"marker Zenthor3DMutex", "saver"}},
        {{"/p", "4711"}, {"marker Zenthor3DMutex", "preview 4711"}},
        {{"/a", "4711"}, {"password 4711"}},
        {{"-A", "  17x"}, {"password 17"}},
        {{"/a", "none"}, {"password 0"}},
        {{"/p"}, {}},  // no window handle: ends at once
        {{"/a"}, {}},
        {{"x"}, {}},
        {{"--s"}, {}},
        {{"//s"}, {}},
        {{""}, {}},
    };
    for (const SCase& c : cases) {
        calls.clear();
        EXPECT_EQ(Run(c.args), 0);
        std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(calls, c.expected) << shown;
        EXPECT_TRUE(platformBox.shown.empty()) << shown;
    }
}

TEST_F(Startup, SaverAndPreviewAreRefusedSilentlyWhileAnotherInstanceRuns) {
    markerHeldElsewhere = true;
    for (auto args : {std::vector<std::string>{"/s"}, {"/p", "12"}}) {
        calls.clear();
        Run(args);
        EXPECT_EQ(calls, std::vector<std::string>{"marker Zenthor3DMutex"});
    }
    // Settings and password change never look at the marker.
    calls.clear();
    Run({"/c"});
    Run({"/a", "5"});
    EXPECT_EQ(calls, (std::vector<std::string>{"config", "password 5"}));
    EXPECT_TRUE(platformBox.shown.empty());
}

// One embedded run per monitor: none of them takes or tests the marker, so a
// marker held by a full-screen run (or by another embedded run) stops none of them.
// The run's replacements land over the loaded settings.
TEST_F(Startup, EmbeddedRunsIgnoreTheMarkerAndReplaceSettingsAfterLoading) {
    markerHeldElsewhere = true;
    embedded = true;
    overrides.Set(&SSettings::cameraTime, 35);
    uint32_t sounds = 1, camera = 80, fps = 1;
    platformStore.Put(SETTINGS_SUBKEY, "Sounds", KEY_TYPE_DWORD, &sounds, 4);
    platformStore.Put(SETTINGS_SUBKEY, "CameraTime", KEY_TYPE_DWORD, &camera, 4);
    platformStore.Put(SETTINGS_SUBKEY, "FPS", KEY_TYPE_DWORD, &fps, 4);
    modeBody = [&] {
        EXPECT_EQ(Settings.sounds, 0);
        EXPECT_EQ(Settings.cameraTime, 35);
        EXPECT_EQ(Settings.fps, 1);
    };
    Run({"/s"});
    Run({"/s"});
    EXPECT_EQ(calls, (std::vector<std::string>{"saver", "saver"}));
}

TEST_F(Startup, SeedsTheGeneratorFromTheMillisecondClockAndLoadsSettingsAndPack) {
    platformClock.SetMilliseconds(987654);
    uint32_t width = 800;
    platformStore.Put(SETTINGS_SUBKEY, "Width", KEY_TYPE_DWORD, &width, 4);
    Settings.height = 1;  // must be back to its default
    std::vector<int> seen;
    modeBody = [&] {
        seen.push_back(RandomNext());
        seen.push_back(RandomNext());
        EXPECT_EQ(Settings.width, 800);
        EXPECT_EQ(Settings.height, 480);
        EXPECT_EQ(Settings.path, ".\\");
        EXPECT_TRUE(GetPackResource("MOON.JPG", nullptr, nullptr));
    };
    Run({"/s"});
    ASSERT_EQ(seen.size(), 2u);
    RandomSeed(987654);
    EXPECT_EQ(seen[0], RandomNext());
    EXPECT_EQ(seen[1], RandomNext());
    EXPECT_EQ(platformResource.askedFor, 144);
}

TEST_F(Startup, PackThatDoesNotLoadIsReportedInEveryMode) {
    // Settings are read before the pack, so they are in place even though start-up fails.
    uint32_t depth = 32;
    platformStore.Put(SETTINGS_SUBKEY, "Depth", KEY_TYPE_DWORD, &depth, 4);
    for (auto args : {std::vector<std::string>{"x"}, {}, {"/c"}, {"/s"}}) {
        platformResource.image = BuildPackImage({{"moon.jpg", "moon"}});
        platformResource.image[0] = 'X';
        ErrorMessage.clear();
        ErrorTrail.clear();
        platformBox.shown.clear();
        calls.clear();
        EXPECT_EQ(Run(args), 0);
        ASSERT_EQ(platformBox.shown.size(), 1u);
        EXPECT_EQ(platformBox.shown[0].text,
                  "CSaverApp::InitInstance() -> CSaverApp::MainLoop()\n\n\"Unknown Error\"");
        EXPECT_EQ(platformBox.shown[0].caption, "Zenthor 3D:");
        EXPECT_EQ(platformBox.shown[0].flags, 0x1040u);
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(Settings.depth, 32);
    }
    platformResource.present = false;  // no resource at all reads the same
    ErrorTrail.clear();
    platformBox.shown.clear();
    Run({"/s"});
    EXPECT_EQ(ReportText(), "CSaverApp::InitInstance() -> CSaverApp::MainLoop()\n\n\"Unknown Error\"");
}

// Real failures inside the modes: the display refuses the stored mode, the font's
// pixels find no memory, the dialog throws a standard exception.
TEST_F(Startup, ReportCarriesTheWholeTrailAndTheInnermostMessage) {
    struct SCase {
        const char* what;
        std::vector<std::string> args;
        std::function<void()> arrange;
        std::string expected;
    } cases[] = {
        {"video mode", {"/s"},
         [] {
             uint32_t desktop = 0;
             platformStore.Put(SETTINGS_SUBKEY, "Desktop", KEY_TYPE_DWORD, &desktop, 4);
             platformModes.refuse = true;
         },
         "CSaverApp::InitInstance() -> CSaverApp::MainLoop() -> CSaverApp::DoSaver()\n\n"
         "\"Could not set specified video mode\""},
        {"font decoding out of memory", {"/s"},
         [] {
             std::vector<uint8_t> font = MakeTGA(8, 0, 8, 8, std::vector<uint8_t>(64, 0xFF));
             platformResource.image = BuildPackImage({{"texture/font.tga", std::string(font.begin(), font.end())}});
             platformPixels.exhausted = true;
         },
         "CSaverApp::InitInstance() -> CSaverApp::MainLoop() -> CSaverApp::DoSaver() -> CGLDrawer::Init() -> "
         "CGLFont::Load() -> BindImage() -> TGAResource2DIB32()\n\n\"Unknown Error\""},
        {"standard exception in the dialog", {"/c"}, [] { modeBody = [] { throw std::bad_alloc(); }; },
         "CSaverApp::InitInstance() -> CSaverApp::MainLoop() -> CSaverApp::DoConfig()\n\n\"Unknown Error\""},
    };
    for (const SCase& c : cases) {
        SetUp();
        c.arrange();
        EXPECT_EQ(Run(c.args), 0) << c.what;
        EXPECT_EQ(ReportText(), c.expected) << c.what;
        // The message keeps its quotes: the last line begins and ends with one.
        std::string last = ReportText().substr(ReportText().rfind('\n') + 1);
        EXPECT_EQ(last.front(), '"') << c.what;
        EXPECT_EQ(last.back(), '"') << c.what;
        TearDown();
    }
}

TEST_F(Startup, AFailureWhileReportingIsSwallowed) {
    class CThrowingBox : public CMessageBoxSink {
    public:
        void Show(const char*, const char*, unsigned) override { throw CUserException(); }
    } box;
    SetMessageBoxSink(&box);
    platformResource.present = false;
    EXPECT_EQ(Run({"/s"}), 0);
    SetMessageBoxSink(&platformBox);
}

TEST(Trail, FramesBuildFromTheInsideOut) {
    ErrorTrail.clear();
    AddTrailFrame("Inner");
    EXPECT_EQ(ErrorTrail, "Inner()");
    AddTrailFrame("Middle");
    AddTrailFrame("Outer");
    EXPECT_EQ(ErrorTrail, "Outer() -> Middle() -> Inner()");
    ErrorTrail.clear();
}

struct SMarked {
    int tag;
};

int Quiet() {
    CTrailFrame trail("Quiet");
    return 7;
}

void Inner() {
    CTrailFrame trail("Inner");
    throw SMarked{99};
}

void Outer() {
    CTrailFrame trail("Outer");
    Inner();
}

// Catches what Inner throws: the exception never leaves this frame.
void Absorbing() {
    CTrailFrame trail("Absorbing");
    try {
        Inner();
    } catch (const SMarked&) {
    }
}

// Runs frames from a destructor while an exception unwinds past it.
struct SFramesWhileUnwinding {
    std::string* quietTrail;
    ~SFramesWhileUnwinding() {
        Quiet();  // returns normally: the exception already in flight is not its own
        *quietTrail = ErrorTrail;
        Absorbing();  // its own exception is caught inside
    }
};

TEST(Trail, FrameAddsItsNameOnlyWhenAnExceptionLeavesIt) {
    ErrorTrail.clear();
    EXPECT_EQ(Quiet(), 7);
    EXPECT_EQ(ErrorTrail, "");
    try {
        Outer();
        FAIL() << "nothing was thrown";
    } catch (const SMarked& e) {
        EXPECT_EQ(e.tag, 99);  // the same object goes on
    }
    EXPECT_EQ(ErrorTrail, "Outer() -> Inner()");

    ErrorTrail.clear();
    Absorbing();
    EXPECT_EQ(ErrorTrail, "Inner()");
    ErrorTrail.clear();
}

TEST(Trail, FramesInADestructorSeeOnlyTheirOwnExceptions) {
    ErrorTrail.clear();
    std::string quietTrail = "unset";
    try {
        SFramesWhileUnwinding guard{&quietTrail};
        Outer();
    } catch (const SMarked& e) {
        EXPECT_EQ(e.tag, 99);
    }
    EXPECT_EQ(quietTrail, "Outer() -> Inner()");
    EXPECT_EQ(ErrorTrail, "Inner() -> Outer() -> Inner()");
    ErrorTrail.clear();
}

TEST(Switches, IsSwitch) {
    struct SCase {
        const char* argument;
        const char* letter;
        bool expected;
    } cases[] = {
        {"/s", "s", true},   {"-S", "s", true},      {"s", "s", true},   {"/scr", "s", true},
        {" s", "s", true},   {"/c:1234", "c", true}, {"--s", "s", false}, {"//s", "s", false},
        {"", "s", false},    {"x", "s", false},      {"/", "s", false},   {"  s", "s", false},
        {"S", "s", true},    {"\ts", "s", false},    {"/p", "s", false},  {"/P", "p", true},
        {"\xe4", "s", false},
    };
    for (const SCase& c : cases) EXPECT_EQ(IsSwitch(c.argument, c.letter), c.expected) << "[" << c.argument << "]";
}

TEST(Switches, HandleArgumentFollowsAtol) {
    struct SCase {
        const char* argument;
        intptr_t expected;
    } cases[] = {
        {"4711", 4711},       {"  12abc", 12},         {"+7", 7},
        {"-5", -5},           {"abc", 0},              {"", 0},
        {"\t\n 3", 3},        {"0x10", 0},             {"- 5", 0},
        {"99999999999999999999", 2147483647}, {"-99999999999999999999", -2147483647 - 1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(HandleArgument(c.argument), static_cast<WindowHandle>(c.expected)) << "[" << c.argument << "]";
    EXPECT_EQ(HandleArgument(nullptr), 0u);
}

}  // namespace
