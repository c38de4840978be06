// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>

#include "program/services.h"
#include "program/walker_state.h"

namespace morvane {

// The program's name for each colour number.
inline constexpr std::array<const char*, 16> ColorNames = {
    "BLACK",     "DARK BLUE",     "GREEN",       "CYAN",
    "RED",       "MAGENTA",       "BROWN",       "WHITE",
    "GREY",      "LIGHT BLUE",    "LIGHT GREEN", "LIGHT CYAN",
    "LIGHT RED", "LIGHT MAGENTA", "YELLOW",      "HI-INTENSITY WHITE"};

// Seeds the generator from the clock and draws the frame colour into `color`.
void ChooseFrameColor(WalkerState& state, Services& services);

// Draws a new doodle colour, restarts the colour budget and names the colour on the
// status line (row 30: the label at column 40, the name at column 57).
void PickNewColor(WalkerState& state, Services& services);

// A new colour is due when the budget is spent or the walker bounced in this pass. (The
// doodling loop makes the same test on the walker it holds in registers.)
inline void CheckColorChange(WalkerState& state, Services& services) {
  if (state.steps_left == 0) {
    PickNewColor(state, services);
    return;
  }
  if (state.bounced == 1) PickNewColor(state, services);
}

}  // namespace morvane
