// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "platform/environment.h"
#include "platform/palette.h"

namespace morvane {

// How a terminal is told its colours.
enum class ColorDepth {
  kAnsi16,  // the 16 ANSI colours (SGR 30-37, 90-97)
  k256,     // the 256-colour palette (SGR 38;5;n)
  kDirect,  // 24-bit colour (SGR 38;2;r;g;b)
};

// 24-bit where the terminal says it has it (COLORTERM "truecolor" or "24bit"), the
// 256-colour palette where it is known to have that, the 16 ANSI colours otherwise.
ColorDepth ChooseColorDepth(const Environment& environment, bool has_256_colors);

// The entry of the 256-colour palette's colour cube and grey ramp (16 to 255, whose
// colours are fixed, unlike those of 0 to 15) nearest to `rgb`.
int Nearest256(Rgb rgb);

// The ANSI colour (0 to 15) that stands for a colour number of the default palette: the
// two orders differ (ANSI 1 is red, the PC's colour 1 blue).
int AnsiOf(int color_number);

// Appends the SGR parameters that set the foreground (or background) to the colour
// number, as "38;5;n", without the escape and the final 'm'.
void AppendColor(std::string& out, ColorDepth depth, const Palette& palette, int color_number,
                 bool background);

}  // namespace morvane
