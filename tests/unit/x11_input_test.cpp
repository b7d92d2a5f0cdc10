// The X11 back end's translation rules: which key, button and focus events reach
// the saver's rules as what.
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

}  // namespace
