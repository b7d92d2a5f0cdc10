// The settings dialog's synchronisation between Settings, its members and the
// controls, against controls that behave like the standard ones.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/settings.h"
#include "base/trail.h"
#include "dialog/saver_dlg.h"
#include "display/splash_wnd.h"
#include "platform/dialog_box.h"
#include "platform/resource.h"
#include "tests/unit/settings_expect.h"

namespace {

// Behaves like the standard controls where it matters: a drop-down list clears its
// selection on an out-of-range index, a trackbar clamps its position to its range.
class CFakeControls : public CDialogControls {
public:
    void ResetCombo(int) override {
        if (onReset) onReset();
        items.clear();
        selection = -1;
    }
    void InsertComboString(int, int index, const char* text) override {
        items.insert(items.begin() + index, text);
    }
    int GetComboSelection(int) override { return selection; }
    void SetComboSelection(int, int index) override {
        selection = (index >= 0 && index < static_cast<int>(items.size())) ? index : -1;
    }
    int GetCheck(int id) override { return checks[id]; }
    void SetCheck(int id, int state) override {
        ASSERT_TRUE(state >= 0 && state <= 2) << "check state " << state << " written to " << id;
        checks[id] = state;
    }
    void SetSliderRange(int, int minimum, int maximum, bool redraw) override {
        sliderMin = minimum;
        sliderMax = maximum;
        rangeRedraw = redraw;
        SetSliderPosition(0, sliderPos, false);
    }
    int GetSliderPosition(int) override { return sliderPos; }
    void SetSliderPosition(int, int position, bool redraw) override {
        sliderPos = position < sliderMin ? sliderMin : position > sliderMax ? sliderMax : position;
        if (redraw) ++positionRedraws;
    }
    void EnableControl(int id, bool enable) override { enabled[id] = enable; }
    void SetControlText(int id, const char* text) override { texts[id] = text; }

    void Click(int id) { checks[id] = checks[id] ? 0 : 1; }

    std::vector<std::string> items;
    int selection = -1;
    std::map<int, int> checks;
    int sliderMin = 0, sliderMax = 100, sliderPos = 0, positionRedraws = 0;
    bool rangeRedraw = true;
    std::map<int, bool> enabled;
    std::map<int, std::string> texts;
    std::function<void()> onReset;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings();
        Settings.path = ".\\";
    }
    // What the dialog does when it opens: the first exchange with construction
    // values, then the fill.
    void Open() {
        data.OnInitDialog();
        data.SyncSettings(true, true);
    }
    std::string Selected() const { return c.selection < 0 ? "" : c.items[c.selection]; }

    CFakeControls c;
    CSaverDlgData data{c};
};

TEST_F(DialogTest, DefaultsOpenWithTheFirstModeGreyedAndTheLabelAtFullSpeed) {
    Open();
    EXPECT_EQ(c.items, (std::vector<std::string>{"640x480x16", "640x480x32", "800x600x16", "800x600x32",
                                                 "1024x768x16", "1024x768x32"}));
    EXPECT_EQ(Selected(), "640x480x16");
    EXPECT_FALSE(c.enabled[IDC_MODE_COMBO]);
    EXPECT_EQ(c.checks[IDC_USE_DESKTOP], 1);
    EXPECT_EQ(c.checks[IDC_ENABLE_SOUNDS], 1);
    EXPECT_EQ(c.checks[IDC_SHOW_DEMON], 1);
    EXPECT_EQ(c.checks[IDC_SHOW_FPS], 0);
    EXPECT_EQ(c.sliderMin, 10);
    EXPECT_EQ(c.sliderMax, 100);
    EXPECT_FALSE(c.rangeRedraw);
    EXPECT_EQ(c.sliderPos, 100);
    EXPECT_GT(c.positionRedraws, 0);
    EXPECT_EQ(c.texts[IDC_CAMERA_LABEL], "Camera Velocity [100%]");
}

