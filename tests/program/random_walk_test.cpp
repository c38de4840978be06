// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/random_walk.h"

#include <gtest/gtest.h>

#include <bit>

#include "support/test_rig.h"

namespace morvane {
namespace {

using testing::TestRig;

// Seeds the generator so that the next two draws give these step values (1 to 4).
void SeedForSteps(RandomGenerator& random, int step_x, int step_y) {
  // Tries the whole numbers from 0 up and replays the generator by hand for each, taking the
  // float's bit pattern as its state. Seed 0 gives the states 1 and 134,775,814, whose top two
  // bits are both 0, so it serves steps 1 and 1. Both steps must lie in 1 to 4, since the search
  // ends only at a match.
  for (float seed = 0;; seed += 1) {
    std::uint32_t s = std::bit_cast<std::uint32_t>(seed);
    // The first state is kept in s as well, because the second draw continues from it.
    const std::uint32_t first = s = s * 134'775'813u + 1u;
    const std::uint32_t second = s * 134'775'813u + 1u;
    if (static_cast<int>(first >> 30) + 1 == step_x &&
        static_cast<int>(second >> 30) + 1 == step_y) {
      random.SeedRandom(seed);
      return;
    }
  }
}

// Pins the order of the draws: x takes the first and y the second.
TEST(WalkStepTest, FirstPassFromNoonSeed) {
  TestRig rig;
  rig.random->SeedRandom(43'200.0L);
  WalkerState state;
  state.x = 320;
  state.y = 240;
  state.steps_left = 10000;
  WalkStep(state, *rig.random);
  // Draws 2 and 1: one pixel left, one pixel down.
  EXPECT_EQ(state.step_x, 2);
  EXPECT_EQ(state.step_y, 1);
  EXPECT_EQ(state.x, 319);
  EXPECT_EQ(state.y, 241);
  EXPECT_EQ(state.pixel_count, 1);
  EXPECT_EQ(state.steps_left, 9999);
  EXPECT_EQ(state.bounced, 0);
}

// Step 1 adds one, 2 takes one away, 3 and 4 stand still. A move to 20, to x 619 or to y 429 ends
// two pixels back: 618 + 1 = 619 becomes 617.
TEST(WalkStepTest, MovesAndBouncesOffTheWalls) {
  struct Case {
    float x, y;
    int step_x, step_y;
    float end_x, end_y;
    float bounced;
  } cases[] = {
      {320, 240, 1, 2, 321, 239, 0}, {320, 240, 3, 4, 320, 240, 0}, {618, 240, 1, 3, 617, 240, 1},
      {21, 240, 2, 3, 22, 240, 1},   {320, 428, 3, 1, 320, 427, 1}, {320, 21, 4, 2, 320, 22, 1},
      {618, 428, 1, 1, 617, 427, 1}, {21, 21, 2, 2, 22, 22, 1},     {617, 240, 1, 3, 618, 240, 0},
      {22, 22, 2, 2, 21, 21, 0},
  };
  for (const auto& c : cases) {
    TestRig rig;
    SeedForSteps(*rig.random, c.step_x, c.step_y);
    WalkerState state;
    state.x = c.x;
    state.y = c.y;
    WalkStep(state, *rig.random);
    EXPECT_EQ(state.x, c.end_x) << c.x << "," << c.y << " steps " << c.step_x << c.step_y;
    EXPECT_EQ(state.y, c.end_y) << c.x << "," << c.y << " steps " << c.step_x << c.step_y;
    EXPECT_EQ(state.bounced, c.bounced) << c.x << "," << c.y;
  }
}

TEST(WalkStepTest, ABounceIsNeverClearedByTheWalk) {
  TestRig rig;
  SeedForSteps(*rig.random, 3, 3);
  WalkerState state;
  state.x = 300;
  state.y = 300;
  // Set beforehand, with steps that move nothing, so a 1 afterwards can only be the old one.
  state.bounced = 1;
  WalkStep(state, *rig.random);
  EXPECT_EQ(state.bounced, 1);
}

// A float cannot hold 16,777,217, so adding 1 to 16,777,216 rounds back to the same value.
TEST(WalkStepTest, ThePixelCountStopsAtTwoToTheTwentyFour) {
  TestRig rig;
  rig.random->SeedRandom(1.0L);
  WalkerState state;
  state.x = 320;
  state.y = 240;
  state.pixel_count = 16'777'215;
  WalkStep(state, *rig.random);
  EXPECT_EQ(state.pixel_count, 16'777'216);
  WalkStep(state, *rig.random);
  EXPECT_EQ(state.pixel_count, 16'777'216);
}

TEST(WalkStepTest, StaysInsideTheWallsOverALongWalk) {
  TestRig rig;
  rig.random->SeedRandom(12'345.0L);
  WalkerState state;
  state.x = 320;
  state.y = 240;
  int bounces = 0;
  for (int pass = 0; pass < 2'000'000; ++pass) {
    const float x = state.x, y = state.y;
    // WalkStep leaves an earlier bounce standing, so without this reset each pass after the first
    // bounce would count as one.
    state.bounced = 0;
    WalkStep(state, *rig.random);
    ASSERT_GE(state.x, 21);
    ASSERT_LE(state.x, 618);
    ASSERT_GE(state.y, 21);
    ASSERT_LE(state.y, 428);
    if (state.bounced == 0) {
      ASSERT_LE(std::abs(state.x - x), 1);
      ASSERT_LE(std::abs(state.y - y), 1);
    }
    bounces += state.bounced == 1;
  }
  EXPECT_GT(bounces, 0) << "two million steps should reach a wall";
  // Bounced passes count too, and two million is still below the count's ceiling.
  EXPECT_EQ(state.pixel_count, 2'000'000);
}

}  // namespace
}  // namespace morvane
