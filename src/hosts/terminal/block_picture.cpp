// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/block_picture.h"

#include <algorithm>
#include <array>

namespace morvane {

namespace {

// Turns the 16-colour picture into terminal cells, two square blocks of pixels to a cell.
// FitBlocks chooses the block size and centres the picture; CellOf uses that layout to find a
// cell's pixels and gets both colours through BlockColor, which leaves the counting to AreaColor.
// Nothing is kept between calls.
int CeilDiv(int a, int b) {
  return (a + b - 1) / b;
}

}  // namespace

BlockLayout FitBlocks(int terminal_columns, int terminal_rows) {
  const int columns = std::max(terminal_columns, 1);
  const int rows = std::max(terminal_rows, 1);
  BlockLayout layout;
  // Ends at a block of 640 at the latest, which needs one cell, hence the clamp to 1 above. In 80
  // by 24, block 9 needs 27 rows, so block 10 wins: 64 by 24, left 8.
  for (int block = 1;; ++block) {
    const int across = CeilDiv(PixelStore::kWidth, block);
    const int down = CeilDiv(CeilDiv(PixelStore::kHeight, block), 2);
    if (across <= columns && down <= rows) {
      layout = {block, across, down, (columns - across) / 2, (rows - down) / 2};
      break;
    }
  }
  return layout;
}

std::uint8_t BlockColor(const PixelStore& store, int x, int y, int block) {
  return AreaColor(store, x, y, block, block);
}

std::uint8_t AreaColor(const PixelStore& store, int x, int y, int width, int height) {
  const int right = std::min(x + width, PixelStore::kWidth);
  const int bottom = std::min(y + height, PixelStore::kHeight);
  std::array<int, 16> counts{};
  for (int row = y; row < bottom; ++row) {
    const ColorNumber* pixels = store.Row(row);
    for (int column = x; column < right; ++column) ++counts[static_cast<int>(pixels[column]) & 15];
  }
  int best = 0;
  for (int color = 1; color < 16; ++color) {
    // With 60 black pixels and 3 each of colours 2 and 5, 2 displaces black and 5 fails to beat
    // it.
    if (counts[color] > counts[best] || (best == 0 && counts[color] > 0)) best = color;
  }
  return static_cast<std::uint8_t>(best);
}

CellColors CellOf(const PixelStore& store, const BlockLayout& layout, int column, int row) {
  const int x = column * layout.block;
  const int y = row * 2 * layout.block;
  return {BlockColor(store, x, y, layout.block),
          BlockColor(store, x, y + layout.block, layout.block)};
}

}  // namespace morvane