// Stored values the dialog cannot show as they are, and what the next save makes of them.
TEST_F(DialogTest, OddStoredValuesAreShownAndSavedTheWayTheControlsTakeThem) {
    struct SCase {
        const char* what;
        int32_t width, height, depth, desktop, cameraTime;
        std::string shownMode;
        bool listEnabled;
        int desktopBox;
        std::string label;
        int sliderPos;
        int32_t savedWidth, savedHeight, savedDepth, savedDesktop, savedCamera;
    } cases[] = {
        {"mode not in the list", 1280, 1024, 32, 0, 100, "640x480x16", true, 0, "Camera Velocity [100%]", 100, 640,
         480, 16, 0, 100},
        {"mode in the list", 800, 600, 32, 0, 60, "800x600x32", true, 0, "Camera Velocity [60%]", 60, 800, 600, 32, 0,
         60},
        {"camera time below the range", 640, 480, 16, 1, 5, "640x480x16", false, 1, "Camera Velocity [5%]", 10, 640,
         480, 16, 1, 10},
        {"desktop flag out of check range", 640, 480, 16, 5, 100, "640x480x16", false, 0, "Camera Velocity [100%]",
         100, 640, 480, 16, 0, 100},
    };
    for (const SCase& k : cases) {
        SetUp();
        c = CFakeControls();
        Settings.width = k.width;
        Settings.height = k.height;
        Settings.depth = k.depth;
        Settings.desktop = k.desktop;
        Settings.cameraTime = k.cameraTime;
        Open();
        EXPECT_EQ(Selected(), k.shownMode) << k.what;
        EXPECT_EQ(c.enabled[IDC_MODE_COMBO], k.listEnabled) << k.what;
        EXPECT_EQ(c.checks[IDC_USE_DESKTOP], k.desktopBox) << k.what;
        EXPECT_EQ(c.texts[IDC_CAMERA_LABEL], k.label) << k.what;
        EXPECT_EQ(c.sliderPos, k.sliderPos) << k.what;
        // Opening alone changes nothing in Settings.
        EXPECT_EQ(Settings.width, k.width) << k.what;
        EXPECT_EQ(Settings.cameraTime, k.cameraTime) << k.what;
        data.OnOK();
        EXPECT_EQ(Settings.width, k.savedWidth) << k.what;
        EXPECT_EQ(Settings.height, k.savedHeight) << k.what;
        EXPECT_EQ(Settings.depth, k.savedDepth) << k.what;
        EXPECT_EQ(Settings.desktop, k.savedDesktop) << k.what;
        EXPECT_EQ(Settings.cameraTime, k.savedCamera) << k.what;
    }
}

TEST_F(DialogTest, EveryClickAndSliderMoveReachesSettingsAtOnce) {
    Open();
    c.Click(IDC_USE_DESKTOP);
    data.OnSettingChanged();
    EXPECT_EQ(Settings.desktop, 0);
    EXPECT_TRUE(c.enabled[IDC_MODE_COMBO]);  // unticking enables the list

    c.selection = 5;  // a new mode only reaches Settings at the next sync
    EXPECT_EQ(Settings.width, 640);
    c.Click(IDC_SHOW_FPS);
    data.OnSettingChanged();
    EXPECT_EQ(Settings.fps, 1);
    EXPECT_EQ(Settings.width, 1024);
    EXPECT_EQ(Settings.depth, 32);
    EXPECT_EQ(Selected(), "1024x768x32");

    for (int pos : {55, 10, 99}) {
        c.sliderPos = pos;
        data.OnHScroll();
        EXPECT_EQ(Settings.cameraTime, pos);
        EXPECT_EQ(c.texts[IDC_CAMERA_LABEL], "Camera Velocity [" + std::to_string(pos) + "%]");
    }

    c.Click(IDC_USE_DESKTOP);
    c.Click(IDC_ENABLE_SOUNDS);
    c.Click(IDC_SHOW_DEMON);
    data.OnSettingChanged();
    EXPECT_EQ(Settings.desktop, 1);
    EXPECT_EQ(Settings.sounds, 0);
    EXPECT_EQ(Settings.demon, 0);
    EXPECT_FALSE(c.enabled[IDC_MODE_COMBO]);  // ticking greys it again
}

TEST_F(DialogTest, LoadDefaultsRestoresAllEightAndTheFirstMode) {
    Settings.desktop = 0;
    Settings.width = 800;
    Settings.height = 600;
    Settings.depth = 16;
    Settings.path = "C:\\Help\\";
    Open();
    c.selection = 3;
    c.Click(IDC_SHOW_FPS);
    c.sliderPos = 20;
    data.OnSettingChanged();
    ASSERT_EQ(Settings.width, 800);
    ASSERT_EQ(Settings.depth, 32);

    data.OnLoadDefaults();
    EXPECT_EQ(Selected(), "640x480x16");
    EXPECT_FALSE(c.enabled[IDC_MODE_COMBO]);
    EXPECT_EQ(c.sliderPos, 100);
    EXPECT_EQ(c.checks[IDC_SHOW_FPS], 0);
    EXPECT_EQ(c.texts[IDC_CAMERA_LABEL], "Camera Velocity [100%]");
    SSettings d = Settings;
    SetDefaultSettings();
    ExpectSameIntegerSettings(d, Settings);
    EXPECT_EQ(d.path, "C:\\Help\\");  // the defaults never touch the help folder
}

