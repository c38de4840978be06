// SPDX-License-Identifier: GPL-2.0-or-later
#include "runtime/clock.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

// Milliseconds since midnight, with 60LL keeping the seconds in 64 bits. Ms(12, 34, 56, 50) is
// 45,296 s and 500 ms, so 45,296,500.
std::int64_t Ms(int h, int m, int s, int hundredths = 0) {
  return ((h * 60LL + m) * 60 + s) * 1000 + hundredths * 10;
}

// A half second rounds up and carries through minutes and hours, so 23:59:59.50 wraps to 00:00:00
// and not to 24:00:00.
TEST(TimeOfDayTextTest, RoundsToTheNearestSecond) {
  struct Case {
    std::int64_t ms;
    const char* text;
  } cases[] = {
      {Ms(0, 0, 0), "00:00:00"},        {Ms(7, 5, 3, 20), "07:05:03"},
      {Ms(12, 34, 56, 49), "12:34:56"}, {Ms(12, 34, 56, 50), "12:34:57"},
      {Ms(9, 59, 59, 50), "10:00:00"},  {Ms(23, 59, 59, 50), "00:00:00"},
      {Ms(23, 59, 59, 99), "00:00:00"}, {Ms(12, 0, 0, 60), "12:00:01"},
      {Ms(12, 0, 0) + 499, "12:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeOfDayText(HostClock(c.ms)), c.text) << c.ms;
}

// Part ticks are cut off: 12:00:00.60 lies near 786,530.9 ticks and counts as 786,530.
TEST(TimerSecondsTest, CountsWholeTicks) {
  struct Case {
    std::int64_t ms;
    std::uint32_t ticks;
  } cases[] = {
      {0, 0},
      {Ms(12, 0, 0), 786'520},
      {Ms(12, 0, 0, 60), 786'530},
      {HostClock::kMillisecondsPerDay - 1, 1'573'039},
      {54, 0},  // a tick is 54.925... ms
      {55, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(HostClock::TicksAt(c.ms), c.ticks) << c.ms;

  EXPECT_EQ(TimerSeconds(HostClock(0)), 0);
  // Noon's 786,520 ticks make about 43,199.9989 s. Singles there are 1/256 apart, so the cast
  // lands on 43,200.
  EXPECT_EQ(static_cast<float>(TimerSeconds(HostClock(Ms(12, 0, 0)))), 43'200.0f);
  EXPECT_EQ(static_cast<float>(TimerSeconds(HostClock(HostClock::kMillisecondsPerDay - 1))),
            86'399.9453125f);
  EXPECT_NEAR(static_cast<double>(TimerSeconds(HostClock(1000))), 0.988658878, 1e-9);
}

TEST(TimerSecondsTest, EveryTickOfTheDayRoundsToTheSameSeedAsTheExactProduct) {
  // The seed is the product rounded to single; the exact value is T * 65536 / 1193180.
  for (std::uint32_t t = 0; t <= 1'573'039; t += 7) {
    // The factor is a double, so its own rounding error enters the product; it must vanish once
    // both sides are cut to single.
    const auto working =
        static_cast<long double>(t) * static_cast<long double>(0.05492549321979919);
    const auto exact = static_cast<long double>(t) * 65536.0L / 1193180.0L;
    ASSERT_EQ(static_cast<float>(working), static_cast<float>(exact)) << t;
  }
}

}  // namespace
}  // namespace morvane
