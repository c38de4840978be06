// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/refresh_rounds.h"

#include <algorithm>

namespace morvane {

void RunRefreshRounds(RefreshedWindow& window, RefreshedWindow::Clock::duration interval,
                      RefreshedWindow::Clock::duration resting_interval) {
  auto due = window.Now();
  for (;;) {
    if (window.ReadEventsUntil(due)) due = std::min(due, window.Now() + interval);
    const auto now = window.Now();
    if (now < due) continue;
    // A refresh that comes late is the one due: the next comes a whole interval after it.
    due = std::max(due, now) + (window.Resting() ? resting_interval : interval);
    if (!window.Refresh(now)) return;
  }
}

}  // namespace morvane
