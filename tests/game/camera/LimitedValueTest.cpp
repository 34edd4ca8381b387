/*
 * Pins down the clamping of LimitedFloat and LimitedInt, numbers that carry their own minimum and
 * maximum. Constructors and bound setters leave the current value alone; SetCurrent and the + and
 * - operators clamp it. The tests concentrate on the edges: bounds that cross, NaN, and integer
 * sums past 32 bits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/camera/LimitedFloat.h"
#include "game/camera/LimitedInt.h"

namespace {

TEST(LimitedFloatTest, StartValueAloneAcceptsAnyFiniteNumber) {
    LimitedFloat v(0.f);
    EXPECT_EQ(v.Min(), -3.4028235e38f);
    EXPECT_EQ(v.Max(), 3.4028235e38f);
    for (float x : {-3.4028235e38f, -1e30f, 0.f, 7.25f, 3.4028235e38f}) {
        v.SetCurrent(x);
        EXPECT_EQ(v.Current(), x);
    }
}

TEST(LimitedFloatTest, ConstructorStoresItsArgumentsUnclampedUntilTheNextSet) {
    LimitedFloat v(12.f, 1.f, 10.f);
    EXPECT_EQ(v.Current(), 12.f);
    LimitedFloat copy(v);
    EXPECT_EQ(copy.Current(), 12.f);
    // Adding zero changes nothing by itself, but the operator clamps its result, so 12 comes out
    // as 10.
    EXPECT_EQ((v + 0.f).Current(), 10.f);
    v.SetCurrent(v.Current());
    EXPECT_EQ(v.Current(), 10.f);
}

TEST(LimitedFloatTest, OperatorsClampTheCopyAndLeaveTheLeftOperand) {
    const LimitedFloat v(3.f, 1.f, 10.f);
    EXPECT_EQ((v + 20.f).Current(), 10.f);
    EXPECT_EQ((v - 20.f).Current(), 1.f);
    EXPECT_EQ((v + 2.5f).Current(), 5.5f);
    EXPECT_EQ((v + 2.5f).Max(), 10.f);
    EXPECT_EQ(v.Current(), 3.f);
}

TEST(LimitedFloatTest, BoundSettersAndTheLowerTestFirst) {
    LimitedFloat v(5.f, 2.f, 8.f);
    v.SetMax(1.f);  // below min: min becomes the maximum
    EXPECT_EQ(v.Max(), 2.f);
    v.SetMin(9.f);  // stored as it is; the rest untouched
    EXPECT_EQ(v.Min(), 9.f);
    EXPECT_EQ(v.Max(), 2.f);
    EXPECT_EQ(v.Current(), 5.f);

    struct Case {
        float value, expected;
    };
    // With min 10 above max 5 the order of the tests decides. 7 is below 10 and becomes 10; 12 is
    // not below 10 but is above 5 and becomes 5. 10 itself also becomes 5.
    LimitedFloat crossed(0.f, 10.f, 5.f);
    for (Case c : {Case{7.f, 10.f}, Case{12.f, 5.f}, Case{3.f, 10.f}, Case{10.f, 5.f}}) {
        crossed.SetCurrent(c.value);
        EXPECT_EQ(crossed.Current(), c.expected) << "set " << c.value;
    }
}

// Comparisons with NaN are false, so neither the lower nor the upper test replaces it. The same
// holds for the check in SetMax.
TEST(LimitedFloatTest, NaNPassesThroughTheClamp) {
    LimitedFloat v(3.f, 1.f, 10.f);
    v.SetCurrent(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(v.Current()));
    v.SetMax(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(v.Max()));
}

TEST(LimitedIntTest, SameShapeWithTheIntegerRange) {
    LimitedInt open(4);
    EXPECT_EQ(open.Min(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(open.Max(), std::numeric_limits<std::int32_t>::max());

    const LimitedInt v(3, 1, 10);
    EXPECT_EQ((v + 20).Current(), 10);
    EXPECT_EQ((v - 20).Current(), 1);
    EXPECT_EQ(v.Current(), 3);

    LimitedInt crossed(0, 10, 5);
    crossed.SetCurrent(7);
    EXPECT_EQ(crossed.Current(), 10);
    crossed.SetCurrent(12);
    EXPECT_EQ(crossed.Current(), 5);
    // -3 lies below the minimum of 10, so the maximum becomes 10.
    crossed.SetMax(-3);
    EXPECT_EQ(crossed.Max(), 10);
}

// The sum has to be formed in a wider type before clamping: 2147483646 + 5 does not fit in 32
// bits, and signed overflow is undefined in C++.
TEST(LimitedIntTest, SumsBeyondThirtyTwoBitsSaturateInsteadOfWrapping) {
    const LimitedInt top(std::numeric_limits<std::int32_t>::max() - 1);
    EXPECT_EQ((top + 5).Current(), std::numeric_limits<std::int32_t>::max());
    const LimitedInt bottom(std::numeric_limits<std::int32_t>::min() + 1);
    EXPECT_EQ((bottom - 5).Current(), std::numeric_limits<std::int32_t>::min());
}

}  // namespace
