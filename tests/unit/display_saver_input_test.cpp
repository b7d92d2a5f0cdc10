// The rules that end a saver run, checked event by event.
#include <gtest/gtest.h>

#include "base/settings.h"
#include "display/saver_input.h"

namespace {

SSaverReaction Send(ESaverEventKind kind, int32_t x = 0, int32_t y = 0) {
    return SaverWindowReaction(SSaverEvent{kind, x, y});
}

class SaverInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        KeepRunning = 1;
        // Every case starts from a window created with the pointer at (500, 400).
        SSaverReaction r = Send(SAVER_EVENT_CREATE, 500, 400);
        EXPECT_TRUE(r.hideCursor);
        EXPECT_FALSE(r.showCursor);
        EXPECT_FALSE(r.postClose);
    }
    void TearDown() override { KeepRunning = 1; }
};

struct SCase {
    const char* what;
    ESaverEventKind kind;
    bool postClose;
};

TEST_F(SaverInputTest, EventsThatClose) {
    const SCase cases[] = {
        {"key, any key", SAVER_EVENT_KEY, true},
        {"Alt alone, F10 (system key)", SAVER_EVENT_SYSTEM_KEY, false},
        {"button", SAVER_EVENT_BUTTON, true},
        {"focus lost", SAVER_EVENT_FOCUS_LOST, true},
        {"focus gained", SAVER_EVENT_FOCUS_GAINED, false},
        {"suspend", SAVER_EVENT_SUSPEND, true},
        {"pointer shape asked", SAVER_EVENT_CURSOR_SHAPE, false},
        {"anything else", SAVER_EVENT_OTHER, false},
    };
    for (const SCase& c : cases) {
        SSaverReaction r = Send(c.kind);
        EXPECT_EQ(r.postClose, c.postClose) << c.what;
        EXPECT_FALSE(r.showCursor) << c.what;
        EXPECT_FALSE(r.hideCursor) << c.what;
        EXPECT_EQ(r.setArrowCursor, c.kind == SAVER_EVENT_CURSOR_SHAPE) << c.what;
        EXPECT_EQ(KeepRunning, 1) << c.what << ": only handling the close request or the destroy stops the loop";
    }
}

TEST_F(SaverInputTest, MouseMovementIsMeasuredFromTheCreatePosition) {
    struct SMove {
        int32_t x, y;
        bool closes;
    } moves[] = {
        {500, 400, false},  // the move reported when the window appears under the pointer
        {530, 430, false},  // 30 right and 30 down: still running
        {470, 370, false},  // 30 left and 30 up
        {531, 400, true},   {469, 400, true}, {500, 431, true}, {500, 369, true},
        {-2147483647, 400, true},  // far off, no overflow in the difference
    };
    for (const SMove& m : moves) {
        EXPECT_EQ(Send(SAVER_EVENT_POINTER_MOVE, m.x, m.y).postClose, m.closes) << m.x << "," << m.y;
    }
    // The start point never follows the cursor: creeping 10 px at a time still ends it.
    int32_t x = 500;
    bool closed = false;
    for (int step = 0; step < 4 && !closed; ++step) {
        x += 10;
        closed = Send(SAVER_EVENT_POINTER_MOVE, x, 400).postClose;
    }
    EXPECT_TRUE(closed);
    EXPECT_EQ(x, 540);
}

// The pointer comes in physical pixels: 30 pixels at 96 per inch are more on a
// monitor scaled up, and the window's own monitor counts, as the back end reports it
// when the window appears.
TEST_F(SaverInputTest, TheMovementThresholdScalesWithTheMonitorsPixelsPerInch) {
    struct SScale {
        int32_t pixelsPerInch;
        int32_t keeps;  // the farthest move on one axis that keeps the run going
    } scales[] = {
        {96, 30}, {120, 37},  // 125 %: 37.5, so 38 ends it
        {144, 45}, {192, 60}, {72, 22},
        {0, 30},  {-1, 30},   // not known: as at 96
    };
    for (const SScale& s : scales) {
        SSaverEvent create{SAVER_EVENT_CREATE, 500, 400, s.pixelsPerInch};
        SaverWindowReaction(create);
        const int32_t k = s.keeps;
        struct SMove {
            int32_t x, y;
            bool closes;
        } moves[] = {
            {500 + k, 400 + k, false}, {500 - k, 400 - k, false},
            {500 + k + 1, 400, true},  {500, 400 - k - 1, true},
        };
        for (const SMove& m : moves)
            EXPECT_EQ(Send(SAVER_EVENT_POINTER_MOVE, m.x, m.y).postClose, m.closes)
                << s.pixelsPerInch << " per inch, move to " << m.x << "," << m.y;
    }
    // Each new window takes its monitor's value: back at 96 the threshold is 30 again.
    Send(SAVER_EVENT_CREATE, 500, 400);
    EXPECT_TRUE(Send(SAVER_EVENT_POINTER_MOVE, 531, 400).postClose);
    // Whole numbers without overflow at the extremes (the sanitizers watch).
    EXPECT_FALSE(SaverMovedTooFar(600000000LL, 2147483647));
    EXPECT_TRUE(SaverMovedTooFar(4294967295LL, 2147483647));
}

TEST_F(SaverInputTest, ANewWindowTakesANewStartPosition) {
    Send(SAVER_EVENT_CREATE, 0, 0);
    EXPECT_FALSE(Send(SAVER_EVENT_POINTER_MOVE, 30, 30).postClose);
    EXPECT_TRUE(Send(SAVER_EVENT_POINTER_MOVE, 500, 400).postClose);
}

TEST_F(SaverInputTest, CloseRequestAndDestroyStopTheLoopAndShowTheCursor) {
    for (ESaverEventKind kind : {SAVER_EVENT_CLOSE_REQUEST, SAVER_EVENT_DESTROY}) {
        KeepRunning = 1;
        SSaverReaction r = Send(kind);
        EXPECT_EQ(KeepRunning, 0);
        EXPECT_TRUE(r.showCursor);
        EXPECT_FALSE(r.hideCursor);
        // Closing again from here would loop: the request is the end of the chain.
        EXPECT_FALSE(r.postClose);
    }
}

}  // namespace
