// The set-up every drawer test shares: one offscreen context of the given size for
// the suite (made current again before each test), an empty pack, the default
// settings and a hand-stepped clock in place of the real one.
#pragma once
#include <gtest/gtest.h>

#include "base/settings.h"
#include "platform/clock.h"
#include "resources/pack.h"
#include "tools/stepped_clock.h"
#include "tools/offscreen.h"

template <int Width, int Height>
class COffscreenDrawerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(UseOffscreenContext(Width, Height)); }
    static void TearDownTestSuite() { ReleaseOffscreenContext(); }
    void SetUp() override {
        ASSERT_TRUE(UseOffscreenContext(Width, Height));
        GetGlobalPack().Clear();
        SetDefaultSettings();
        SetClockSource(&clock);
    }
    void TearDown() override { SetClockSource(nullptr); }

    CSteppedClock clock;
};
