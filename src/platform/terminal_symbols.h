// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace morvane {

// The characters the picture is drawn with in a terminal.
enum class TerminalSymbols {
  kBlocks,  // half blocks ("▀", "▄", "█"): two blocks of pixels in each cell
  kAscii,   // blanks in a background colour only, for a font without the block characters:
            // one block of pixels, twice as tall as wide, in each cell
};

}  // namespace morvane
