// SPDX-License-Identifier: GPL-2.0-or-later
#include "runtime/random_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "support/test_rig.h"

namespace morvane {
namespace {

using testing::TestRig;

// The seed becomes the state as the raw bits of a single: 43,200.0f is 0x4728C000. Each draw then
// advances the state first and makes its fraction from the new one.
TEST(RandomGeneratorTest, NoonSeedGivesTheKnownSequence) {
  TestRig rig;
  RandomGenerator& random = *rig.random;
  random.SeedRandom(43'200.0L);
  EXPECT_EQ(random.state(), 0x4728C000u);
  struct Draw {
    std::uint32_t state;
    double fraction;
    int color, step;
  } draws[] = {
      {0x66CBC001, 0.4015464783, 6, 2}, {0x19034406, 0.0977060809, 1, 1},
      {0x7C536C1F, 0.4856479238, 7, 2}, {0xCA59189C, 0.7904219991, 12, 4},
      {0x894DEB0D, 0.5363451866, 8, 3}, {0x9C204B42, 0.6098677670, 9, 3},
  };
  for (const auto& d : draws) {
    const double r = random.RandomUnit(100);
    EXPECT_EQ(random.state(), d.state);
    EXPECT_NEAR(r, d.fraction, 5e-11);
    // State 0x66CBC001 starts with hex digit 6, giving colour 6; its top two bits are 01, giving
    // step 1 + 1 = 2.
    EXPECT_EQ(FloorValue(16 * r), d.color);
    EXPECT_EQ(1 + FloorValue(4 * r), d.step);
    // The draws are the top bits of the state, exactly.
    EXPECT_EQ(FloorValue(16 * r), d.state >> 28);
    EXPECT_EQ(FloorValue(4 * r), d.state >> 30);
  }
}

TEST(RandomGeneratorTest, UnseededStartAndMidnightSeed) {
  TestRig rig;
  RandomGenerator& random = *rig.random;
  EXPECT_EQ(random.state(), 0xFFFFFFFFu);
  EXPECT_NEAR(random.RandomUnit(2), 0.9686200609, 5e-11);
  EXPECT_NEAR(random.RandomUnit(2), 0.2017114116, 5e-11);
  EXPECT_NEAR(random.RandomUnit(2), 0.5195159693, 5e-11);

  random.SeedRandom(0.0L);
  EXPECT_EQ(random.state(), 0u);
  // The new state is 1, yet the draw is exactly 0: the fraction leaves out the lowest bit and
  // counts the upper 31 in units of 2^-31.
  EXPECT_EQ(random.RandomUnit(100), 0.0);
  EXPECT_EQ(random.state(), 1u);
  EXPECT_NEAR(random.RandomUnit(100), 0.0313799395, 5e-11);
  EXPECT_EQ(random.state(), 0x08088406u);
}

// Selector 0 returns the last draw again and leaves the state alone. A negative one takes its own
// single bits as the seed and advances once, so -1 goes from 0xBF800000 to 0xBD800001 on each
// call, whatever the state was.
TEST(RandomGeneratorTest, SelectorZeroRepeatsAndNegativeReseeds) {
  TestRig rig;
  RandomGenerator& random = *rig.random;
  random.SeedRandom(43'200.0L);
  const double first = random.RandomUnit(100);
  EXPECT_EQ(random.RandomUnit(0), first);
  EXPECT_EQ(random.state(), 0x66CBC001u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(random.RandomUnit(-1), 0.740234375);
    EXPECT_EQ(random.state(), 0xBD800001u);
  }
  random.SeedRandom(43'200.0L);
  const double a = random.RandomUnit(2);
  random.SeedRandom(43'200.0L);
  EXPECT_EQ(random.RandomUnit(12345), a) << "the size of a positive selector has no effect";
}

TEST(RandomGeneratorTest, SeedsAreRoundedToSinglePrecision) {
  TestRig rig;
  RandomGenerator& random = *rig.random;
  // Noon's timer value, 43,199.99892723..., rounds to 43,200.
  random.SeedRandom(43'199.99892723L);
  EXPECT_EQ(random.state(), 0x4728C000u);
  // Negative zero keeps its sign bit, so it seeds a different sequence from the plain zero of
  // midnight.
  random.SeedRandom(-0.0L);
  EXPECT_EQ(random.state(), 0x80000000u);
}

TEST(RandomGeneratorTest, ASeedBeyondSinglePrecisionIsAnOverflow) {
  TestRig rig;
  EXPECT_EQ(rig.ExitStatusOf([&] { rig.random->SeedRandom(1e39L); }), 1);
  EXPECT_EQ(rig.process.errors, "Error 6\n");
  TestRig edge;
  // This value lies slightly above the largest single but rounds down to it, so the overflow test
  // has to look at the rounded result.
  edge.random->SeedRandom(3.4028235e38L);  // rounds to the largest single: no error
  EXPECT_EQ(edge.random->state(), 0x7F7FFFFFu);
}

// The doodling loop's forms of the advance against the plain one, over the states of a long
// sequence and the edges of the state's range.
TEST(RandomGeneratorTest, TwoStepsInOneAndTheStepBackMatchSingleSteps) {
  std::vector<std::uint32_t> states = {0,          1,          0x7FFFFFFF, 0x80000000,
                                       0xFFFFFFFE, 0xFFFFFFFF, 0x4728C000};
  for (std::uint32_t s = 0x4728C000, i = 0; i < 1'000'000; ++i) {
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
    s = s * 134'775'813u + 1u;
    states.push_back(s);
  }
  // Each single-bit state in turn; the loop ends when the bit is shifted out and leaves 0.
  for (std::uint32_t s = 1; s != 0; s <<= 1) states.push_back(s);
  for (const std::uint32_t s : states) {
    const std::uint32_t once = s * 134'775'813u + 1u;
    ASSERT_EQ(RandomGenerator::Next(s), once) << s;
    ASSERT_EQ(RandomGenerator::NextButOne(s), once * 134'775'813u + 1u) << s;
    // The multiplier is odd and so has an inverse modulo 2^32, which makes each step exactly
    // reversible.
    ASSERT_EQ(RandomGenerator::Previous(once), s) << s;
  }
}

TEST(RandomGeneratorTest, ContinuingFromAnAdvancedCopyDrawsAsTheGeneratorWould) {
  TestRig plain_rig, copy_rig;
  RandomGenerator& plain = *plain_rig.random;
  RandomGenerator& copy = *copy_rig.random;
  plain.SeedRandom(43'200.0L);
  const double first = plain.RandomUnit(2);
  const double second = plain.RandomUnit(2);
  copy.ContinueFrom(RandomGenerator::NextButOne(0x4728C000));
  EXPECT_EQ(copy.state(), plain.state());
  // Selector 0 does not advance, so this shows that ContinueFrom also renews the remembered draw.
  // The check that the first two draws differ keeps a stale value from passing.
  EXPECT_EQ(copy.RandomUnit(0), second) << "the last draw goes on with the state";
  EXPECT_NE(first, second);
  EXPECT_EQ(copy.RandomUnit(100), plain.RandomUnit(100));
}

// Rounding is towards minus infinity, so -0.5 gives -1 where truncation would give 0. 1e300 fits
// no built-in integer type, so a detour through one would fail here.
TEST(FloorValueTest, RoundsDown) {
  struct Case {
    double value, expected;
  } cases[] = {
      {15.9999999925494194, 15},
      {3.0, 3},
      {0.0, 0},
      {-0.5, -1},
      {2.0, 2},
      {-3.0, -3},
      {-2.25, -3},
      {1e300, 1e300},
      {4503599627370495.5, 4503599627370495},
  };
  for (const auto& c : cases) EXPECT_EQ(FloorValue(c.value), c.expected) << c.value;
  // Equality treats -0.0 and 0.0 as the same, so the sign needs its own check.
  EXPECT_TRUE(std::signbit(FloorValue(-0.0)));
  EXPECT_EQ(FloorValue(-0.5L), -1.0L);
  // The largest draw stays below 16 and 4 at full precision.
  const double largest = (0x1p31 - 1) * 0x1p-31;
  // In single precision 1 - 2^-31 would round to 1, and the colour would come out as 16, past the
  // last one.
  EXPECT_EQ(FloorValue(16 * largest), 15);
  EXPECT_EQ(FloorValue(4 * largest), 3);
}

}  // namespace
}  // namespace morvane
