// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "program/services.h"
#include "program/walker_state.h"

namespace morvane {

// The doodling loop as four plain calls a pass on the record itself (WalkStep,
// CheckColorChange, PlotPixel, PollKey), until a poll brings a key: what RunDoodlingLoop
// does, written without its registers, and the measure it is held against.
void RunPlainDoodlingLoop(WalkerState& state, Services& services);

}  // namespace morvane
