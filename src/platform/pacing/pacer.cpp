// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pacing/pacer.h"

#include <algorithm>

namespace morvane {

namespace {

constexpr std::uint64_t kBatchesPerSecond = 100;

}  // namespace

// A limit of 3000 gives batches of 30 passes; below 200 each batch is a single pass.
Pacer::Pacer(std::uint64_t passes_per_second)
    : passes_per_second_(std::max<std::uint64_t>(passes_per_second, 1)),
      batch_passes_(std::max<std::uint64_t>(passes_per_second_ / kBatchesPerSecond, 1)) {}

Pacer::Clock::time_point Pacer::BatchEnds(std::uint64_t passes, Clock::time_point now) {
  // A count lower than the base restarts the schedule, as the unsigned subtraction below would
  // wrap.
  if (!started_ || passes < base_passes_) {
    started_ = true;
    base_passes_ = passes;
    base_time_ = now;
    return now;
  }
  // In long double, since passes times nanoseconds would overflow 64 bits.
  const long double seconds = static_cast<long double>(passes - base_passes_) /
                              static_cast<long double>(passes_per_second_);
  const auto due = base_time_ + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<long double>(seconds));
  base_passes_ = passes;
  // At 3000 a second, 30 passes are due 10 ms after the base. Arriving early keeps that due time
  // as the next base; arriving late takes now.
  base_time_ = std::max(due, now);
  return due;
}

}  // namespace morvane
