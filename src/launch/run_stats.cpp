// SPDX-License-Identifier: GPL-2.0-or-later
#include "launch/run_stats.h"

#include <cstdio>

#include "platform/stopped_time.h"

namespace morvane {

// Times the doodling loop between two keys and forwards events to next_ when there is one. The
// first KeyTaken stores the poll, the clock and the stopped time, and the second stores them again
// as the end; ProgramEnds does so instead if the loop is still running. StatsLine works from the
// differences, so it needs the loop to have ended, or no key to have come.
void RunStats::BeginRun() {
  keys_taken_ = 0;
  loop_running_ = false;
  ended_ = false;
}

void RunStats::KeyWaitBegins() {
  if (next_ != nullptr) next_->KeyWaitBegins();
}

void RunStats::KeyTaken(std::uint64_t poll) {
  ++keys_taken_;
  if (keys_taken_ == 1) {
    loop_first_poll_ = poll;
    loop_began_ = std::chrono::steady_clock::now();
    stopped_before_ = StoppedTime::Total();
    loop_running_ = true;
  } else if (keys_taken_ == 2) {
    loop_last_poll_ = poll;
    loop_ended_ = std::chrono::steady_clock::now();
    stopped_by_end_ = StoppedTime::Total();
    loop_running_ = false;
  }
  if (next_ != nullptr) next_->KeyTaken(poll);
}

void RunStats::ProgramEnds(std::uint64_t polls) {
  // A repeated call neither moves the end nor reaches next_ again.
  if (ended_) return;
  ended_ = true;
  if (loop_running_) {
    // Ended inside the loop (a break request): the loop ran up to this poll.
    loop_last_poll_ = polls;
    loop_ended_ = std::chrono::steady_clock::now();
    stopped_by_end_ = StoppedTime::Total();
    loop_running_ = false;
  }
  if (next_ != nullptr) next_->ProgramEnds(polls);
}

std::uint64_t RunStats::doodling_passes() const {
  return keys_taken_ == 0 ? 0 : loop_last_poll_ - loop_first_poll_;
}

std::string RunStats::StatsLine() const {
  // Ends 10 s apart, with the stopped total growing from 1 s to 4 s, give 7 s; 1400 passes are
  // then 200 passes/s.
  const auto ran = loop_ended_ - loop_began_ - (stopped_by_end_ - stopped_before_);
  const double seconds = keys_taken_ == 0 ? 0.0 : std::chrono::duration<double>(ran).count();
  const auto passes = doodling_passes();
  const double rate = seconds > 0 ? static_cast<double>(passes) / seconds : 0.0;
  char line[160];
  std::snprintf(line, sizeof line, "passes: %llu  seconds: %.3f  passes/s: %.0f",
                static_cast<unsigned long long>(passes), seconds, rate);
  return line;
}

}  // namespace morvane
