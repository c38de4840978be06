// SPDX-License-Identifier: GPL-2.0-or-later
// The doodling loop's walk in registers against the plain single-precision WalkStep, pass
// for pass: every field of the record and the generator's state must come out the same.
#include "program/fast_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "program/random_walk.h"
#include "support/test_rig.h"

namespace morvane {
namespace {

using testing::TestRig;

::testing::AssertionResult SameWalk(const WalkerState& plain, RandomGenerator& plain_random,
                                    const WalkerState& fast, RandomGenerator& fast_random) {
  const auto differs = [&](const char* field, float a, float b) {
    return ::testing::AssertionFailure() << field << ": plain " << a << ", fast " << b;
  };
  if (plain.x != fast.x) return differs("x", plain.x, fast.x);
  if (plain.y != fast.y) return differs("y", plain.y, fast.y);
  if (plain.pixel_count != fast.pixel_count)
    return differs("pixel_count", plain.pixel_count, fast.pixel_count);
  if (plain.steps_left != fast.steps_left)
    return differs("steps_left", plain.steps_left, fast.steps_left);
  if (plain.step_x != fast.step_x) return differs("step_x", plain.step_x, fast.step_x);
  if (plain.step_y != fast.step_y) return differs("step_y", plain.step_y, fast.step_y);
  if (plain.bounced != fast.bounced) return differs("bounced", plain.bounced, fast.bounced);
  if (plain_random.state() != fast_random.state())
    return ::testing::AssertionFailure()
           << "generator state: plain " << plain_random.state() << ", fast " << fast_random.state();
  if (plain_random.RandomUnit(0) != fast_random.RandomUnit(0))
    return ::testing::AssertionFailure() << "last draw differs";
  return ::testing::AssertionSuccess();
}

// The walk step as the doodling loop takes it: the moves, then the four wall tests where
// the walker may stand on a wall (the quiet passes leave them to the rest of the pass
// only there).
void FastWalkStep(FastWalk& walk) {
  MoveWalker(walk);
  if (MayBeOnAWall(walk.x, walk.y)) BounceOffTheWalls(walk);
}

// A state from which the next two draws are these (0 to 3 each).
std::uint32_t StateForDraws(std::uint32_t draw_x, std::uint32_t draw_y) {
  for (std::uint32_t s = 0;; ++s)
    if (RandomGenerator::Next(s) >> 30 == draw_x && RandomGenerator::NextButOne(s) >> 30 == draw_y)
      return s;
}

TEST(FastWalkTest, OneStepFromEveryCornerAndWallWithEveryDraw) {
  TestRig rig;
  RandomGenerator plain_random(*rig.platform), fast_random(*rig.platform);
  struct Position {
    float x, y;
  } positions[] = {{21, 21},   {618, 21}, {21, 428},  {618, 428}, {618, 240}, {21, 240},
                   {320, 428}, {320, 21}, {320, 240}, {617, 240}, {22, 22}};
  const float budgets[] = {10000, 1};                  // a fresh budget, and its last pass
  const float counts[] = {0, 16'777'215, 16'777'216};  // the count's largest value and beyond
  int bounces = 0;
  for (const Position& at : positions)
    for (const float steps_left : budgets)
      for (const float count : counts)
        for (const float bounced : {0.0f, 1.0f})
          for (std::uint32_t draws = 0; draws < 16; ++draws) {
            WalkerState plain;
            plain.x = at.x;
            plain.y = at.y;
            plain.steps_left = steps_left;
            plain.pixel_count = count;
            plain.bounced = bounced;
            WalkerState fast = plain;
            const std::uint32_t s = StateForDraws(draws >> 2, draws & 3);
            plain_random.ContinueFrom(s);
            fast_random.ContinueFrom(s);

            WalkStep(plain, plain_random);
            FastWalk walk = TakeWalk(fast, fast_random);
            FastWalkStep(walk);
            GiveBackWalk(walk, fast, fast_random);
            ASSERT_TRUE(SameWalk(plain, plain_random, fast, fast_random))
                << "from " << at.x << "," << at.y << " draws " << (draws >> 2) << "," << (draws & 3)
                << " budget " << steps_left << " count " << count;
            bounces += bounced == 0 && plain.bounced == 1;
          }
  EXPECT_GT(bounces, 0) << "the table should reach the walls";
}

// Long walks with colour picks between the passes, as the loop makes them: the fast walk
// is given back before the pick and taken again after it, and also given back, as at a
// poll, after every pass. Picks stand in for PickNewColor: one draw, a fresh budget.
TEST(FastWalkTest, LongWalksWithPicksMatchPassForPass) {
  TestRig rig;
  RandomGenerator plain_random(*rig.platform), fast_random(*rig.platform);
  const auto pick = [](WalkerState& state, RandomGenerator& random) {
    state.color = static_cast<float>(FloorValue(16 * random.RandomUnit(100)));
    state.steps_left = 10000;
    state.bounced = 0;
  };
  struct Walk {
    float seed;
    float pixel_count;  // at the start; the walk then crosses the count's largest value
  } walks[] = {{43'200, 0}, {0, 16'000'000}, {86'399, 16'777'000}};
  for (const Walk& w : walks) {
    WalkerState plain;
    plain.x = 320;
    plain.y = 240;
    plain.pixel_count = w.pixel_count;
    plain_random.SeedRandom(w.seed);
    pick(plain, plain_random);
    WalkerState fast = plain;
    fast_random.SeedRandom(w.seed);
    fast_random.RandomUnit(100);
    FastWalk walk = TakeWalk(fast, fast_random);
    int picks = 0, bounces = 0;
    for (int pass = 1; pass <= 1'000'000; ++pass) {
      WalkStep(plain, plain_random);
      bounces += plain.bounced == 1;
      const bool due = plain.steps_left == 0 || plain.bounced == 1;
      if (due) pick(plain, plain_random);

      FastWalkStep(walk);
      const bool fast_due = walk.steps_left == 0 || walk.bounced;
      ASSERT_EQ(fast_due, due) << "pass " << pass;
      if (fast_due) {
        GiveBackWalk(walk, fast, fast_random);
        pick(fast, fast_random);
        walk = TakeWalk(fast, fast_random);
        ++picks;
      }
      GiveBackWalk(walk, fast, fast_random);
      ASSERT_TRUE(SameWalk(plain, plain_random, fast, fast_random))
          << "seed " << w.seed << " pass " << pass << (due ? " (a pick)" : "");
    }
    EXPECT_GT(bounces, 0);
    EXPECT_GT(picks, 100);
    EXPECT_EQ(plain.pixel_count, std::min(w.pixel_count + 1'000'000, 16'777'216.0f));
  }
}

// The pixel count after many passes at once, against one single-precision addition a pass,
// around the count's largest value and beyond it.
TEST(FastWalkTest, PassesAddedAtOnceCountAsOneAdditionEach) {
  const float counts[] = {0, 1, 9'999, 16'777'000, 16'777'215, 16'777'216, 33'554'432};
  const std::uint64_t passes_added[] = {0, 1, 2, 215, 216, 217, 10'000, 300'000};
  for (const float count : counts)
    for (const std::uint64_t passes : passes_added) {
      float one_by_one = count;
      for (std::uint64_t pass = 0; pass < passes; ++pass) one_by_one = one_by_one + 1;
      EXPECT_EQ(AddPasses(count, passes), one_by_one) << count << " + " << passes << " passes";
    }
}

}  // namespace
}  // namespace morvane
