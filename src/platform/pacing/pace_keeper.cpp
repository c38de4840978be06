// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pacing/pace_keeper.h"

#include <chrono>

namespace morvane {

namespace {

// The shortest span over which the rate is measured.
constexpr auto kMeasureSpan = std::chrono::milliseconds(100);

}  // namespace

// Measuring comes first, so a halving from full speed can start from the rate just taken.
bool PaceKeeper::Update(std::uint64_t polls, Clock::time_point now) {
  Measure(polls, now);
  ApplyAsked();
  // Looks at the limit itself rather than at what ApplyAsked returned, so a change made during an
  // earlier wait is kept too.
  if (!limit_changed()) return false;
  Retake(polls);
  return true;
}

void PaceKeeper::Measure(std::uint64_t polls, Clock::time_point now) {
  if (span_open_ && polls >= span_polls_) {
    // A span still too short stays open and goes on growing.
    if (now - span_began_ < kMeasureSpan) return;
    const std::chrono::duration<double> span = now - span_began_;
    // 600 polls in 0.2 s give 3000 a second.
    measured_ = static_cast<double>(polls - span_polls_) / span.count();
    measured_waited_ = span_waited_;
  }
  StartSpan(polls, now);
}

void PaceKeeper::Retake(std::uint64_t polls) {
  limit_ = pace_.limit();
  if (limit_ == LivePace::kFullSpeed) {
    pacer_.reset();
  } else {
    pacer_.emplace(limit_);
  }
  // The next BatchWait is thus due at once, and a new pacer's first call starts its schedule
  // without a wait.
  batch_ends_at_ = polls;
  // What was measured belongs to the old pace.
  measured_.reset();
  measured_waited_ = false;
  span_open_ = false;
}

std::optional<PaceKeeper::Clock::time_point> PaceKeeper::BatchWait(std::uint64_t polls,
                                                                   Clock::time_point now) {
  if (!pacer_ || polls < batch_ends_at_) return std::nullopt;
  const Clock::time_point until = pacer_->BatchEnds(polls, now);
  // A time already past leaves the flag alone, which lets Apply tell a slow machine from a loop
  // held back.
  if (now < until) span_waited_ = true;
  batch_ends_at_ = polls + pacer_->batch_passes();
  return until;
}

void PaceKeeper::StartSpan(std::uint64_t polls, Clock::time_point now) {
  span_polls_ = polls;
  span_began_ = now;
  span_open_ = true;
  span_waited_ = false;
}

}  // namespace morvane
