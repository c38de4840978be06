// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <cstddef>

namespace morvane {

// The bytes a second that may go to a terminal over a slow link: the budget fills at the
// rate, up to what `most_saved` allows, and what is written is taken out of it (it may go
// below nothing by the last piece written). Written only while it is above nothing, the
// bytes over any span come to the rate at most, give or take one piece and what was saved.
class ByteBudget {
 public:
  using Clock = std::chrono::steady_clock;

  ByteBudget(std::size_t bytes_per_second, std::size_t most_saved, Clock::time_point now);

  // What may be written now: nothing while the budget is spent.
  std::size_t Available(Clock::time_point now);
  void Spend(std::size_t bytes) { balance_ -= static_cast<double>(bytes); }

 private:
  void Refill(Clock::time_point now);

  double bytes_per_second_;
  double most_saved_;
  double balance_;
  Clock::time_point filled_at_;
};

}  // namespace morvane