// The back end's side of one modal run: it makes the window and the controls, tells the
// dialog what `script` does in it, and ends with `result`. What the dialog did to the
// window is kept in `log`.
class CScriptedDialogBox : public CDialogBox, public CDialogWindow {
public:
    uintptr_t LoadAppIcon(InstanceHandle instance) override { return instance + 1000; }
    int RunModal(const SDialogSetup& setup, CDialogEvents& events) override {
        shown = setup;
        events.OnInitDialog(*this, controls);
        if (script) script(events);
        return result;
    }
    void OpenHelp() override {
        log.push_back("help");
        if (helpFails) throw CUserException();
    }

    WindowHandle Window() override { return 77; }
    WindowHandle ControlWindow(int id) override { return id == IDC_PICTURE_FRAME ? frameWindow : 0; }
    void Center() override {
        std::string entry = "center";
        if (!controls.checks.empty()) entry += ", exchanged";
        if (picture && picture->bitmapId != 0) entry += ", picture";
        log.push_back(entry);
    }
    void ShowWaitCursor(bool wait) override { log.push_back(wait ? "wait cursor" : "cursor back"); }

    CFakeControls controls;
    SDialogSetup shown;
    std::function<void(CDialogEvents&)> script;
    int result = 1;
    WindowHandle frameWindow = 1006;
    bool helpFails = false;
    const CSplashWnd* picture = nullptr;  // the dialog's, to see when it is made
    std::vector<std::string> log;
};

class SaverDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings();
        ErrorTrail.clear();
        SetDialogBox(&box);
    }
    void TearDown() override { SetDialogBox(nullptr); }
    CScriptedDialogBox box;
};

// Opening: the first exchange with the construction values, the dialog centred, the
// picture made inside control 1006, then the mode list filled and Settings shown.
TEST_F(SaverDlgTest, OpensInTheDocumentedOrderWithTheIconAndParentItWasGiven) {
    CSaverDlg dialog(5, 9);
    box.picture = &dialog.m_Picture;
    box.controls.onReset = [&] {
        box.log.push_back(dialog.m_Picture.bitmapId == PREVIEW_BITMAP_ID ? "fill after the picture" : "fill");
    };
    box.script = [&](CDialogEvents&) {
        EXPECT_EQ(dialog.hWnd, 77u);
        EXPECT_EQ(box.controls.items.size(), 6u);
        EXPECT_EQ(box.controls.texts[IDC_CAMERA_LABEL], "Camera Velocity [100%]");
    };
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(box.shown.instance, 5u);
    EXPECT_EQ(box.shown.parent, 9u);
    EXPECT_EQ(box.shown.icon, 1005u);  // loaded at construction
    EXPECT_EQ(box.log, (std::vector<std::string>{"center, exchanged", "fill after the picture"}));
    EXPECT_EQ(dialog.m_Picture.bitmapId, PREVIEW_BITMAP_ID);
    EXPECT_EQ(dialog.hWnd, 0u);  // the window is gone with the modal loop
    EXPECT_EQ(dialog.data, nullptr);
}

TEST_F(SaverDlgTest, AFrameWithoutAWindowOfItsOwnGetsNoPictureWindow) {
    box.frameWindow = 0;
    CSaverDlg dialog(5, 0);
    dialog.DoModal();
    EXPECT_EQ(dialog.m_Picture.bitmapId, 0);
}

