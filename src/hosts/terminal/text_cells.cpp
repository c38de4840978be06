// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/text_cells.h"

#include <algorithm>
#include <array>

#include "screen/glyphs.h"

namespace morvane {

namespace {

// Recognises text in the picture by matching a cell's pixels against the font's glyphs. The
// constructor packs each glyph into two words and sorts them; Read packs a cell the same way and
// has Find search for it. Sort and search must share this order, upper word first, or the binary
// search would miss glyphs.
bool Before(std::uint64_t upper_a, std::uint64_t lower_a, std::uint64_t upper_b,
            std::uint64_t lower_b) {
  return upper_a != upper_b ? upper_a < upper_b : lower_a < lower_b;
}

}  // namespace

TextReader::TextReader() {
  for (int character = '!'; character <= '~'; ++character) {
    Pattern pattern;
    const Glyph& rows = kGlyphs[static_cast<std::size_t>(character)];
    // Each row pushes the earlier ones up a byte, so rows 0 and 8 end in the highest bytes. Read
    // must fill its words in the same order.
    for (std::size_t y = 0; y < 8; ++y) {
      pattern.upper = pattern.upper << 8 | rows[y];
      pattern.lower = pattern.lower << 8 | rows[y + 8];
    }
    pattern.character = static_cast<char>(character);
    patterns_.push_back(pattern);
  }
  std::sort(patterns_.begin(), patterns_.end(), [](const Pattern& a, const Pattern& b) {
    return Before(a.upper, a.lower, b.upper, b.lower);
  });
}

char TextReader::Find(std::uint64_t upper, std::uint64_t lower) const {
  const auto at = std::lower_bound(patterns_.begin(), patterns_.end(), Pattern{upper, lower, 0},
                                   [](const Pattern& a, const Pattern& b) {
                                     return Before(a.upper, a.lower, b.upper, b.lower);
                                   });
  // The search gives the first pattern not below the one sought, so a match must still be checked.
  return at != patterns_.end() && at->upper == upper && at->lower == lower ? at->character : 0;
}

TextCell TextReader::Read(const PixelStore& store, int column, int row) const {
  const int x = column * kCellWidth;
  const int y = row * kCellHeight;
  // The two colours of the cell; none for a cell of one colour or of more than two.
  int first = -1;
  int second = -1;
  std::uint64_t upper = 0;  // the pixels in the first colour
  std::uint64_t lower = 0;
  for (int dy = 0; dy < kCellHeight; ++dy) {
    const ColorNumber* pixels = store.Row(y + dy) + x;
    std::uint64_t& word = dy < 8 ? upper : lower;
    for (int dx = 0; dx < kCellWidth; ++dx) {
      const int color = static_cast<int>(pixels[dx]);
      if (first < 0) first = color;
      const bool in_first = color == first;
      if (!in_first) {
        if (second < 0) second = color;
        if (color != second) return {};
      }
      word = word << 1 | (in_first ? 1u : 0u);
    }
  }
  if (second < 0) return {};
  if (const char character = Find(upper, lower)) {
    return {character, static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)};
  }
  // The top left pixel may have been background: a row of colours 0 0 0 7 7 0 0 0 gives 11100111,
  // whose complement 00011000 is the glyph's row, and the colours swap roles.
  if (const char character = Find(~upper, ~lower)) {
    return {character, static_cast<std::uint8_t>(second), static_cast<std::uint8_t>(first)};
  }
  return {};
}

}  // namespace morvane
