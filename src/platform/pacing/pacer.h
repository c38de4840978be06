// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <cstdint>

namespace morvane {

// The schedule that keeps a loop at no more than a given number of passes a second. The
// loop is looked at only once a batch (about a hundredth of a second's passes), so that a
// pass costs what it costs without a limit; at each batch's end the pacer names the time
// until which the loop must wait. A loop that has fallen behind (it was slower, or waited
// for a key) starts afresh from the present instead of racing to catch up.
class Pacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit Pacer(std::uint64_t passes_per_second);

  // The passes from one batch's end to the next.
  std::uint64_t batch_passes() const { return batch_passes_; }

  // The loop has made `passes` passes in all and it is `now`: the time before which the
  // next pass may not begin. The first call only starts the schedule.
  Clock::time_point BatchEnds(std::uint64_t passes, Clock::time_point now);

 private:
  std::uint64_t passes_per_second_;
  std::uint64_t batch_passes_;
  bool started_ = false;
  std::uint64_t base_passes_ = 0;
  Clock::time_point base_time_;
};

}  // namespace morvane
