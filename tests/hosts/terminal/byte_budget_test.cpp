// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/byte_budget.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using std::chrono::milliseconds;

TEST(ByteBudgetTest, FillsAtItsRateUpToWhatItSavesAndIsSpentBelowNothing) {
  const ByteBudget::Clock::time_point start{};
  ByteBudget budget(100'000, 10'000, start);
  EXPECT_EQ(budget.Available(start), 10'000u) << "it starts with what it may save";
  budget.Spend(14'000);
  EXPECT_EQ(budget.Available(start), 0u) << "overspent by the last piece";
  EXPECT_EQ(budget.Available(start + milliseconds(40)), 0u) << "4,000 of the 4,000 owed";
  EXPECT_EQ(budget.Available(start + milliseconds(50)), 1'000u);
  EXPECT_EQ(budget.Available(start + milliseconds(1000)), 10'000u) << "saved up to its most";
  budget.Spend(10'000);
  // Spending all it has every time it has any: no more than the rate over a span.
  std::size_t spent = 0;
  for (int ms = 1001; ms <= 2000; ++ms) {
    const std::size_t available = budget.Available(start + milliseconds(ms));
    spent += available;
    budget.Spend(available);
  }
  EXPECT_NEAR(static_cast<double>(spent), 100'000.0, 100.0);
}

}  // namespace
}  // namespace morvane
