// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pacing/live_pace.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace morvane {
namespace {

// Checks how a running loop's speed limit answers the slower and faster keys, and how the window
// title words it. Each case builds a LivePace from an optional starting speed and replays its
// steps: a key calls Slower or Faster, Apply follows with the measured rate, and limit() is then
// compared. One LivePace lasts for a whole case, so a step starts from what the earlier ones left.
constexpr std::uint64_t kFull = LivePace::kFullSpeed;

TEST(LivePaceTest, KeysHalveAndDoubleThePace) {
  struct Step {
    char key;                        // '-' slower, '+' faster, ' ' no key
    std::optional<double> measured;  // the loop's rate as the program's thread knows it
    std::uint64_t limit;             // the pace afterwards
    bool waited = false;             // the loop waited for its pace meanwhile
  };
  const struct {
    const char* what;
    std::optional<std::uint64_t> speed;
    std::vector<Step> steps;
  } cases[] = {
      {"from full speed the first halving starts at the measured rate",
       std::nullopt,
       {{' ', 40e6, kFull}, {'-', 40e6, 20'000'000}, {'-', 20e6, 10'000'000}}},
      {"doubling past the rate measured at full speed returns to full speed",
       std::nullopt,
       {{'-', 40e6, 20'000'000},
        {'-', 20e6, 10'000'000},
        {'+', 10e6, 20'000'000},
        {'+', 20e6, kFull},
        {'+', 40e6, kFull}}},
      {"a halving before any rate is known waits for one",
       std::nullopt,
       {{'-', std::nullopt, kFull}, {' ', std::nullopt, kFull}, {' ', 1000.0, 500}}},
      {"--speed halves down to one pass a second and no lower",
       3000,
       {{'-', 3000.0, 1500}, {'-', 1500.0, 750}, {' ', 750.0, 750}}},
      {"one pass a second stays", 1, {{'-', 1.0, 1}, {'+', 1.0, 2}}},
      {"--speed doubles while the machine keeps up",
       3000,
       {{'+', 3000.0, 6000}, {'+', 5990.0, 12000}}},
      {"a loop that cannot keep up with its pace goes to full speed when doubled",
       1'000'000'000,
       {{'+', 50e6, kFull}}},
      {"a loop that waited for its pace keeps up, though a loaded machine made it late",
       1500,
       {{'+', 1200.0, 3000, true}, {'+', 1200.0, kFull}}},
      {"doublings faster than the pace is measured go to full speed once it is measured behind",
       3000,
       {{'+', std::nullopt, 6000},
        {'+', std::nullopt, 12000},
        {'+', std::nullopt, 24000},
        {' ', std::nullopt, 24000},
        {' ', 20000.0, kFull}}},
      {"a doubling measured as kept stays, though the loop is late later",
       3000,
       {{'+', std::nullopt, 6000}, {' ', 6000.0, 6000, true}, {' ', 1000.0, 6000}}},
      {"a halving after a doubling is not judged by it",
       3000,
       {{'+', std::nullopt, 6000}, {'-', std::nullopt, 3000}, {' ', 1000.0, 3000}}},
      {"a pace given that the machine cannot keep stays until doubled",
       1'000'000'000,
       {{' ', 50e6, 1'000'000'000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LivePace pace(c.speed);
    for (const Step& step : c.steps) {
      if (step.key == '-') pace.Slower();
      if (step.key == '+') pace.Faster();
      pace.Apply(step.measured, step.waited);
      EXPECT_EQ(pace.limit(), step.limit) << "after '" << step.key << "'";
    }
  }
}

TEST(LivePaceTest, TheTitleShowsAPaceOnlyWhileItIsLimited) {
  EXPECT_EQ(TitleForPace(kFull), "MORVANE");
  EXPECT_EQ(TitleForPace(3000), "MORVANE - 3,000 passes/s");
  EXPECT_EQ(TitleForPace(1), "MORVANE - 1 passes/s");
  EXPECT_EQ(TitleForPace(999), "MORVANE - 999 passes/s");
  EXPECT_EQ(TitleForPace(12'345'678), "MORVANE - 12,345,678 passes/s");
}

}  // namespace
}  // namespace morvane
