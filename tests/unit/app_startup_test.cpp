// Start-up, the mode table and the fatal report, with the run modes and the
// platform replaced by recording stand-ins (this program links no real mode).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_options.h"
#include "app/saver_app.h"
#include "app/settings_store.h"
#include "base/random.h"
#include "base/settings.h"
#include "base/trail.h"
#include "tests/unit/fake_services.h"
#include "platform/instance_marker.h"
#include "resources/pack.h"

namespace {

std::vector<std::string> calls;
bool markerHeldElsewhere = false;
int markersOpen = 0;
// What the stand-in modes do besides recording themselves.
std::function<void()> modeBody;

CSteppedClock platformClock;
CMemoryKeyStore platformStore;
CRecordingMessageBox platformBox;
CFakeResource platformResource;

}  // namespace

// The run modes, as the mode table reaches them.
void CSaverApp::DoConfig() {
    TrailFrame("CSaverApp::DoConfig", [] {
        calls.push_back("config");
        if (modeBody) modeBody();
    });
}
void CSaverApp::DoSaver() {
    TrailFrame("CSaverApp::DoSaver", [] {
        calls.push_back("saver");
        if (modeBody) modeBody();
    });
}
void CSaverApp::DoPreview() {
    TrailFrame("CSaverApp::DoPreview", [] { calls.push_back("preview"); });
}
void CSaverApp::ChangePassword(WindowHandle window) { calls.push_back("password " + std::to_string(window)); }

namespace {

// The platform, installed as the program's entry installs its back end.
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

void InstallPlatform() {
    SetClockSource(&platformClock);
    SetKeyStore(&platformStore);
    SetMessageBoxSink(&platformBox);
    SetResourceSource(&platformResource);
    SetInstanceMarkers(&platformMarkers);
}

class Startup : public ::testing::Test {
protected:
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
        GetGlobalPack().Clear();
        InstallPlatform();
    }
    void TearDown() override { EXPECT_EQ(markersOpen, 0); }

    // Runs the program's whole start-up with these arguments after the program name.
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "zenthor3d");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        CSaverApp app(static_cast<int>(args.size()), argv.data(), 0);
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
        {{"/p", "4711"}, {"marker Zenthor3DMutex", "preview"}},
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
    RunOptions.embedded = true;
    RunOptions.sounds = 0;
    RunOptions.cameraTime = 35;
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
    RunOptions = SRunOptions();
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

TEST_F(Startup, ReportCarriesTheWholeTrailAndTheInnermostMessage) {
    struct SCase {
        const char* what;
        std::vector<std::string> args;
        std::function<void()> failure;
        std::string expected;
    } cases[] = {
        {"video mode", {"/s"},
         [] {
             ErrorMessage = "\"Could not set specified video mode\"";
             throw 0;
         },
         "CSaverApp::InitInstance() -> CSaverApp::MainLoop() -> CSaverApp::DoSaver()\n\n"
         "\"Could not set specified video mode\""},
        {"font decoding out of memory", {"/s"},
         [] {
             TrailFrame("CGLDrawer::Init", [] {
                 TrailFrame("CGLFont::Load", [] {
                     TrailFrame("BindImage", [] { TrailFrame("TGAResource2DIB32", [] { throw CMemoryException(); }); });
                 });
             });
         },
         "CSaverApp::InitInstance() -> CSaverApp::MainLoop() -> CSaverApp::DoSaver() -> CGLDrawer::Init() -> "
         "CGLFont::Load() -> BindImage() -> TGAResource2DIB32()\n\n\"Unknown Error\""},
        {"standard exception in the dialog", {"/c"}, [] { throw std::bad_alloc(); },
         "CSaverApp::InitInstance() -> CSaverApp::MainLoop() -> CSaverApp::DoConfig()\n\n\"Unknown Error\""},
    };
    for (const SCase& c : cases) {
        ErrorMessage.clear();
        ErrorTrail.clear();
        platformBox.shown.clear();
        modeBody = c.failure;
        EXPECT_EQ(Run(c.args), 0) << c.what;
        EXPECT_EQ(ReportText(), c.expected) << c.what;
        // The message keeps its quotes: the last line begins and ends with one.
        std::string last = ReportText().substr(ReportText().rfind('\n') + 1);
        EXPECT_EQ(last.front(), '"') << c.what;
        EXPECT_EQ(last.back(), '"') << c.what;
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

TEST(Trail, FrameRethrowsTheSameObjectAndLeavesSuccessAlone) {
    ErrorTrail.clear();
    EXPECT_EQ(TrailFrame("Quiet", [] { return 7; }), 7);
    EXPECT_EQ(ErrorTrail, "");
    struct SMarked {
        int tag;
    };
    try {
        TrailFrame("Outer", [] { TrailFrame("Inner", [] { throw SMarked{99}; }); });
        FAIL() << "nothing was thrown";
    } catch (const SMarked& e) {
        EXPECT_EQ(e.tag, 99);
    }
    EXPECT_EQ(ErrorTrail, "Outer() -> Inner()");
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
