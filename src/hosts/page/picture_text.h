// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "platform/pixel_store.h"

namespace morvane {

// The text the picture shows, read back from its pixels for those who cannot see it (the
// page's label of its picture). Text sits in a grid of 80 columns by 30 rows of 8x16
// cells; a cell reads as a printable character when its lit pixels (those not colour 0)
// are exactly that character's glyph, and as a blank otherwise.

// Row 1 to 30, its blanks at the ends dropped and runs of blanks inside made one.
std::string RowText(const PixelStore& store, int row);

// What the picture says, line by line: the bottom two rows where they hold text (the
// doodling screen's and the report's lines, below the field, which may hold anything),
// every row's text otherwise (the title screen). Empty for a picture without text.
std::string PictureText(const PixelStore& store);

}  // namespace morvane
