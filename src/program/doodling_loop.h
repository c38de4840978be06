// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "program/services.h"
#include "program/walker_state.h"

namespace morvane {

// The doodling loop as the program runs it, on a doodling screen already built: each pass
// one walk step, one colour check, one pixel and one poll, until a poll brings a key.
// Between two events (a colour pick, a poll that is not quiet) it keeps the walker, the
// generator's state, the colour and the poll count in registers, and gives them back
// around every call, so that it draws, records and polls exactly as RunPlainDoodlingLoop.
void RunDoodlingLoop(WalkerState& state, Services& services);

}  // namespace morvane
