// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/host_clock.h"
#include "runtime/text.h"

namespace morvane {

// The time since midnight in seconds, in whole clock ticks, at working precision.
long double TimerSeconds(const HostClock& clock);

// The time of day as "HH:MM:SS", rounded to the nearest second.
Text TimeOfDayText(const HostClock& clock);

}  // namespace morvane