// What the user does reaches Settings through the rules; the result is the box's.
TEST_F(SaverDlgTest, EventsRunTheRulesAndTheResultIsTheBoxs) {
    struct SCase {
        const char* what;
        std::function<void(CFakeControls&, CDialogEvents&)> act;
        int result;
        int32_t fps, cameraTime, width;
    } cases[] = {
        {"a click", [](CFakeControls& c, CDialogEvents& e) { c.Click(IDC_SHOW_FPS); e.OnSettingChanged(); }, 2, 1,
         100, 640},
        {"a slider move", [](CFakeControls& c, CDialogEvents& e) { c.sliderPos = 40; e.OnHScroll(); }, 2, 0, 40, 640},
        {"OK after a new mode", [](CFakeControls& c, CDialogEvents& e) { c.selection = 2; e.OnOK(); }, 1, 0, 100,
         800},
        {"defaults after changes",
         [](CFakeControls& c, CDialogEvents& e) {
             c.Click(IDC_SHOW_FPS);
             c.sliderPos = 40;
             e.OnSettingChanged();
             e.OnLoadDefaults();
         },
         2, 0, 100, 640},
    };
    for (const SCase& k : cases) {
        SetUp();
        box.controls = CFakeControls();
        box.result = k.result;
        box.script = [&](CDialogEvents& e) { k.act(box.controls, e); };
        CSaverDlg dialog(0, 0);
        EXPECT_EQ(dialog.DoModal(), k.result) << k.what;
        EXPECT_EQ(Settings.fps, k.fps) << k.what;
        EXPECT_EQ(Settings.cameraTime, k.cameraTime) << k.what;
        EXPECT_EQ(Settings.width, k.width) << k.what;
    }
}

TEST_F(SaverDlgTest, MoreInfoOpensTheHelpUnderTheWaitCursor) {
    box.script = [](CDialogEvents& e) { e.OnAbout(); };
    CSaverDlg dialog(0, 0);
    dialog.DoModal();
    EXPECT_EQ(box.log, (std::vector<std::string>{"center, exchanged", "wait cursor", "help", "cursor back"}));
    EXPECT_TRUE(ErrorTrail.empty());
}

// A failure inside a handler leaves the dialog through its trail frames, and the
// dialog lets go of the back end's controls all the same.
TEST_F(SaverDlgTest, AFailingHelpLeavesThroughItsTrailFrames) {
    box.helpFails = true;
    box.script = [](CDialogEvents& e) { e.OnAbout(); };
    CSaverDlg dialog(0, 0);
    EXPECT_THROW(dialog.DoModal(), CUserException);
    EXPECT_EQ(ErrorTrail, "CSaverDlg::OnAbout() -> ShowHelp()");
    EXPECT_EQ(dialog.data, nullptr);
    EXPECT_EQ(dialog.hWnd, 0u);
}

TEST(DialogExchange, CheckStatesOutsideZeroToTwoAreWrittenAsZeroAndForgotten) {
    CFakeControls c;
    for (int32_t value : {-1, 0, 1, 2, 3, 5, 1000}) {
        int32_t member = value;
        ExchangeCheck(c, IDC_SHOW_FPS, member, false);
        int32_t expected = (value >= 0 && value <= 2) ? value : 0;
        EXPECT_EQ(member, expected) << value;
        EXPECT_EQ(c.checks[IDC_SHOW_FPS], expected) << value;
    }
}

}  // namespace

namespace {

// The dialog and the preview share the picture window class; messages find their
// object through this routing.
TEST(PictureWindowRouting, CreatingFirstThenTheFirstLiveMatch) {
    ASSERT_TRUE(CSplashWnd::Instances.empty());
    CSplashWnd a, b;
    {
        CSplashWnd c;
        EXPECT_EQ(CSplashWnd::Instances, (std::vector<CSplashWnd*>{&a, &b, &c}));
        a.hWnd = 10;
        b.hWnd = 20;
        c.hWnd = 20;
        EXPECT_EQ(CSplashWnd::Route(20), &b);  // the first match wins
        EXPECT_EQ(CSplashWnd::Route(10), &a);
        EXPECT_EQ(CSplashWnd::Route(30), nullptr);  // unknown window: default processing
        EXPECT_EQ(CSplashWnd::Route(0), nullptr);   // an object without a window matches nothing

        // While a window is being created its handle is not known yet: every
        // message goes to the object being created.
        CSplashWnd::Creating = &c;
        EXPECT_EQ(CSplashWnd::Route(10), &c);
        EXPECT_EQ(CSplashWnd::Route(99), &c);
        CSplashWnd::Creating = nullptr;
        c.hWnd = 0;  // no window of its own to destroy
        b.hWnd = 0;
    }
    EXPECT_EQ(CSplashWnd::Instances, (std::vector<CSplashWnd*>{&a, &b}));
    EXPECT_EQ(CSplashWnd::Route(20), nullptr);
    a.hWnd = 0;
}

}  // namespace
