// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <csignal>

namespace morvane {

// The time the process spends stopped by job control (Ctrl+Z in the terminal it was started
// from, SIGTSTP), which the figures of a run's time leave out (--stats). A stop by SIGSTOP,
// which no program can catch, is not known.
class StoppedTime {
 public:
  // Catches SIGTSTP for as long as this lives (unless it is ignored, or caught by another,
  // from the start): the process stops as it would have, and the stop is timed.
  StoppedTime();
  ~StoppedTime();
  StoppedTime(const StoppedTime&) = delete;
  StoppedTime& operator=(const StoppedTime&) = delete;

  // The time spent stopped so far, in this process.
  static std::chrono::nanoseconds Total();

  // Stops the process's whole group as a terminal's suspend key does, and returns once it is
  // continued, the stop timed: for a host that reads that key itself and gives the terminal
  // back first.
  static void SuspendGroup();

 private:
  struct sigaction found_ {};
  bool caught_ = false;
};

}  // namespace morvane
