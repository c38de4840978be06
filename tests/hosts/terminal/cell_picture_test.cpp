// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/cell_picture.h"

#include <gtest/gtest.h>

#include <memory>

#include "screen/glyphs.h"

namespace morvane {
namespace {

void Paint(PixelStore& store, int column, int row, unsigned char character, int ink) {
  const Glyph& glyph = kGlyphs[character];
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      store.Set(column * 8 + x, row * 16 + y, (glyph[y] >> (7 - x) & 1) != 0 ? ink : 0);
    }
  }
}

// A picture with the letter K in colour 15 in text cell (3, 2), and a trail of colour 12
// elsewhere.
std::unique_ptr<PixelStore> LetterAndTrail() {
  auto store = std::make_unique<PixelStore>();
  Paint(*store, 3, 2, 'K', 15);
  for (int x = 100; x < 140; ++x) store->Set(x, 200 + x % 3, 12);
  return store;
}

TEST(CellPictureTest, TheTextIsDrawnAsCharactersWhereTheGridFallsOnCellsOfItsOwn) {
  const auto store = LetterAndTrail();
  struct Case {
    int columns, rows;            // the terminal
    int column, row;              // the cell of the picture where K's cell begins
    int other_column, other_row;  // another cell of K's, or -1
  };
  const Case cases[] = {
      {80, 30, 3, 2, -1, -1},   // one cell a text cell
      {160, 60, 6, 4, 7, 5},    // two by two
      {100, 40, 3, 2, -1, -1},  // blocks of 7: 24 / 7 and 32 / 7
  };
  for (const Case& c : cases) {
    const BlockLayout layout = FitBlocks(c.columns, c.rows);
    CellPicture cells(layout, TerminalSymbols::kBlocks);
    cells.Update(*store, nullptr);
    ASSERT_TRUE(cells.ShowsText()) << c.columns << "x" << c.rows;
    EXPECT_EQ(cells.At(*store, c.column, c.row), (PictureCell{{15, 0}, 'K'}))
        << c.columns << "x" << c.rows;
    if (c.other_column >= 0) {
      EXPECT_EQ(cells.At(*store, c.other_column, c.other_row), (PictureCell{{0, 0}, 0}))
          << "blank in the background";
    }
    // The trail stays blocks.
    const int trail_column = 120 / layout.block;
    const int trail_row = 201 / (2 * layout.block);
    EXPECT_EQ(cells.At(*store, trail_column, trail_row),
              (PictureCell{CellOf(*store, layout, trail_column, trail_row), 0}));
  }
}

TEST(CellPictureTest, NarrowerThan80ColumnsEverythingIsBlocks) {
  const auto store = LetterAndTrail();
  const BlockLayout layout = FitBlocks(80, 24);
  CellPicture cells(layout, TerminalSymbols::kBlocks);
  cells.Update(*store, nullptr);
  EXPECT_FALSE(cells.ShowsText());
  for (int row = 0; row < layout.rows; ++row) {
    for (int column = 0; column < layout.columns; ++column) {
      ASSERT_EQ(cells.At(*store, column, row),
                (PictureCell{CellOf(*store, layout, column, row), 0}));
    }
  }
}

TEST(CellPictureTest, TextDrawnOverBecomesBlocksAndOnlyChangedRowsAreWritten) {
  auto store = LetterAndTrail();
  const BlockLayout layout = FitBlocks(160, 60);
  CellPicture cells(layout, TerminalSymbols::kBlocks);
  cells.Update(*store, nullptr);
  auto shown = std::make_unique<PixelStore>(*store);
  // A pixel of the trail in the lower half of K's cell (y 32 to 47): the cell's upper row of
  // terminal cells (y 32 to 39) is unchanged in itself, yet shows blocks now.
  store->Set(30, 45, 12);
  cells.Update(*store, shown.get());
  EXPECT_TRUE(cells.RowChanged(4));
  EXPECT_TRUE(cells.RowChanged(5));
  EXPECT_FALSE(cells.RowChanged(3));
  EXPECT_FALSE(cells.RowChanged(25)) << "the trail's row is as it was";
  EXPECT_EQ(cells.At(*store, 6, 4), (PictureCell{CellOf(*store, layout, 6, 4), 0}));
}

TEST(CellPictureTest, AsciiSymbolsShowEachCellInOneColourOfItsWholeArea) {
  const auto store = LetterAndTrail();
  const BlockLayout layout = FitBlocks(80, 24);  // blocks of 10: cells of 10 by 20 pixels
  CellPicture cells(layout, TerminalSymbols::kAscii);
  cells.Update(*store, nullptr);
  for (int row = 0; row < layout.rows; ++row) {
    for (int column = 0; column < layout.columns; ++column) {
      const std::uint8_t color = AreaColor(*store, column * 10, row * 20, 10, 20);
      ASSERT_EQ(cells.At(*store, column, row), (PictureCell{{color, color}, 0}));
    }
  }
  // The trail (y 200 to 202) lies in the lower block of its cells (y 200 to 219) alone.
  EXPECT_EQ(cells.At(*store, 12, 10).colors, (CellColors{12, 12}));
}

}  // namespace
}  // namespace morvane
