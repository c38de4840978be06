// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/platform.h"
#include "runtime/random_generator.h"
#include "screen/graphics_screen.h"
#include "screen/text_console.h"

namespace morvane {

// The services the program logic works through: the single graphics screen, text
// console and random generator of the run, and the platform they stand on (for the clock
// and the end of the run).
struct Services {
  Platform& platform;
  GraphicsScreen& screen;
  TextConsole& console;
  RandomGenerator& random;
};

// A colour handed to a service as a whole number: rounded to nearest.
inline int ColorArgument(float color) {
  return static_cast<int>(std::lrint(color));
}

}  // namespace morvane
