#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "base/random.h"
#include "platform/clock.h"
#include "render/gl_effects.h"
#include "render/gl_font.h"
#include "render/liquid_surface.h"
#include "resources/pack.h"
#include "tools/stepped_clock.h"

namespace {

// The first millisecond value from `from` whose seed makes a step drop (or not)
// and, for a drop, puts it at the wanted row and column (-1: anywhere).
uint32_t FindStepSeed(bool drop, int row = -1, int column = -1, uint32_t from = 1) {
    for (uint32_t ms = from;; ++ms) {
        RandomSeed(ms);
        bool drops = RandomNext() % 100 > 50;
        if (drops != drop) continue;
        if (!drop) return ms;
        int r = RandomNext() % 63;
        int c = RandomNext() % 63;
        if ((row < 0 || r == row) && (column < 0 || c == column)) return ms;
    }
}

struct SDropSite {
    int row, column;
};

class LiquidSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetGlobalPack().Clear();  // no "bubble.jpg": Init touches no OpenGL
        SetClockSource(&clock);
        surface.Init();
    }
    void TearDown() override { SetClockSource(nullptr); }
    void StepAt(uint32_t ms) {
        clock.SetMilliseconds(ms);
        surface.Step();
    }
    float H(int j, int k) const { return surface.CurrentHeight(j, k); }
    CSteppedClock clock;
    CLiquidSurface surface;
};

TEST_F(LiquidSurfaceTest, DropOnFlatFieldSpreadsThenRingsOut) {
    const SDropSite site = {20, 30};
    StepAt(FindStepSeed(true, site.row, site.column));
    const int r = site.row, c = site.column;
    const float block = 0.75f * 69 / 70, edge = 0.5f * 69 / 70, corner = 0.25f * 69 / 70;
    for (int j = r; j <= r + 1; ++j)
        for (int k = c; k <= c + 1; ++k) EXPECT_NEAR(H(j, k), block, 1e-5) << j << "," << k;
    EXPECT_NEAR(block, 0.7393, 1e-4);
    // The eight cells sharing an edge with the block, then the four diagonal corners.
    const int edges[8][2] = {{r - 1, c}, {r - 1, c + 1}, {r + 2, c}, {r + 2, c + 1},
                             {r, c - 1}, {r + 1, c - 1}, {r, c + 2}, {r + 1, c + 2}};
    for (auto& e : edges) EXPECT_NEAR(H(e[0], e[1]), edge, 1e-5) << e[0] << "," << e[1];
    const int corners[4][2] = {{r - 1, c - 1}, {r - 1, c + 2}, {r + 2, c - 1}, {r + 2, c + 2}};
    for (auto& e : corners) EXPECT_NEAR(H(e[0], e[1]), corner, 1e-5) << e[0] << "," << e[1];
    EXPECT_EQ(H(r - 2, c), 0.0f);
    EXPECT_EQ(H(r, c + 3), 0.0f);
    // The block of 1.0 became the previous buffer.
    EXPECT_EQ(surface.PreviousHeight(r, c), 1.0f);

    StepAt(FindStepSeed(false));
    for (int j = r; j <= r + 1; ++j)
        for (int k = c; k <= c + 1; ++k) EXPECT_NEAR(H(j, k), 0.107, 1e-3);
    EXPECT_NEAR(H(r - 1, c), 0.668, 1e-3);
    EXPECT_NEAR(H(r + 1, c + 2), 0.668, 1e-3);
    for (int j = 0; j < LIQUID_SIZE; ++j)
        for (int k = 0; k < LIQUID_SIZE; ++k) ASSERT_GE(H(j, k), 0.0f);
}

TEST_F(LiquidSurfaceTest, DropAtTheFarCornerWrapsAcrossTheEdges) {
    StepAt(FindStepSeed(true, 62, 62));
    for (int j = 62; j <= 63; ++j)
        for (int k = 62; k <= 63; ++k) EXPECT_NEAR(H(j, k), 0.75f * 69 / 70, 1e-5);
    // Row 0 and column 0 are the neighbours of row 63 and column 63 on the torus.
    EXPECT_NEAR(H(0, 62), 0.5f * 69 / 70, 1e-5);
    EXPECT_NEAR(H(62, 0), 0.5f * 69 / 70, 1e-5);
    EXPECT_NEAR(H(0, 0), 0.25f * 69 / 70, 1e-5);
}

TEST_F(LiquidSurfaceTest, StepsWithinOneMillisecondRepeatTheirDecisions) {
    uint32_t ms = FindStepSeed(true);
    StepAt(ms);
    // The generator was reseeded from the clock: what follows is the same sequence
    // as straight after seeding with that millisecond and its three draws.
    int next = RandomNext();
    RandomSeed(ms);
    RandomNext();
    RandomNext();
    RandomNext();
    EXPECT_EQ(next, RandomNext());
}

