// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pacing/live_pace.h"
#include "platform/pacing/pacer.h"

namespace morvane {

// The live pace as a host keeps it at the keyboard's attention points: the loop's rate,
// measured over spans of at least a tenth of a second that hold no key wait and no hold;
// the changes asked of the LivePace, made with that rate; and the batches of polls the
// Pacer allows while the pace is limited. The host does the waiting its own way (a sleep
// of the thread, the browser's turn).
class PaceKeeper {
 public:
  using Clock = Pacer::Clock;

  explicit PaceKeeper(LivePace& pace) : pace_(pace) { Retake(0); }

  // At an attention point, `polls` polls made: measures the rate and makes the changes
  // asked for. True when the limit changed, and is kept from here.
  bool Update(std::uint64_t polls, Clock::time_point now);
  // During a wait: makes the changes asked for since. True when the limit changed.
  bool ApplyAsked() { return pace_.Apply(measured_, measured_waited_); }
  // Whether the limit differs from the pace kept; Retake keeps the new one from `polls`.
  bool limit_changed() const { return pace_.limit() != limit_; }
  void Retake(std::uint64_t polls);

  // Where the batch that `polls` ends is over, the time until which the loop must wait
  // (it may lie in the past): the next batch is counted from here.
  std::optional<Clock::time_point> BatchWait(std::uint64_t polls, Clock::time_point now);
  // The poll at which the batch under way ends, while the pace is limited.
  std::optional<std::uint64_t> batch_ends_at() const {
    if (!pacer_) return std::nullopt;
    return batch_ends_at_;
  }

  // The span under way holds something other than passes (a key wait, a hold, a long turn
  // of the host): it is left out of the rate.
  void Interrupted() { span_open_ = false; }

  std::uint64_t limit() const { return limit_; }

 private:
  void Measure(std::uint64_t polls, Clock::time_point now);
  void StartSpan(std::uint64_t polls, Clock::time_point now);

  LivePace& pace_;
  std::uint64_t limit_ = LivePace::kFullSpeed;  // the pace the pacer keeps
  std::optional<Pacer> pacer_;                  // none at full speed
  std::uint64_t batch_ends_at_ = 0;
  std::optional<double> measured_;  // passes a second over the last span
  bool measured_waited_ = false;    // whether the loop waited for its pace in that span
  std::uint64_t span_polls_ = 0;
  Clock::time_point span_began_;
  bool span_open_ = false;
  bool span_waited_ = false;  // whether it has waited in the span being measured
};

}  // namespace morvane
