// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "program/services.h"
#include "program/walker_state.h"

namespace morvane {

// Writes "TIME BEGAN:  " and the time of day at row 30, column 12.
void StampStartTime(Services& services);

// Writes the pixel count and its sentence on row 29, blanks the colour name and writes
// "TIME ENDED:  " and the time of day at row 30, column 40.
void ShowFinalReport(const WalkerState& state, Services& services);

}  // namespace morvane
