// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/text_cells.h"

#include <gtest/gtest.h>

#include <memory>

#include "screen/glyphs.h"

namespace morvane {
namespace {

// Paints the character's glyph into text cell `column`, `row` as the text console does: the
// glyph in one colour, the rest of the cell in another.
void Paint(PixelStore& store, int column, int row, unsigned char character, int ink, int paper) {
  const Glyph& glyph = kGlyphs[character];
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      store.Set(column * 8 + x, row * 16 + y, (glyph[y] >> (7 - x) & 1) != 0 ? ink : paper);
    }
  }
}

TEST(TextCellsTest, EveryPrintableCharacterReadsBackAsDrawnWhateverItsColours) {
  const TextReader reader;
  auto store = std::make_unique<PixelStore>();
  for (int character = '!'; character <= '~'; ++character) {
    Paint(*store, 5, 7, static_cast<unsigned char>(character), 15, 0);
    EXPECT_EQ(reader.Read(*store, 5, 7), (TextCell{static_cast<char>(character), 15, 0}))
        << static_cast<char>(character);
    Paint(*store, 79, 29, static_cast<unsigned char>(character), 0, 7);  // black on grey
    EXPECT_EQ(reader.Read(*store, 79, 29), (TextCell{static_cast<char>(character), 0, 7}))
        << static_cast<char>(character) << " in the last cell";
  }
  EXPECT_EQ(reader.Read(*store, 6, 7), TextCell{}) << "the black cell beside it";
}

TEST(TextCellsTest, ACellThatIsNotExactlyAPrintableGlyphInTwoColoursIsNoText) {
  struct Case {
    const char* what;
    unsigned char character;
    int extra_x, extra_y, extra_color;  // one more pixel, where extra_color >= 0
  };
  const Case cases[] = {
      {"a blank", ' ', 0, 0, -1},
      {"a glyph of the upper half (a line)", 0xC4, 0, 0, -1},
      {"a glyph of the control codes", 0x01, 0, 0, -1},
      {"the full block, one colour", 0xDB, 0, 0, -1},
      {"a letter with a pixel of a third colour", 'A', 7, 15, 12},
      {"a letter with one more pixel in its colour", 'A', 0, 0, 10},
      {"a letter with one pixel taken away", 'I', 3, 4, 0},
  };
  const TextReader reader;
  for (const Case& c : cases) {
    auto store = std::make_unique<PixelStore>();
    Paint(*store, 10, 3, c.character, 10, 0);
    if (c.extra_color >= 0) store->Set(80 + c.extra_x, 48 + c.extra_y, c.extra_color);
    EXPECT_EQ(reader.Read(*store, 10, 3), TextCell{}) << c.what;
  }
}

TEST(TextCellsTest, EachTextCellHasCellsOfItsOwnFromTheOneItsTopLeftFallsIn) {
  struct Case {
    int block;
    int text;        // a text column
    int first_cell;  // the picture's cell column where it begins
  };
  const Case cases[] = {
      {8, 5, 5},    {4, 5, 10}, {2, 1, 4},
      {1, 79, 632}, {7, 7, 8},  // 56 / 7: one cell, the next text column begins at 64 / 7 = 9
      {7, 6, 6},                // 48 / 7: two cells, 6 and 7
      {5, 3, 4},                // 24 / 5
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstCellOfText(c.text, c.block), c.first_cell) << c.block << ", " << c.text;
  }
  // For every block that gives the text cells of their own, the cells of the picture's width
  // fall to one text column each, in order, each from where that column begins.
  for (int block = 1; block <= kMostBlockForText; ++block) {
    const int cells = (640 + block - 1) / block;
    for (int cell = 0; cell < cells; ++cell) {
      const int text = TextOfCell(cell, block);
      EXPECT_LE(FirstCellOfText(text, block), cell) << block << ", " << cell;
      EXPECT_LT(cell, FirstCellOfText(text + 1, block)) << block << ", " << cell;
      EXPECT_LE(text, 80) << block << ", " << cell;
    }
    EXPECT_EQ(TextOfCell(0, block), 0);
  }
}

}  // namespace
}  // namespace morvane
