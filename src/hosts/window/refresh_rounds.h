// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>

namespace morvane {

// What the window's thread does in its rounds, as the rounds call on it.
class RefreshedWindow {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~RefreshedWindow() = default;
  virtual Clock::time_point Now() = 0;
  // Reads the window's events as they come until `until`, or only those already waiting
  // when that has passed; whether any was read.
  virtual bool ReadEventsUntil(Clock::time_point until) = 0;
  // Refreshes the picture at `now`; false once the rounds are to end.
  virtual bool Refresh(Clock::time_point now) = 0;
  // Nothing has changed for a while, so the refreshes may come further apart.
  virtual bool Resting() = 0;
};

// The window's thread's rounds, until a refresh ends them: the events until the next
// refresh is due, then the refresh. A refresh comes every `interval`, or every
// `resting_interval` while the window rests; an event brings the next one forward to one
// `interval` from then at the latest. The events waiting are read before every refresh,
// however late it is, so that a refresh that takes longer than the interval (on a machine
// too slow or too busy for the window's frames) delays the next refresh, never the keys;
// and a late refresh is followed by the next a whole interval later, not at once.
void RunRefreshRounds(RefreshedWindow& window, RefreshedWindow::Clock::duration interval,
                      RefreshedWindow::Clock::duration resting_interval);

}  // namespace morvane
