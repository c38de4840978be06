// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/run_watcher.h"

namespace morvane {

// The figures of the doodling loop (--stats): how many passes it made and how long it
// ran, leaving out the time the process was stopped (StoppedTime). Every turning point is
// passed on to `next` as well (the snapshots), when given.
class RunStats final : public RunWatcher {
 public:
  explicit RunStats(RunWatcher* next = nullptr) : next_(next) {}

  // A run begins: the figures are of this run from now on (unattended, runs follow).
  void BeginRun();

  void KeyWaitBegins() override;
  void KeyTaken(std::uint64_t poll) override;
  void ProgramEnds(std::uint64_t polls) override;

  // "passes: N  seconds: S  passes/s: R" for the doodling loop.
  std::string StatsLine() const;

 private:
  std::uint64_t doodling_passes() const;

  RunWatcher* const next_;
  int keys_taken_ = 0;
  std::uint64_t loop_first_poll_ = 0;  // the poll that took the title key
  std::uint64_t loop_last_poll_ = 0;   // the poll that took the key ending the loop
  std::chrono::steady_clock::time_point loop_began_;
  std::chrono::steady_clock::time_point loop_ended_;
  std::chrono::nanoseconds stopped_before_{};  // stopped before the loop began
  std::chrono::nanoseconds stopped_by_end_{};  // and by its end
  bool loop_running_ = false;
  bool ended_ = false;
};

}  // namespace morvane
