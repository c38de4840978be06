// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "program/walker_state.h"
#include "runtime/random_generator.h"

namespace morvane {

// The move of a step value 1 to 4, indexed by the step value less 1.
inline constexpr float kStepMove[4] = {+1, -1, 0, 0};

// One step of the walk: counts the pass, spends one step of the colour budget, moves the
// walker by two random draws and bounces it back from the walls x = 20 and 619,
// y = 20 and 429, on the record itself. The doodling loop takes the same step on the
// walker it holds in registers (MoveWalker and BounceOffTheWalls, fast_walk.h, and its
// quiet passes); they are tested against each other pass for pass.
inline void WalkStep(WalkerState& state, RandomGenerator& random) {
  state.steps_left = state.steps_left - 1;
  state.pixel_count = state.pixel_count + 1;
  // The product and its floor are exact (see RandomFraction); only the whole number that
  // comes out is stored as single.
  const auto draw_x = FloorValue(4 * random.RandomUnit(2));  // 0 to 3
  const auto draw_y = FloorValue(4 * random.RandomUnit(2));
  state.step_x = static_cast<float>(1 + draw_x);
  state.step_y = static_cast<float>(1 + draw_y);
  // Step 1 moves one pixel right (down), step 2 one pixel left (up), 3 and 4 not at all.
  // Looked up rather than tested: the draws are random, and branches on them would be
  // mispredicted half the time.
  state.x = state.x + kStepMove[draw_x];
  state.y = state.y + kStepMove[draw_y];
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
