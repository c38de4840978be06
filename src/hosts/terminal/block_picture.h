// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

#include "platform/pixel_store.h"

namespace morvane {

// The picture in half blocks: each character cell shows two square blocks of pixels, one
// above the other ("▀" in the upper block's colour on the lower block's).
struct BlockLayout {
  int block = 0;    // a block's side in pixels: the smallest whole number that fits
  int columns = 0;  // the cells across the picture
  int rows = 0;     // the cells down the picture
  int left = 0;     // the picture's first column and row in the terminal, from 0, so that
  int top = 0;      // it stands in the middle
};

// The layout of the whole 640x480 picture in a terminal of this many columns and rows
// (each at least 1).
BlockLayout FitBlocks(int terminal_columns, int terminal_rows);

// The colour of the block of side `block` with its top-left pixel at (x, y), clipped to the
// picture: the colour most of its pixels have, where any colour but black wins over black
// (so that a trail one pixel wide stays visible); of two colours as frequent, the lower
// number. Black when the block lies wholly outside the picture.
std::uint8_t BlockColor(const PixelStore& store, int x, int y, int block);
// The same rule for any rectangle of `width` by `height` pixels.
std::uint8_t AreaColor(const PixelStore& store, int x, int y, int width, int height);

// The two colours of one cell of the layout (`column`, `row` counted in the picture).
struct CellColors {
  std::uint8_t top = 0;
  std::uint8_t bottom = 0;

  friend bool operator==(const CellColors&, const CellColors&) = default;
};
CellColors CellOf(const PixelStore& store, const BlockLayout& layout, int column, int row);

}  // namespace morvane
