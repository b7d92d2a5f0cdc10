// Holders, vectors and the generator: the small shared pieces every layer builds on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <type_traits>

#include "base/holders.h"
#include "base/random.h"
#include "base/vector3.h"

namespace {

// Checks reference counting in the holders, the vector arithmetic and the random generator. The
// holder tests watch a tracked object through two global counters, which the fixture zeroes before
// a test and checks for leaks afterwards. The generator keeps its state between calls, so its
// tests seed it before they draw and seed it again to replay a sequence.
int liveObjects = 0;
int destroyed = 0;

struct CTracked {
    CTracked() { ++liveObjects; }
    virtual ~CTracked() {
        --liveObjects;
        ++destroyed;
    }
    int value = 5;
};

// Reads the count through the owner, so the holder must have an object, as it does at each call
// here.
int32_t CountOf(const CSmartPtr<CTracked>& p) {
    return static_cast<CUnknownImpl*>(p.GetOwner())->refCount;
}

class Holders : public ::testing::Test {
protected:
    void SetUp() override { liveObjects = destroyed = 0; }
    // Runs after the test body's holders are gone, so a positive count is a leaked object and a
    // negative one a double destruction.
    void TearDown() override { EXPECT_EQ(liveObjects, 0); }
};

TEST_F(Holders, NewWrapperTakenByHolderCountsOneAndTheObjectFollowsTheCount) {
    CSmartPtrWrap<CTracked>* wrap = new CSmartPtrWrap<CTracked>;
    EXPECT_EQ(wrap->refCount, 0);
    CSmartPtr<CTracked> p(wrap);
    EXPECT_EQ(CountOf(p), 1);
    EXPECT_EQ(p->value, 5);
    // The T part comes after the count, as a plain derived object.
    EXPECT_EQ(static_cast<CTracked*>(wrap), p.Get());
    EXPECT_GT(reinterpret_cast<char*>(p.Get()), reinterpret_cast<char*>(&wrap->refCount));
}

TEST_F(Holders, SelfAndSameObjectAssignmentLeaveTheCount) {
    CSmartPtr<CTracked> a(new CSmartPtrWrap<CTracked>);
    CSmartPtr<CTracked> b;
    b = a;
    EXPECT_EQ(CountOf(a), 2);
    a = a;
    EXPECT_EQ(CountOf(a), 2);
    // b already holds this object, so the reference gained and the one dropped must cancel out and
    // leave 2.
    b = a;
    EXPECT_EQ(CountOf(a), 2);
    EXPECT_EQ(destroyed, 0);
}

TEST_F(Holders, HandOverPatternLeavesTheCallerAloneAndDropsItsOldObject) {
    CSmartPtr<CTracked> caller(new CSmartPtrWrap<CTracked>);
    CTracked* old = caller.Get();
    {
        CSmartPtr<CTracked> local(new CSmartPtrWrap<CTracked>);
        caller = local;
        EXPECT_EQ(destroyed, 1);  // the previous object lost its only reference
        EXPECT_EQ(CountOf(caller), 2);
    }
    // The inner holder ended with its block and took the count from 2 to 1, so the object lives on
    // through the caller alone.
    EXPECT_EQ(CountOf(caller), 1);
    EXPECT_NE(caller.Get(), old);
    EXPECT_EQ(liveObjects, 1);
}

TEST_F(Holders, ResetDestroysAtOnceAndIsHarmlessWhenEmpty) {
    CSmartPtr<CTracked> empty;
    empty.Reset();
    EXPECT_TRUE(empty.IsEmpty());
    CSmartPtr<CTracked> only(new CSmartPtrWrap<CTracked>);
    only.Reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(only.IsEmpty());
    EXPECT_EQ(only.Get(), nullptr);
    only.Reset();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(Holders, AssigningAnEmptyHolderReleases) {
    CSmartPtr<CTracked> a(new CSmartPtrWrap<CTracked>);
    CSmartPtr<CTracked> none;
    a = none;
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(a.IsEmpty());
}

TEST_F(Holders, DeletingThroughTheObjectPointerFreesTheWholeWrapper) {
    // ASan reports a mismatched or partial free if the virtual destructor does not reach the wrapper.
    CSmartPtrWrap<CTracked>* wrap = new CSmartPtrWrap<CTracked>;
    // No holder ever takes this wrapper, so its count plays no part and the delete is done by
    // hand.
    CTracked* object = wrap;
    delete object;
    EXPECT_EQ(destroyed, 1);
}

TEST(Vectors, OperationsAndAliasing) {
    SVector3 a{1, 2, 3}, b{4, -5, 6}, out{};
    Add(a, b, out);
    EXPECT_EQ(out.x, 5);
    EXPECT_EQ(out.y, -3);
    EXPECT_EQ(out.z, 9);
    Subtract(a, b, out);
    EXPECT_EQ(out.x, -3);
    EXPECT_EQ(out.y, 7);
    EXPECT_EQ(out.z, -3);
    // Add, Subtract and Scale may write over an input.
    SVector3 p{1, 1, 1};
    Add(p, b, p);
    EXPECT_EQ(p.y, -4);
    // Halves {5, -4, 7} to {2.5, -2, 3.5}, values a float holds exactly, so plain equality is
    // enough.
    Scale(p, 0.5f, p);
    EXPECT_EQ(p.x, 2.5f);
    EXPECT_EQ(p.y, -2);
    EXPECT_EQ(p.z, 3.5f);
    static_assert(sizeof(SVector3) == 3 * sizeof(float), "three packed floats");
    static_assert(std::is_trivially_copyable<SVector3>::value, "handed to OpenGL as raw floats");
}

TEST(Vectors, CrossIsRightHanded) {
    struct SCase {
        SVector3 a, b, expected;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{2, 3, 4}, {5, 6, 7}, {-3, 6, -3}},
        {{1, 2, 3}, {2, 4, 6}, {0, 0, 0}},
    };
    for (const SCase& c : cases) {
        // Starts at 9, a value no case expects, so a component Cross fails to write shows up even
        // where the answer is 0.
        SVector3 out{9, 9, 9};
        Cross(c.a, c.b, out);
        EXPECT_EQ(out.x, c.expected.x);
        EXPECT_EQ(out.y, c.expected.y);
        EXPECT_EQ(out.z, c.expected.z);
    }
}

TEST(Vectors, NormalizeReturnsTheFormerLength) {
    SVector3 v{3, 0, 4};
    EXPECT_EQ(Normalize(v), 5.0f);
    // 0.6 and 0.8 have no exact float form, so these two allow a few units of rounding; the
    // length, the root of 25, is exact.
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);

