// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

#include "program/walker_state.h"
#include "runtime/random_generator.h"

namespace morvane {

// The walker and the generator's state as the doodling loop holds them between two
// events (a colour pick, a poll that is not quiet): in locals, which the compiler keeps in
// registers. Reached through WalkerState and the generator instead, every number would
// make a round trip through memory in every pass, since the calls the loop contains could
// change them. Taken from the record before the first pass and after every event, given
// back before every call.
//
// The numbers mean exactly what the record's single-precision fields mean. The
// coordinates and the colour budget are whole numbers far inside the range in which
// single precision is exact (x 20 to 619, y 20 to 429, the budget 0 to 10000), so they
// are held as integers and converted back without loss. The pixel count stays a float:
// adding one to it in a register is the very rounding that stops it at 16,777,216.
//
// The pass's two draws are not held: they are the top two bits of the generator's state
// and of the state before it (see GiveBackWalk). Between two events the quiet passes of
// the loop hold less still: the count and the budget follow from the number of polls.
struct FastWalk {
  std::uint32_t random_state;  // the generator's state after the last draw
  int x, y;
  int steps_left;
  float pixel_count;
  bool bounced;
};

// Where the walker stands after every step: the walls less one pixel on every side.
inline constexpr struct { int left = 21, top = 21, right = 618, bottom = 428; } kWalkArea;

// Takes the walker from the record and the generator, which has drawn at least once.
inline FastWalk TakeWalk(const WalkerState& state, const RandomGenerator& random) {
  return {random.state(),
          static_cast<int>(state.x),
          static_cast<int>(state.y),
          static_cast<int>(state.steps_left),
          state.pixel_count,
          state.bounced == 1};
}

// Gives the walker back to the record and the generator.
inline void GiveBackWalk(const FastWalk& walk, WalkerState& state, RandomGenerator& random) {
  state.x = static_cast<float>(walk.x);
  state.y = static_cast<float>(walk.y);
  state.steps_left = static_cast<float>(walk.steps_left);
  state.pixel_count = walk.pixel_count;
  // The draws of the last step, taken from the states they came from: the step's second
  // draw made the state the walk left, its first the one before. A colour pick since the
  // step has drawn once more, and has left the budget at 10000, which a step never does
  // (it lowers the budget first); the record then holds the step's draws already, given
  // back before the pick.
  if (walk.steps_left != 10000) {
    const std::uint32_t second = walk.random_state;
    state.step_x = static_cast<float>(1 + (RandomGenerator::Previous(second) >> 30));
    state.step_y = static_cast<float>(1 + (second >> 30));
  }
  state.bounced = walk.bounced ? 1.0f : 0.0f;
  random.ContinueFrom(walk.random_state);
}

// The move of a draw 0 to 3 (step value 1 to 4): looked up, since the draws are random and
// a branch on them would be mispredicted half the time.
inline constexpr std::int8_t kDrawMove[4] = {+1, -1, 0, 0};

// A step's moves along x and y, each -1, 0 or +1.
struct StepMoves {
  int x, y;
};

// The step's two draws from the generator's state in a register, which they advance: the
// second comes from the state before the first, so that neither waits for the other.
// FloorValue(4 x the fraction) is the state's top two bits.
inline StepMoves DrawStepMoves(std::uint32_t& random_state) {
  const std::uint32_t first = RandomGenerator::Next(random_state);
  random_state = RandomGenerator::NextButOne(random_state);
  return {kDrawMove[first >> 30], kDrawMove[random_state >> 30]};
}

// The moves of the step that left the generator in this state, drawn again.
inline StepMoves MovesOfLastStep(std::uint32_t random_state) {
  return {kDrawMove[RandomGenerator::Previous(random_state) >> 30], kDrawMove[random_state >> 30]};
}

// The pixel count after `passes` more passes, each adding one in single precision. The
// count is a whole number (it grows by one from 0): below 2^24 every sum is exact, and at
// 2^24 adding one rounds back to it (to even), so the count stops there; a count at or
// beyond it no longer moves.
inline float AddPasses(float pixel_count, std::uint64_t passes) {
  constexpr float kLargestCount = 16'777'216;
  if (!(pixel_count < kLargestCount)) return pixel_count;
  const double sum = static_cast<double>(pixel_count) + static_cast<double>(passes);
  return sum < kLargestCount ? static_cast<float>(sum) : kLargestCount;
}

// The four wall tests, exactly as the walk makes them, each on the values the ones before
// it left. Out of line of the pass: the walker is near a wall in few of them.
inline void BounceOffTheWalls(FastWalk& walk) {
  if (walk.x == 619) {
    walk.x = walk.x - 2;
    walk.bounced = true;
  }
  if (walk.x == 20) {
    walk.x = walk.x + 2;
    walk.bounced = true;
  }
  if (walk.y == 429) {
    walk.y = walk.y - 2;
    walk.bounced = true;
  }
  if (walk.y == 20) {
    walk.y = walk.y + 2;
    walk.bounced = true;
  }
}

// Whether the walker may stand on a wall: outside 21 to 618 or 21 to 428, each tested as
// one unsigned compare. It guards the four exact wall tests, which then run only there.
inline bool MayBeOnAWall(int x, int y) {
  return static_cast<unsigned>(x - kWalkArea.left) > kWalkArea.right - kWalkArea.left ||
         static_cast<unsigned>(y - kWalkArea.top) > kWalkArea.bottom - kWalkArea.top;
}

// The walk step (WalkStep) up to its wall tests: the pass counted, the budget spent, the
// walker moved by the two draws.
inline void MoveWalker(FastWalk& walk) {
  walk.steps_left = walk.steps_left - 1;
  walk.pixel_count = walk.pixel_count + 1;
  const StepMoves moves = DrawStepMoves(walk.random_state);
  walk.x = walk.x + moves.x;
  walk.y = walk.y + moves.y;
}

}  // namespace morvane
