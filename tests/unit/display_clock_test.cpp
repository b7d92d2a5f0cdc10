// The frame clock over a fake time source, the step ticker, and the display mode list.
#include <gtest/gtest.h>

#include <vector>

#include "display/display.h"
#include "display/frame_clock.h"
#include "tests/unit/fake_services.h"

namespace {

// Checks elapsed time, step-to-tick conversion and the display mode table against numbers worked
// out by hand. The clock cases share a fixture that installs `fake` as the clock source before the
// body runs, so a CFrameClock reads only what the test has set. They place the fake first, call
// Start, after which usesCounter shows the source chosen, then move the fake and read GetTime in
// milliseconds. The ticker and mode list cases need no clock source and build their objects
// directly.
class FrameClock : public ::testing::Test {
protected:
    void SetUp() override { SetClockSource(&fake); }
    // The fake is a member and dies with the fixture, so the installed pointer must be dropped
    // first.
    void TearDown() override { SetClockSource(nullptr); }
    CSteppedClock fake;
};

TEST_F(FrameClock, CounterModeGivesFractionalMillisecondsFromItsStart) {
    fake.frequency = 3000000;
    fake.micros = 41152263;  // the counter is far from zero at the start
    CFrameClock clock;
    clock.Start();
    EXPECT_EQ(clock.usesCounter, 1);
    EXPECT_EQ(clock.GetTime(), 0.0);
    fake.Advance(0.0015);  // 4500 counts at 3 MHz
    EXPECT_NEAR(clock.GetTime(), 1.5, 1e-9);
    fake.baseMs += 100000;  // the timer is not consulted in counter mode
    EXPECT_NEAR(clock.GetTime(), 1.5, 1e-9);
    clock.Restart();
    EXPECT_EQ(clock.GetTime(), 0.0);
    fake.Advance(0.00001);  // 30 counts
    EXPECT_NEAR(clock.GetTime(), 0.01, 1e-9);
}

TEST_F(FrameClock, TimerModeWhenThereIsNoCounterAndAcrossTheWrap) {
    fake.hasCounter = false;
    fake.baseMs = 0xFFFFFF00u;
    CFrameClock clock;
    clock.Start();
    EXPECT_EQ(clock.usesCounter, 0);
    EXPECT_EQ(clock.GetTime(), 0.0);
    fake.baseMs = 0x00000100u;  // the 32-bit timer wrapped
    // Modulo 2^32, 0x100 - 0xFFFFFF00 is 0x200, or 512 ms; a difference taken in 64 bits or in
    // double would be negative.
    EXPECT_EQ(clock.GetTime(), 512.0);
    clock.Restart();
    fake.Advance(0.007);
    EXPECT_EQ(clock.GetTime(), 7.0);
}

TEST_F(FrameClock, ACounterWithoutARateFallsBackToTheTimer) {
    fake.frequency = 0;
    // With the counter present, only the zero rate can cause the fallback.
    fake.hasCounter = true;
    fake.baseMs = 50;
    CFrameClock clock;
    clock.Start();
    EXPECT_EQ(clock.usesCounter, 0);
    fake.Advance(0.030);
    EXPECT_EQ(clock.GetTime(), 30.0);
}

TEST_F(FrameClock, TwoClocksCountFromTheirOwnStart) {
    CFrameClock first, second;
    fake.micros = 1000;
    first.Start();
    fake.micros = 6000;
    second.Start();
    // Starts at 1 ms and 6 ms read at 11 ms give 10 and 5; a start shared between objects would
    // give 5 twice.
    fake.micros = 11000;
    EXPECT_NEAR(first.GetTime(), 10.0, 1e-9);
    EXPECT_NEAR(second.GetTime(), 5.0, 1e-9);
}

TEST(StepTicker, Sequences) {
    struct SCase {
        const char* what;
        double interval;
        std::vector<double> steps;
        std::vector<int> ticks;
    } cases[] = {
        {"half ticks carry", 0.25, {0.125, 0.125, 0.125, 0.125, 0.125, 0.125}, {0, 1, 0, 1, 0, 1}},
        {"a long step gives several", 0.1, {0.25, 0.06}, {2, 1}},
        {"the remainder stays below one", 0.1, {0.25, 0.01}, {2, 0}},
        {"exact multiples", 0.5, {1.0, 0.5, 2.0}, {2, 1, 4}},
        {"zero steps", 0.05, {0.0, 0.0}, {0, 0}},
        {"default interval of one second", 1.0, {0.6, 0.6, 0.6}, {0, 1, 0}},
        {"no interval gives no ticks", 0.0, {0.1, 0.1}, {0, 0}},
    };
    for (const SCase& c : cases) {
        // A new ticker per row, because the remainder carries over: at interval 0.1, a step of
        // 0.25 gives 2 ticks and leaves 0.05, so 0.06 more gives a third.
        CStepTicker ticker;
        EXPECT_EQ(ticker.interval, 1.0);
        ticker.interval = c.interval;
        std::vector<int> got;
        for (double s : c.steps) {
            got.push_back(ticker.Advance(s));
            EXPECT_EQ(ticker.ticks, got.back()) << c.what;
        }
        EXPECT_EQ(got, c.ticks) << c.what;
    }
}

TEST(StepTicker, OneTickPerIntervalOverALongRun) {
    CStepTicker ticker;
    ticker.interval = 0.05;
    long total = 0;
    for (int i = 0; i < 6000; ++i) total += ticker.Advance(1.0 / 60.0);  // 100 s of frames
    // 100 s / 0.05 s is 2000; neither step nor interval is exact in binary, so rounding may shift
    // the last tick.
    EXPECT_NEAR(total, 2000, 1);
    EXPECT_LT(ticker.elapsed - ticker.consumed, ticker.interval);
}

TEST(DisplayModes, TheFixedListOfSix) {
    CDisplay display;
    ASSERT_EQ(display.GetModeCount(), 6u);
    const int expected[6][3] = {{640, 480, 16}, {640, 480, 32}, {800, 600, 16},
                                {800, 600, 32}, {1024, 768, 16}, {1024, 768, 32}};
    for (int i = 0; i < 6; ++i) {
        const SDisplayMode* m = display.GetMode(i);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->width, expected[i][0]);
        EXPECT_EQ(m->height, expected[i][1]);
        EXPECT_EQ(m->bitsPerPixel, expected[i][2]);
    }
    EXPECT_EQ(display.GetMode(6), nullptr);
    EXPECT_EQ(display.GetMode(-1), nullptr);
    // The index itself must be range-checked: multiplied by a record size, it no longer fits in 32
    // bits.
    EXPECT_EQ(display.GetMode(1 << 30), nullptr);
    display.BuildModeList();  // a rebuild neither grows nor leaks the list
    EXPECT_EQ(display.GetModeCount(), 6u);
}

}  // namespace