TEST(ParticlePoolTest, FullPoolDropsAndRemovalMovesTheLastRecord) {
    CParticlePool<int, 3> pool;
    pool.RemoveAt(0);  // empty: nothing happens
    EXPECT_EQ(pool.GetCount(), 0);
    for (int v : {10, 20, 30, 40}) pool.Add(v);
    ASSERT_EQ(pool.GetCount(), 3);
    EXPECT_EQ(pool.GetAt(2), 30);  // 40 was dropped
    pool.RemoveAt(0);
    ASSERT_EQ(pool.GetCount(), 2);
    EXPECT_EQ(pool.GetAt(0), 30);
    EXPECT_EQ(pool.GetAt(1), 20);
    pool.RemoveAt(1);  // the last one: just shrinks
    ASSERT_EQ(pool.GetCount(), 1);
    EXPECT_EQ(pool.GetAt(0), 30);
}

// The flame particle's k is the 15th draw of a spawn: 6 for the puff, 6 for the
// sparkle, 2 for the bubble come first.
uint32_t SeedWithFlameK(int k) {
    for (uint32_t seed = 1;; ++seed) {
        RandomSeed(seed);
        for (int i = 0; i < 14; ++i) RandomNext();
        if (RandomNext() % 100 == k) return seed;
    }
}

// An effect set on its own, with the frame values, shortcuts and options a drawer would give it.
class EffectsSpawnTest : public ::testing::Test {
protected:
    SFrameState frame;
    SRenderShortcuts shortcuts;
    SDrawerOptions options;
    CGLEffects effects{frame, shortcuts, options};
};

TEST_F(EffectsSpawnTest, FlameOrSmokeSplitsAtSeventy) {
    struct SCase {
        int k;
        float halfSize, life, startAlpha, zOffset;
    };
    const SCase cases[] = {{0, 0.3f, 2.0f, 1.0f, 0.0f},
                           {70, 0.3f, 2.0f, 1.0f, 0.0f},
                           {71, 0.6f, 4.0f, 0.5f, 0.2f},
                           {99, 0.6f, 4.0f, 0.5f, 0.2f}};
    for (const SCase& c : cases) {
        effects.ClearPools();
        RandomSeed(SeedWithFlameK(c.k));
        effects.Spawn();
        ASSERT_EQ(effects.Flames.GetCount(), 1);
        const SFlameParticle& p = effects.Flames.GetAt(0);
        EXPECT_EQ(p.halfSize, c.halfSize) << "k=" << c.k;
        EXPECT_EQ(p.life, c.life) << "k=" << c.k;
        EXPECT_EQ(p.startColour[3], c.startAlpha) << "k=" << c.k;
        EXPECT_NEAR(p.position.z, FlamePoint.z + c.zOffset, 1e-6) << "k=" << c.k;
        EXPECT_NEAR(p.position.x, FlamePoint.x, 0.1 + 1e-6);
        // Both branches take three more draws: the spawn used 18 in all.
        uint32_t seed = SeedWithFlameK(c.k);
        RandomSeed(seed);
        for (int i = 0; i < 18; ++i) RandomNext();
        int expected = RandomNext();
        RandomSeed(seed);
        effects.Spawn();
        EXPECT_EQ(RandomNext(), expected) << "k=" << c.k;
    }
}

// Every field of the four records against the draws in their written order: the
// puff's x, y, rise and end colour, the sparkle's angle, rise, height and start
// colour, the bubble's x and y, then the flame's branch, rise, x and y. Swapping any
// two draws moves a field.
TEST_F(EffectsSpawnTest, EachRecordTakesItsDrawsInOrder) {
    for (int k : {10, 85}) {
        const uint32_t seed = SeedWithFlameK(k);
        RandomSeed(seed);
        int d[18];
        for (int& v : d) v = RandomNext();
        auto centred = [&](int i, double unit) { return float((d[i] % 100 - 50) * unit); };
        auto percent = [&](int i) { return float(d[i] % 100 * 0.01); };

        effects.ClearPools();
        RandomSeed(seed);
        effects.Spawn();
        ASSERT_EQ(effects.VapourPuffs.GetCount(), 1);
        const SVapourPuff& puff = effects.VapourPuffs.GetAt(0);
        EXPECT_EQ(puff.position.x, centred(0, 0.04));
        EXPECT_EQ(puff.position.y, centred(1, 0.04));
        EXPECT_EQ(puff.riseSpeed, float((d[2] % 100 - 50) * 0.01 + 1.0));
        EXPECT_EQ(puff.endColour.x, percent(3));
        EXPECT_EQ(puff.endColour.y, percent(4));
        EXPECT_EQ(puff.endColour.z, percent(5));

        const SSparkle& sparkle = effects.Sparkles.GetAt(0);
        float angle = float(d[6] % 1000 * 0.001 * 2 * 3.1419);
        float c = std::cos(angle), sn = std::sin(angle);
        SVector3 velocity = {c, sn, float(d[7] % 100 * 0.005 + 0.5)};
        Normalize(velocity);
        EXPECT_EQ(sparkle.velocity.x, velocity.x);
        EXPECT_EQ(sparkle.velocity.y, velocity.y);
        EXPECT_EQ(sparkle.velocity.z, velocity.z);
        EXPECT_EQ(sparkle.position.x, 2 * c);
        EXPECT_EQ(sparkle.position.y, 2 * sn);
        EXPECT_EQ(sparkle.position.z, float(d[8] % 1000 * 0.001 + 0.2));
        EXPECT_EQ(sparkle.startColour.x, percent(9));
        EXPECT_EQ(sparkle.startColour.y, percent(10));
        EXPECT_EQ(sparkle.startColour.z, percent(11));

        const SBubble& bubble = effects.Bubbles.GetAt(0);
        EXPECT_EQ(bubble.position.x, centred(12, 0.041));
        EXPECT_EQ(bubble.position.y, centred(13, 0.041));

        const SFlameParticle& flame = effects.Flames.GetAt(0);
        ASSERT_EQ(d[14] % 100, k);
        const double riseUnit = k > 70 ? 0.01 : 0.005;
        EXPECT_EQ(flame.riseSpeed, float((d[15] % 100 - 50) * riseUnit + 1.0)) << "k=" << k;
        EXPECT_EQ(flame.position.x, float(FlamePoint.x + (d[16] % 100 - 50) * 0.002)) << "k=" << k;
        EXPECT_EQ(flame.position.y, float(FlamePoint.y + (d[17] % 100 - 50) * 0.002)) << "k=" << k;
    }
}

