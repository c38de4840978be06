// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pixel_store.h"

namespace morvane {

// A cell of the program's text grid (80 columns by 30 rows of 8x16 pixels) as the picture
// shows it.
struct TextCell {
  char character = 0;  // 0: the cell shows no character
  std::uint8_t foreground = 0;
  std::uint8_t background = 0;

  friend bool operator==(const TextCell&, const TextCell&) = default;
};

// Reads the program's text back out of the picture: a cell shows a character when its
// pixels are exactly that character's glyph in the program's font, in one colour, and every
// other pixel is in one other colour. Only the printable US-ASCII characters (! to ~) are
// read, which every terminal's font has; a blank shows no character (it is one colour, as
// the blocks show it anyway). A cell the walk has drawn over is no glyph any longer, so what
// is read stays true whatever the program has drawn.
class TextReader {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 30;
  static constexpr int kCellWidth = 8;
  static constexpr int kCellHeight = 16;

  TextReader();
  // The cell at `column`, `row` of the grid, from 0.
  TextCell Read(const PixelStore& store, int column, int row) const;

 private:
  // A glyph's 16 rows of 8 pixels as two words, the upper 8 rows and the lower, each row a
  // byte with its leftmost pixel the highest bit; and the glyph's character.
  struct Pattern {
    std::uint64_t upper = 0;
    std::uint64_t lower = 0;
    char character = 0;
  };
  // The character whose glyph has these pixels set, or 0.
  char Find(std::uint64_t upper, std::uint64_t lower) const;

  std::vector<Pattern> patterns_;  // sorted by their words, for a binary search
};

// Where the text grid falls on the cells of the half-block picture, blocks of side `block`
// pixels (a cell is `block` pixels wide and twice as tall, a text cell 8 by 16): with a block
// of 8 or less each text cell has cells of its own. The text column (or row) whose cells
// begin at cell column (or row) floor(8 c / block) and reach to the next one's.
inline constexpr int kMostBlockForText = 8;
inline int FirstCellOfText(int text, int block) {
  return text * TextReader::kCellWidth / block;
}
// The text column (or row) that picture cell column (or row) `cell` belongs to; it may lie
// past the grid (80 or 30) for a last cell that reaches beyond the picture.
inline int TextOfCell(int cell, int block) {
  return ((cell + 1) * block + TextReader::kCellWidth - 1) / TextReader::kCellWidth - 1;
}

}  // namespace morvane
