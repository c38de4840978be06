// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/page/picture_text.h"

#include <map>

#include "screen/glyphs.h"

namespace morvane {

namespace {

// Rebuilds each cell's lit pixels as a glyph and looks that up in the font turned round, from
// glyph to character. RowText strings a row's cells into a line, and PictureText joins the lines
// that are not empty.
constexpr int kColumns = PixelStore::kWidth / 8;
constexpr int kRows = PixelStore::kHeight / 16;

// The printable characters by their glyphs. The blank's glyph is empty, like an unlit
// cell, and is left out.
const std::map<Glyph, char>& CharactersByGlyph() {
  static const std::map<Glyph, char> characters = [] {
    std::map<Glyph, char> table;
    for (int c = '!'; c <= '~'; ++c) table.emplace(kGlyphs[static_cast<std::size_t>(c)], c);
    return table;
  }();
  return characters;
}

char CellCharacter(const PixelStore& store, int row, int column) {
  Glyph lit{};
  for (int line = 0; line < 16; ++line) {
    const ColorNumber* pixels = store.Row(16 * (row - 1) + line) + 8 * (column - 1);
    std::uint8_t bits = 0;
    for (int x = 0; x < 8; ++x) {
      // The leftmost pixel is the top bit: pixels 0 and 7 lit give 0x81.
      if (pixels[x] != ColorNumber{0}) bits |= static_cast<std::uint8_t>(0x80 >> x);
    }
    lit[static_cast<std::size_t>(line)] = bits;
  }
  const auto& characters = CharactersByGlyph();
  const auto found = characters.find(lit);
  return found == characters.end() ? ' ' : found->second;
}

}  // namespace

std::string RowText(const PixelStore& store, int row) {
  std::string text;
  bool blank_owed = false;
  for (int column = 1; column <= kColumns; ++column) {
    const char c = CellCharacter(store, row, column);
    if (c == ' ') {
      // A blank is owed only once text has begun, and paid only when another character follows.
      blank_owed = !text.empty();
      continue;
    }
    if (blank_owed) text += ' ';
    blank_owed = false;
    text += c;
  }
  return text;
}

std::string PictureText(const PixelStore& store) {
  std::string text;
  const auto add = [&text](const std::string& line) {
    if (line.empty()) return;
    if (!text.empty()) text += '\n';
    text += line;
  };
  add(RowText(store, kRows - 1));
  add(RowText(store, kRows));
  if (!text.empty()) return text;
  for (int row = 1; row <= kRows; ++row) add(RowText(store, row));
  return text;
}

}  // namespace morvane
