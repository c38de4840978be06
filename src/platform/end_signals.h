// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <csignal>

namespace morvane {

// SIGINT, SIGTERM and SIGHUP, caught for as long as this lives (unless ignored from the
// start, as under nohup): each ends the run as closing the window does, instead of killing
// the process with the window open. The handler only raises a flag, which the
// host looks at as often as it looks for input.
class EndSignals {
 public:
  // Puts the handlers in place; a signal raised before this is forgotten.
  EndSignals();
  // Puts back the handlers there were before.
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // Whether one of the signals has come since the handlers were put in place.
  static bool Raised();

 private:
  struct sigaction previous_[3];
};

}  // namespace morvane
