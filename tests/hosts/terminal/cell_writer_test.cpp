// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/cell_writer.h"

#include <gtest/gtest.h>

#include "screen/default_palette.h"

namespace morvane {
namespace {

// Checks the exact bytes a CellWriter appends for a cell: a cursor move if needed, the colour
// codes that change, then one symbol. Each test sends a run of calls through one writer, and their
// order matters, because the bytes expected of a call depend on what earlier calls left behind:
// the cursor's place, the colours set and what the cells show. The helper starts from an empty
// string, so it returns the output of its own call alone.
std::string Written(CellWriter& writer, int column, int row, CellColors cell) {
  std::string out;
  writer.Put(column, row, cell, out);
  return out;
}

TEST(CellWriterTest, OnlyChangedCellsAndOnlyTheCodesThatChange) {
  CellWriter writer(ColorDepth::k256, DefaultPalette);
  writer.Resize(10, 5);
  // Cells count from 0, the sequence from 1 with the row first: column 2 of row 1 is 2;3.
  EXPECT_EQ(Written(writer, 2, 1, {12, 0}), "\x1b[2;3H\x1b[38;5;203;48;5;16m\u2580");
  EXPECT_EQ(Written(writer, 2, 1, {12, 0}), "") << "the cell shows that already";
  EXPECT_EQ(Written(writer, 3, 1, {12, 0}), "\u2580") << "the next cell: no move, no colours";
  EXPECT_EQ(Written(writer, 4, 1, {0, 12}), "\u2584") << "the lower half in the same colours";
  EXPECT_EQ(Written(writer, 5, 1, {12, 12}), "\u2588") << "a whole block in the foreground";
  EXPECT_EQ(Written(writer, 6, 1, {0, 0}), " ") << "a blank in the background";
  EXPECT_EQ(Written(writer, 7, 1, {15, 0}), "\x1b[38;5;231m\u2580") << "one colour changes";
  // Writing column 7 left the cursor at 8, so column 9 is one step away.
  EXPECT_EQ(Written(writer, 9, 1, {15, 0}), "\x1b[C\u2580") << "one cell further along";
  EXPECT_EQ(Written(writer, 3, 2, {15, 0}), "\x1b[3;4H\u2580");
  EXPECT_EQ(Written(writer, 7, 2, {15, 0}), "\x1b[3C\u2580");
  // The foreground is still 15, so a blank takes one code, for the background; a whole block would
  // need the foreground changed.
  EXPECT_EQ(Written(writer, 0, 3, {2, 2}), "\x1b[4;1H\x1b[48;5;34m ");
  EXPECT_EQ(Written(writer, 12, 1, {1, 1}), "") << "outside the terminal";
}

TEST(CellWriterTest, AfterTheLastColumnTheCursorIsPlacedAgain) {
  CellWriter writer(ColorDepth::kAnsi16, DefaultPalette);
  writer.Resize(4, 2);
  EXPECT_EQ(Written(writer, 3, 0, {1, 4}), "\x1b[1;4H\x1b[34;41m\u2580");
  // The colours still hold after the last column; only the cursor's place is no longer relied on.
  EXPECT_EQ(Written(writer, 0, 1, {1, 4}), "\x1b[2;1H\u2580");
}

TEST(CellWriterTest, ForgettingWritesEveryCellAgain) {
  CellWriter writer(ColorDepth::kAnsi16, DefaultPalette);
  writer.Resize(4, 2);
  EXPECT_EQ(Written(writer, 1, 1, {0, 0}), "\x1b[2;2H\x1b[30;40m ");
  writer.Forget();
  EXPECT_EQ(Written(writer, 1, 1, {0, 0}), "\x1b[2;2H\x1b[30;40m ");
  std::string out;
  writer.Clear(out);
  EXPECT_EQ(out, "\x1b[97;40m\x1b[2J");
  // Clear leaves 97;40 set, so the blank needs a move but no colours.
  EXPECT_EQ(Written(writer, 1, 1, {0, 0}), "\x1b[2;2H ") << "even a cleared cell is written";
}

TEST(CellWriterTest, ACharacterInItsColourOnItsBackgroundIsWrittenLikeACell) {
  CellWriter writer(ColorDepth::kAnsi16, DefaultPalette);
  writer.Resize(10, 5);
  std::string out;
  writer.PutCharacter(2, 1, 'K', 15, 0, out);
  EXPECT_EQ(out, "\x1b[2;3H\x1b[97;40mK");
  out.clear();
  writer.PutCharacter(2, 1, 'K', 15, 0, out);
  EXPECT_EQ(out, "") << "the cell shows that already";
  writer.PutCharacter(3, 1, 'a', 15, 0, out);
  writer.Put(4, 1, {0, 0}, out);
  EXPECT_EQ(out, "a ") << "along the row, in the colours set";
  out.clear();
  writer.Put(2, 1, {15, 0}, out);
  EXPECT_EQ(out, "\x1b[2;3H\u2580") << "a half block where the character was";
}

TEST(CellWriterTest, WithAsciiSymbolsEveryCellIsABlankInItsColour) {
  CellWriter writer(ColorDepth::kAnsi16, DefaultPalette, TerminalSymbols::kAscii);
  writer.Resize(10, 5);
  EXPECT_EQ(Written(writer, 0, 0, {12, 12}), "\x1b[1;1H\x1b[91;101m ");
  EXPECT_EQ(Written(writer, 1, 0, {4, 4}), "\x1b[41m ") << "never a whole block";
  // The foreground is still 12, which would give a whole block with block symbols; here the
  // background changes instead.
  EXPECT_EQ(Written(writer, 2, 0, {12, 12}), "\x1b[101m ");
  EXPECT_EQ(Written(writer, 3, 0, {9, 1}), "\x1b[104m ") << "of two colours, the upper";
}

}  // namespace
}  // namespace morvane
