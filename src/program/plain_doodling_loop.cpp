// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/plain_doodling_loop.h"

#include "program/color_picker.h"
#include "program/random_walk.h"

namespace morvane {

// Walks, settles the colour, then plots, so each pixel gets the position after any bounce; polling
// last means even a key already waiting leaves one pixel drawn.
void RunPlainDoodlingLoop(WalkerState& state, Services& services) {
  GraphicsScreen& screen = services.screen;
  TextConsole& console = services.console;
  const Text no_key;
  for (;;) {
    WalkStep(state, services.random);
    CheckColorChange(state, services);
    screen.PlotPixel(state.x, state.y, ColorArgument(state.color));
    if (CompareText(console.PollKey(), no_key) != 0) break;
  }
}

}  // namespace morvane