TEST_F(EffectsSpawnTest, RecordsStartWhereTheEffectsLive) {
    effects.ClearPools();
    RandomSeed(7);
    for (int i = 0; i < 100; ++i) effects.Spawn();
    for (int i = 0; i < effects.Sparkles.GetCount(); ++i) {
        const SSparkle& s = effects.Sparkles.GetAt(i);
        EXPECT_NEAR(s.position.x * s.position.x + s.position.y * s.position.y, 4.0f, 1e-3);
        EXPECT_GE(s.position.z, 0.2f);
        EXPECT_LE(s.position.z, 1.2f);
        float v = s.velocity.x * s.velocity.x + s.velocity.y * s.velocity.y + s.velocity.z * s.velocity.z;
        EXPECT_NEAR(v, 1.0f, 1e-5);
    }
    for (int i = 0; i < effects.Bubbles.GetCount(); ++i) {
        EXPECT_EQ(effects.Bubbles.GetAt(i).position.z, -2.3f);
        EXPECT_LE(effects.Bubbles.GetAt(i).position.x, 49 * 0.041f + 1e-6);
        EXPECT_GE(effects.Bubbles.GetAt(i).position.x, -50 * 0.041f - 1e-6);
    }
    for (int i = 0; i < effects.VapourPuffs.GetCount(); ++i) {
        const SVapourPuff& p = effects.VapourPuffs.GetAt(i);
        EXPECT_EQ(p.position.z, 0.0f);
        EXPECT_GE(p.riseSpeed, 0.5f);
        EXPECT_LT(p.riseSpeed, 1.5f);
        EXPECT_EQ(p.life, 8.0f);
    }
    // 100 spawns overflow the 256/128 pools nowhere yet.
    EXPECT_EQ(effects.VapourPuffs.GetCount(), 100);
    EXPECT_EQ(effects.Sparkles.GetCount(), 100);
}

TEST_F(EffectsSpawnTest, FullVapourPoolStillTakesTheOtherThree) {
    effects.ClearPools();
    RandomSeed(3);
    for (int i = 0; i < 256; ++i) effects.VapourPuffs.Add(SVapourPuff{});
    effects.Spawn();
    EXPECT_EQ(effects.VapourPuffs.GetCount(), 256);
    EXPECT_EQ(effects.Sparkles.GetCount(), 1);
    EXPECT_EQ(effects.Bubbles.GetCount(), 1);
    EXPECT_EQ(effects.Flames.GetCount(), 1);
}

TEST(FontCellTest, CornerCodesMapToCornerCells) {
    struct SCase {
        unsigned char code;
        float s0, t0, s1, t1;
    };
    const SCase cases[] = {
        {0, 0.0f, 1.0f, 0.0625f, 0.9375f},        // top-left
        {15, 0.9375f, 1.0f, 1.0f, 0.9375f},       // top-right
        {'A', 0.0625f, 0.75f, 0.125f, 0.6875f},   // 65: row 4, column 1
        {255, 0.9375f, 0.0625f, 1.0f, 0.0f},      // bottom-right
    };
    for (const SCase& c : cases) {
        SFontCell cell = FontCell(c.code);
        EXPECT_FLOAT_EQ(cell.s0, c.s0) << int(c.code);
        EXPECT_FLOAT_EQ(cell.t0, c.t0) << int(c.code);
        EXPECT_FLOAT_EQ(cell.s1, c.s1) << int(c.code);
        EXPECT_NEAR(cell.t1, c.t1, 1e-7) << int(c.code);
    }
}

}  // namespace
