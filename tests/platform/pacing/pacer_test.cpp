// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pacing/pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace morvane {
namespace {

using namespace std::chrono_literals;
using Clock = Pacer::Clock;

TEST(PacerTest, BatchesAreAHundredthOfASecond) {
  EXPECT_EQ(Pacer(1).batch_passes(), 1u);
  EXPECT_EQ(Pacer(99).batch_passes(), 1u);
  EXPECT_EQ(Pacer(250).batch_passes(), 2u);
  EXPECT_EQ(Pacer(1'000'000).batch_passes(), 10'000u);
  EXPECT_EQ(Pacer(1'000'000'000'000).batch_passes(), 10'000'000'000u);
}

// A loop whose batches take `work` each, waiting whenever the pacer says: the time its
// passes took.
Clock::duration RunPaced(std::uint64_t speed, std::uint64_t passes, Clock::duration work) {
  Pacer pacer(speed);
  const Clock::time_point start{};
  Clock::time_point now = start;
  pacer.BatchEnds(0, now);
  for (std::uint64_t done = 0; done < passes;) {
    done += pacer.batch_passes();
    now += work;
    now = std::max(now, pacer.BatchEnds(done, now));
  }
  return now - start;
}

TEST(PacerTest, NeverFasterThanTheSpeedAndNotMuchSlower) {
  const struct {
    std::uint64_t speed, passes;
    Clock::duration work, least, most;
  } cases[] = {
      {1000, 1000, 100us, 1s, 1s + 1ms},
      {1, 5, 0us, 5s, 5s},
      {300, 900, 1ms, 3s, 3s + 5ms},
      {2'000'000'000, 4'000'000'000, 1ms, 2s, 2s + 1ms},
      // Slower by itself than the limit: the pacer never waits.
      {1000, 1000, 20ms, 2s, 2s},
  };
  for (const auto& c : cases) {
    const Clock::duration took = RunPaced(c.speed, c.passes, c.work);
    EXPECT_GE(took, c.least) << c.speed;
    EXPECT_LE(took, c.most) << c.speed;
  }
}

TEST(PacerTest, ALoopThatFellBehindDoesNotRaceToCatchUp) {
  Pacer pacer(1000);  // batches of 10 passes, 10 ms each
  const Clock::time_point start{};
  EXPECT_EQ(pacer.BatchEnds(0, start), start);
  EXPECT_EQ(pacer.BatchEnds(10, start + 1ms), start + 10ms);
  // A wait for a key of five seconds, then a batch: no waiting for that one...
  const Clock::time_point later = start + 10ms + 5s;
  EXPECT_LE(pacer.BatchEnds(20, later), later);
  // ...but the next is paced from then on, not from the schedule before.
  EXPECT_EQ(pacer.BatchEnds(30, later + 1ms), later + 10ms);
}

TEST(PacerTest, HugeCountsDoNotOverflow) {
  Pacer pacer(1'000'000'000'000);
  const Clock::time_point start{};
  pacer.BatchEnds(0, start);
  const Clock::time_point due = pacer.BatchEnds(5'000'000'000'000'000'000ULL, start);
  EXPECT_NEAR(std::chrono::duration<double>(due - start).count(), 5'000'000.0, 1.0);
}

}  // namespace
}  // namespace morvane
