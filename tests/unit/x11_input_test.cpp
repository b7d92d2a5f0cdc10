// The X11 back end's translation rules: which key, button and focus events reach
// the saver's rules as what, and how the command line selects embedding.
#include <gtest/gtest.h>

#include <vector>

#include "platform/x11/x11_input.h"
// After gtest: X's macros (None, Bool ...) would break its templates.
#include <X11/X.h>
#include <X11/keysym.h>

namespace {

struct SKeyCase {
    const char* what;
    unsigned long keysym;
    unsigned state;
    ESaverEventKind expected;
};

TEST(X11Input, KeysEndTheRunUnlessTheyAreMenuKeys) {
    const SKeyCase cases[] = {
        {"Alt alone", XK_Alt_L, 0, SAVER_EVENT_SYSTEM_KEY},
        {"right Alt", XK_Alt_R, 0, SAVER_EVENT_SYSTEM_KEY},
        {"Meta", XK_Meta_L, 0, SAVER_EVENT_SYSTEM_KEY},
        {"F10", XK_F10, 0, SAVER_EVENT_SYSTEM_KEY},
        {"Alt+F4", XK_F4, Mod1Mask, SAVER_EVENT_SYSTEM_KEY},
        {"Alt+letter with Shift", XK_x, Mod1Mask | ShiftMask, SAVER_EVENT_SYSTEM_KEY},
        {"letter", XK_a, 0, SAVER_EVENT_KEY},
        {"shifted letter", XK_a, ShiftMask, SAVER_EVENT_KEY},
        {"Shift alone", XK_Shift_L, 0, SAVER_EVENT_KEY},
        {"Control alone", XK_Control_L, 0, SAVER_EVENT_KEY},
        {"Ctrl+letter", XK_c, ControlMask, SAVER_EVENT_KEY},
        {"F4 without Alt", XK_F4, 0, SAVER_EVENT_KEY},
        {"Escape", XK_Escape, 0, SAVER_EVENT_KEY},
        {"letter with Num Lock on", XK_a, Mod2Mask, SAVER_EVENT_KEY},
    };
    for (const SKeyCase& c : cases) EXPECT_EQ(c.expected, SaverKeyEvent(c.keysym, c.state)) << c.what;
}

TEST(X11Input, OnlyTheThreeMainButtonsCount) {
    for (unsigned button = 1; button <= 9; ++button) {
        ESaverEventKind expected = button <= 3 ? SAVER_EVENT_BUTTON : SAVER_EVENT_OTHER;
        EXPECT_EQ(expected, SaverButtonEvent(button)) << "button " << button;
    }
    EXPECT_EQ(SAVER_EVENT_OTHER, SaverButtonEvent(0));
}

TEST(X11Input, FocusChangesOnlyWhenAnotherWindowTakesIt) {
    struct {
        int mode, detail;
        bool changes;
    } cases[] = {
        {NotifyNormal, NotifyNonlinear, true},      // another program's window took it
        {NotifyNormal, NotifyAncestor, true},       // focus set to the root
        {NotifyNormal, NotifyNonlinearVirtual, true},
        {NotifyWhileGrabbed, NotifyNonlinear, true},
        {NotifyNormal, NotifyPointer, false},       // pointer-root focus passing through
        {NotifyNormal, NotifyInferior, false},
        {NotifyGrab, NotifyNonlinear, false},       // a keyboard grab starts or ends
        {NotifyUngrab, NotifyNonlinear, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.changes, FocusChangesActivation(c.mode, c.detail)) << "mode " << c.mode << " detail " << c.detail;
}

struct SEmbedCase {
    const char* what;
    std::vector<const char*> args;  // after the program name
    const char* daemonWindow;
    EEmbedding expected;
    unsigned long window;
};

TEST(X11Input, CommandLineSelectsEmbedding) {
    const SEmbedCase cases[] = {
        {"saver switch", {"/s"}, nullptr, EMBED_NONE, 0},
        {"no argument, no daemon", {}, nullptr, EMBED_NONE, 0},
        {"no argument, empty daemon variable", {}, "", EMBED_NONE, 0},
        {"root", {"-root"}, nullptr, EMBED_ROOT, 0},
        {"root after other options", {"-install", "-root"}, nullptr, EMBED_ROOT, 0},
        {"hex id", {"-window-id", "0x2a00007"}, nullptr, EMBED_WINDOW, 0x2a00007},
        {"decimal id", {"-window-id", "4711"}, nullptr, EMBED_WINDOW, 4711},
        {"double-dash id", {"--window-id", "0x10"}, nullptr, EMBED_WINDOW, 0x10},
        {"id missing", {"-window-id"}, nullptr, EMBED_BAD, 0},
        {"id empty", {"-window-id", ""}, nullptr, EMBED_BAD, 0},
        {"id with trailing text", {"-window-id", "12abc"}, nullptr, EMBED_BAD, 0},
        {"id bare 0x", {"-window-id", "0x"}, nullptr, EMBED_BAD, 0},
        {"id zero", {"-window-id", "0"}, nullptr, EMBED_BAD, 0},
        {"id negative", {"-window-id", "-5"}, nullptr, EMBED_BAD, 0},
        {"id past 32 bits", {"-window-id", "0x100000000"}, nullptr, EMBED_BAD, 0},
        {"id overflowing", {"-window-id", "99999999999999999999999"}, nullptr, EMBED_BAD, 0},
        {"daemon variable alone", {}, "0x400001", EMBED_WINDOW, 0x400001},
        {"daemon variable with a switch is ignored", {"/c"}, "0x400001", EMBED_NONE, 0},
        {"daemon variable unreadable", {}, "window", EMBED_BAD, 0},
        {"command line wins over the variable", {"-window-id", "77"}, "0x400001", EMBED_WINDOW, 77},
    };
    for (const SEmbedCase& c : cases) {
        std::vector<const char*> argv = {"zenthor3d"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        argv.push_back(nullptr);
        unsigned long window = 0;
        EEmbedding got = FindEmbedding(static_cast<int>(argv.size() - 1), argv.data(), c.daemonWindow, &window);
        EXPECT_EQ(c.expected, got) << c.what;
        if (c.expected == EMBED_WINDOW) {
            EXPECT_EQ(c.window, window) << c.what;
        }
    }
}

}  // namespace
