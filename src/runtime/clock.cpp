// SPDX-License-Identifier: GPL-2.0-or-later
#include "runtime/clock.h"

#include <cstdio>

namespace morvane {

long double TimerSeconds(const HostClock& clock) {
  // One tick is 65,536 / 1,193,180 s, kept as the nearest double; the product is taken
  // at working precision, as the seed it becomes is rounded from it.
  constexpr long double kSecondsPerTick = 0.05492549321979919;
  return static_cast<long double>(clock.TickCount()) * kSecondsPerTick;
}

Text TimeOfDayText(const HostClock& clock) {
  TimeOfDay t = clock.LocalTime();
  if (t.hundredths >= 50 && ++t.second == 60) {
    t.second = 0;
    if (++t.minute == 60) {
      t.minute = 0;
      if (++t.hour == 24) t.hour = 0;
    }
  }
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return text;
}

}  // namespace morvane