    SVector3 zero{0, 0, 0};
    // A zero length must skip the division, or 0/0 would turn the components into NaN.
    EXPECT_EQ(Normalize(zero), 0.0f);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    EXPECT_FALSE(std::isnan(zero.x));

    SVector3 tiny{1e-30f, 0, 0};  // the square underflows to 0: left as it is
    EXPECT_EQ(Normalize(tiny), 0.0f);
    EXPECT_EQ(tiny.x, 1e-30f);
}

TEST(Generator, KnownSeedsGiveTheReferenceSequence) {
    RandomSeed(1);
    const int fromOne[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int expected : fromOne) EXPECT_EQ(RandomNext(), expected);
    RandomSeed(0);
    const int fromZero[] = {38, 7719, 21238, 2437, 8855};
    for (int expected : fromZero) EXPECT_EQ(RandomNext(), expected);
    // The seed's upper half matters: it is not cut to 16 bits.
    RandomSeed(0x00010001u);
    int high = RandomNext();
    RandomSeed(1);
    EXPECT_NE(high, RandomNext());
}

TEST(Generator, StaysInRangeAndReachesBothEnds) {
    RandomSeed(12345);
    bool sawZero = false, sawMax = false;
    // Stops as soon as both ends have appeared, and gives up after 1048576 draws. The fixed seed
    // makes the outcome the same on every run.
    for (int i = 0; i < 1 << 20 && !(sawZero && sawMax); ++i) {
        int r = RandomNext();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RANDOM_MAX);
        sawZero |= r == 0;
        sawMax |= r == RANDOM_MAX;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawMax);
}

TEST(Generator, RandomRangeUsesExactlyOneDrawAndHitsBothEnds) {
    RandomSeed(777);
    int r1 = RandomNext();
    int r2 = RandomNext();
    RandomSeed(777);
    // After reseeding, this call should use up r1, so the next draw must be r2; a second hidden
    // draw would shift the sequence. The expected value is worked out in double and rounded to
    // float once, with 0.25 as the width of the range.
    float f = RandomRange(0.75f, 1.0f);
    EXPECT_EQ(f, static_cast<float>(0.75 + (r1 / 32767.0) * 0.25));
    EXPECT_EQ(RandomNext(), r2);
    for (int i = 0; i < 10000; ++i) {
        float v = RandomRange(0.75f, 1.0f);
        ASSERT_GE(v, 0.75f);
        ASSERT_LE(v, 1.0f);
    }
    // Find seeds that give 0 and 32767 as the first draw; those map to the ends exactly.
    uint32_t seedForZero = 0, seedForMax = 0;
    bool haveZero = false, haveMax = false;
    for (uint32_t s = 0; s < 5000000 && !(haveZero && haveMax); ++s) {
        RandomSeed(s);
        int r = RandomNext();
        if (r == 0 && !haveZero) seedForZero = s, haveZero = true;
        if (r == RANDOM_MAX && !haveMax) seedForMax = s, haveMax = true;
    }
    // Without both seeds the checks below would run on the initial 0 and prove nothing, so the
    // test stops here.
    ASSERT_TRUE(haveZero && haveMax);
    RandomSeed(seedForZero);
    EXPECT_EQ(RandomRange(-3.5f, 1e7f), -3.5f);
    RandomSeed(seedForMax);
    // The width, 10000003.5, does not fit a float exactly, which makes hitting the upper end
    // without any rounding error a strict check.
    EXPECT_EQ(RandomRange(-3.5f, 1e7f), 1e7f);
}

}  // namespace
