// The X11 back end's record of services, and the teardown list of a run's global
// effects, without an X server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/dialog_box.h"
#include "platform/display_mode.h"
#include "platform/instance_marker.h"
#include "platform/key_store.h"
#include "platform/linux/stderr_report.h"
#include "platform/message_box.h"
#include "platform/message_pump.h"
#include "platform/pixel_memory.h"
#include "platform/resource.h"
#include "platform/services.h"
#include "platform/system_saver.h"
#include "platform/window_system.h"
#include "platform/x11/x11_teardown.h"
#include "platform/x11/x11_services.h"

namespace {

// Every service lands in its own slot, the report box follows the kind of run, and
// what the back end leaves out stays (or becomes again) the portable stand-in.
TEST(X11Services, TheRecordInstallsEveryServiceInItsSlot) {
    CClockSource& portableClock = GetClockSource();
    CPixelMemory& portablePixels = GetPixelMemory();
    CSystemSaver& portableSaver = GetSystemSaver();
    CWindowSystem& noWindows = GetWindowSystem();
    for (bool embedded : {false, true}) {
        InstallServices(X11Services(embedded));
        EXPECT_EQ(&GetKeyStore(), &PlatformKeyStore());
        EXPECT_EQ(&GetMessageBoxSink(), embedded ? &StderrReportSink() : &PlatformMessageBoxSink()) << embedded;
        EXPECT_EQ(&GetResourceSource(), &PlatformResourceSource());
        EXPECT_EQ(&GetAudioDeviceFactory(), &PlatformAudioDeviceFactory());
        EXPECT_EQ(&GetInstanceMarkers(), &PlatformInstanceMarkers());
        EXPECT_EQ(&GetMessagePump(), &PlatformMessagePump());
        EXPECT_EQ(&GetDisplayModeSwitch(), &PlatformDisplayModeSwitch());
        EXPECT_EQ(&GetWindowSystem(), &PlatformWindowSystem());
        EXPECT_EQ(&GetDialogBox(), &PlatformDialogBox());
        EXPECT_EQ(&GetClockSource(), &portableClock);
        EXPECT_EQ(&GetPixelMemory(), &portablePixels);
        EXPECT_EQ(&GetSystemSaver(), &portableSaver);
    }
    InstallServices(SPlatformServices());
    EXPECT_EQ(&GetWindowSystem(), &noWindows);
    EXPECT_EQ(&GetClockSource(), &portableClock);
}

struct STeardownCase {
    const char* what;
    std::vector<int> undoneEarly;  // effects the run undoes itself, in this order
    std::vector<std::string> expected;
};

// Effects 1..3 are listed in that order; the run undoes some itself, and the rest
// are undone newest first at the end. Each action runs once.
TEST(X11Teardown, UndoesEachEffectOnceAndTheRestNewestFirst) {
    const STeardownCase cases[] = {
        {"the run undoes nothing", {}, {"3", "2", "1"}},
        {"the run undoes all, oldest first", {1, 2, 3}, {"1", "2", "3"}},
        {"the run undoes the middle one", {2}, {"2", "3", "1"}},
        {"an effect undone twice runs once", {3, 3}, {"3", "2", "1"}},
    };
    for (const STeardownCase& c : cases) {
        CX11Teardown teardown;
        std::vector<std::string> log;
        EXPECT_FALSE(teardown.Pending()) << c.what;
        unsigned ids[4] = {};
        for (int i = 1; i <= 3; ++i) ids[i] = teardown.Push([&log, i] { log.push_back(std::to_string(i)); });
        EXPECT_NE(ids[1], 0u);
        EXPECT_NE(ids[1], ids[2]);
        EXPECT_TRUE(teardown.Pending()) << c.what;
        for (int i : c.undoneEarly) teardown.Undo(ids[i]);
        teardown.Undo(0);  // an effect never listed
        teardown.UndoAll();
        EXPECT_EQ(log, c.expected) << c.what;
        EXPECT_FALSE(teardown.Pending()) << c.what;
    }
}

// A termination signal while an action runs must still find the list busy, so it
// only ends the frame loop instead of the process.
TEST(X11Teardown, StaysPendingWhileTheLastActionRuns) {
    CX11Teardown teardown;
    bool pendingInside = false;
    unsigned id = teardown.Push([&] { pendingInside = teardown.Pending(); });
    teardown.Undo(id);
    EXPECT_TRUE(pendingInside);
    EXPECT_FALSE(teardown.Pending());
}

}  // namespace
