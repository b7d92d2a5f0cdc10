// The rules that end a saver run, checked message by message.
#include <gtest/gtest.h>

#include "base/settings.h"
#include "display/saver_input.h"

namespace {

// Sends single window messages to SaverWindowReaction and checks what it tells the window to do.
// Two pieces of state outlive a call: the global KeepRunning flag and the cursor position taken
// from the create message, so a create must come before any mouse move. Input that ends the run
// only asks for a close to be posted; handling the close or destroy message is what clears
// KeepRunning.
SSaverReaction Send(ESaverMessage message, uintptr_t wParam = 0, int32_t x = 0, int32_t y = 0) {
    return SaverWindowReaction(SSaverEvent{message, wParam, x, y});
}

class SaverInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag is global and an earlier test may have left it at 0.
        KeepRunning = 1;
        // Every case starts from a window created with the cursor at (500, 400).
        SSaverReaction r = Send(SAVER_MSG_CREATE, 0, 500, 400);
        EXPECT_TRUE(r.hideCursor);
        EXPECT_FALSE(r.showCursor);
        EXPECT_FALSE(r.postClose);
        EXPECT_TRUE(r.callDefault);
    }
    void TearDown() override { KeepRunning = 1; }
};

struct SCase {
    const char* what;
    ESaverMessage message;
    uintptr_t wParam;
    // Independent of callDefault: a key press posts a close and still gets default processing,
    // while a swallowed command gets neither.
    bool postClose;
    bool callDefault;
};

TEST_F(SaverInputTest, MessagesThatCloseOrAreSwallowed) {
    // For activation only the low word counts, so 0x10000 still means inactive. System commands
    // are compared whole, so the screen saver code with bit 1 set passes through.
    const SCase cases[] = {
        {"key down, any key", SAVER_MSG_KEYDOWN, 0x41, true, true},
        {"Alt alone (system key)", SAVER_MSG_SYSKEYDOWN, 0x12, false, true},
        {"button down", SAVER_MSG_BUTTONDOWN, 0, true, true},
        {"activate: inactive", SAVER_MSG_ACTIVATE, 0, true, true},
        {"activate: inactive, minimised flag in the high word", SAVER_MSG_ACTIVATE, 0x10000, true, true},
        {"activate: active", SAVER_MSG_ACTIVATE, 1, false, true},
        {"activate: click-active", SAVER_MSG_ACTIVATE, 2, false, true},
        {"another application becomes active", SAVER_MSG_ACTIVATEAPP, 0, true, true},
        {"this application becomes active", SAVER_MSG_ACTIVATEAPP, 1, false, true},
        {"non-client deactivation is refused", SAVER_MSG_NCACTIVATE, 0, false, false},
        {"non-client activation", SAVER_MSG_NCACTIVATE, 1, false, true},
        {"screen saver request is swallowed", SAVER_MSG_SYSCOMMAND, SAVER_SC_SCREENSAVE, false, false},
        {"Alt+F4 is swallowed", SAVER_MSG_SYSCOMMAND, SAVER_SC_CLOSE, false, false},
        {"screen saver request with low bits set is not exact", SAVER_MSG_SYSCOMMAND, SAVER_SC_SCREENSAVE | 2,
         false, true},
        {"other system command", SAVER_MSG_SYSCOMMAND, 0xF020, false, true},
        {"suspend query", SAVER_MSG_POWERBROADCAST, SAVER_PBT_APMQUERYSUSPEND, true, true},
        {"suspend", SAVER_MSG_POWERBROADCAST, SAVER_PBT_APMSUSPEND, true, true},
        {"resume", SAVER_MSG_POWERBROADCAST, 7, false, true},
        {"power status change", SAVER_MSG_POWERBROADCAST, 10, false, true},
        {"set cursor", SAVER_MSG_SETCURSOR, 0, false, true},
        {"anything else", SAVER_MSG_OTHER, 0, false, true},
    };
    for (const SCase& c : cases) {
        SSaverReaction r = Send(c.message, c.wParam);
        EXPECT_EQ(r.postClose, c.postClose) << c.what;
        EXPECT_EQ(r.callDefault, c.callDefault) << c.what;
        // The result matters only when default processing is skipped, because it is then the
        // window's answer. For non-client deactivation, 0 refuses the change.
        if (!r.callDefault) {
            EXPECT_EQ(r.result, 0) << c.what;
        }
        EXPECT_FALSE(r.showCursor) << c.what;
        EXPECT_FALSE(r.hideCursor) << c.what;
        EXPECT_EQ(r.setArrowCursor, c.message == SAVER_MSG_SETCURSOR) << c.what;
        EXPECT_EQ(KeepRunning, 1) << c.what << ": only handling WM_CLOSE/WM_DESTROY stops the loop";
    }
}

TEST_F(SaverInputTest, MouseMovementIsMeasuredFromTheCreatePosition) {
    // Either axis alone can end the run, and only beyond 30 pixels: x = 530 differs by 30 and
    // stays, 531 differs by 31 and closes. From the far-left x the distance to 500 does not fit in
    // 32 signed bits.
    struct SMove {
        int32_t x, y;
        bool closes;
    } moves[] = {
        {500, 400, false},  // the move the system sends when the window appears
        {530, 430, false},  // 30 right and 30 down: still running
        {470, 370, false},  // 30 left and 30 up
        {531, 400, true},   {469, 400, true}, {500, 431, true}, {500, 369, true},
        {-2147483647, 400, true},  // far off, no overflow in the difference
    };
    for (const SMove& m : moves) {
        EXPECT_EQ(Send(SAVER_MSG_MOUSEMOVE, 0, m.x, m.y).postClose, m.closes) << m.x << "," << m.y;
    }
    // The start point never follows the cursor: creeping 10 px at a time still ends it.
    int32_t x = 500;
    bool closed = false;
    // The distances are 10, 20, 30 and 40, so the fourth step at x = 540 closes. Measured from the
    // previous position each step would be 10 and none would.
    for (int step = 0; step < 4 && !closed; ++step) {
        x += 10;
        closed = Send(SAVER_MSG_MOUSEMOVE, 0, x, 400).postClose;
    }
    EXPECT_TRUE(closed);
    EXPECT_EQ(x, 540);
}

TEST_F(SaverInputTest, ANewWindowTakesANewStartPosition) {
    // This replaces the start (500, 400) with (0, 0), so a move to the old start now counts as far
    // away.
    Send(SAVER_MSG_CREATE, 0, 0, 0);
    EXPECT_FALSE(Send(SAVER_MSG_MOUSEMOVE, 0, 30, 30).postClose);
    EXPECT_TRUE(Send(SAVER_MSG_MOUSEMOVE, 0, 500, 400).postClose);
}

TEST_F(SaverInputTest, CloseAndDestroyStopTheLoopWithoutDefaultProcessing) {
    for (ESaverMessage m : {SAVER_MSG_CLOSE, SAVER_MSG_DESTROY}) {
        // The previous pass cleared the flag, so without this the second message would prove
        // nothing.
        KeepRunning = 1;
        SSaverReaction r = Send(m);
        EXPECT_EQ(KeepRunning, 0);
        // Undoes the hiding that was requested when the window was created.
        EXPECT_TRUE(r.showCursor);
        EXPECT_FALSE(r.hideCursor);
        EXPECT_FALSE(r.postClose);
        EXPECT_FALSE(r.callDefault);  // default WM_CLOSE would destroy the window mid-run
        EXPECT_EQ(r.result, 0);
    }
}

}  // namespace
