// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/color_picker.h"

#include "runtime/clock.h"

namespace morvane {

namespace {

// Draws a colour number 0 to 15 from the next fraction.
float DrawColor(RandomGenerator& random) {
  return static_cast<float>(FloorValue(16 * random.RandomUnit(100)));
}

}  // namespace

void ChooseFrameColor(WalkerState& state, Services& services) {
  services.random.SeedRandom(TimerSeconds(services.platform.clock));
  state.color = DrawColor(services.random);
}

void PickNewColor(WalkerState& state, Services& services) {
  state.color = DrawColor(services.random);
  state.steps_left = 10000;
  state.bounced = 0;
  TextConsole& console = services.console;
  console.MoveCursor(30, 57);
  console.PrintText(console.Blanks(19));
  state.color_name = ColorNames[ColorArgument(state.color)];
  console.MoveCursor(30, 40);
  // Made once: a pick comes at every bounce, and the label is longer than a text holds
  // without a heap block of its own.
  static const Text label = "Doodling Color:  ";
  console.PrintText(label);
  console.PrintText(state.color_name);
}

}  // namespace morvane
