// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "program/walker_state.h"
#include "runtime/random_generator.h"

namespace morvane {

// One step of the walk: counts the pass, spends one step of the colour budget, moves the
// walker by two random draws and bounces it back from the walls x = 20 and 619,
// y = 20 and 429. Inline: it is the first quarter of every pass of the doodling loop.
inline void WalkStep(WalkerState& state, RandomGenerator& random) {
  state.steps_left = state.steps_left - 1;
  state.pixel_count = state.pixel_count + 1;
  // The product and its floor are taken at working precision; only the whole number that
  // comes out is stored as single.
  state.step_x = static_cast<float>(1 + FloorValue(4 * random.RandomUnit(2)));
  state.step_y = static_cast<float>(1 + FloorValue(4 * random.RandomUnit(2)));
  if (state.step_x == 1) state.x = state.x + 1;
  if (state.step_x == 2) state.x = state.x - 1;
  if (state.step_y == 1) state.y = state.y + 1;
  if (state.step_y == 2) state.y = state.y - 1;
  // Each wall test sees the values left by the ones before it; all are exact equalities.
  if (state.x == 619) {
    state.x = state.x - 2;
    state.bounced = 1;
  }
  if (state.x == 20) {
    state.x = state.x + 2;
    state.bounced = 1;
  }
  if (state.y == 429) {
    state.y = state.y - 2;
    state.bounced = 1;
  }
  if (state.y == 20) {
    state.y = state.y + 2;
    state.bounced = 1;
  }
}

}  // namespace morvane
