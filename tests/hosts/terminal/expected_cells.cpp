// SPDX-License-Identifier: GPL-2.0-or-later
#include "expected_cells.h"

#include <gtest/gtest.h>

#include "hosts/terminal/block_picture.h"
#include "hosts/terminal/terminal_colors.h"
#include "screen/default_palette.h"
#include "screen/glyphs.h"
#include "support/png_reading.h"
#include "support/program_run.h"

namespace morvane::testing {

namespace fs = std::filesystem;

// Compares what a terminal shows with what a picture should give. DrawHeadless runs the program
// without a terminal and reads its snapshots back as pixels; a failed run or an unreadable
// snapshot is recorded as a test failure, but the pictures are returned all the same.
// ExpectedCells turns such a picture into a grid of cells, and ShownCells turns a terminal's
// screen into a grid of the same kind. Both hold palette numbers, whatever codes the terminal was
// sent, so Differences can compare them cell by cell.
HeadlessPictures DrawHeadless(const std::string& keys, const std::filesystem::path& folder) {
  fs::create_directories(folder);
  const testing::ProgramRun run =
      testing::RunProgram({MORVANE_BINARY, "--headless", "--clock", kClock, "--keys", keys,
                           "--snapshot", folder.string()},
                          folder, testing::WithoutStartVariables());
  EXPECT_EQ(run.status, 0) << run.err;
  HeadlessPictures pictures;
  Palette palette;
  std::string error;
  EXPECT_TRUE(ReadIndexedPng(folder / "wait-1.png", *pictures.title, palette, error)) << error;
  EXPECT_TRUE(ReadIndexedPng(folder / "wait-2.png", *pictures.report, palette, error)) << error;
  return pictures;
}

namespace {

// Tries each palette colour in the three forms a screen cell may hold: an ANSI number, a
// 256-colour number, or red, green and blue with bit 24 set. That bit keeps a true colour apart
// from the small numbers: true black is 0x1000000, not 0. The terminal's default colour, -1,
// matches none and stays -1.
int ColorNumberOf(int shown) {
  for (int color = 0; color < 16; ++color) {
    const Rgb rgb = DefaultPalette[color];
    // 0 to 15 are the ANSI colours, which the 256-colour choice never takes.
    if (shown == AnsiOf(color) || shown == Nearest256(rgb) ||
        shown == (0x1000000 | rgb.red << 16 | rgb.green << 8 | rgb.blue)) {
      return color;
    }
  }
  return -1;
}

}  // namespace

CellGrid ShownCells(const ScreenCells& screen, int columns, int rows) {
  // Cells the screen does not reach keep the colours -1, which no palette number equals.
  CellGrid grid(rows, std::vector<Cell>(columns));
  for (int row = 0; row < rows && row < static_cast<int>(screen.size()); ++row) {
    for (int column = 0; column < columns && column < static_cast<int>(screen[row].size());
         ++column) {
      const testing::ScreenCell& cell = screen[row][column];
      const int fg = ColorNumberOf(cell.foreground);
      const int bg = ColorNumberOf(cell.background);
      switch (cell.character) {
        case U' ':
          // A blank shows its background in both halves, so its foreground is left out of the
          // comparison.
          grid[row][column] = {0, bg, bg};
          break;
        case U'\u2580':
          grid[row][column] = {0, fg, bg};
          break;
        case U'\u2584':
          // The foreground paints the lower half here, so the two colours change places.
          grid[row][column] = {0, bg, fg};
          break;
        case U'\u2588':
          grid[row][column] = {0, fg, fg};
          break;
        default:
          // For a character, top holds its ink and bottom its background.
          grid[row][column] = {cell.character, fg, bg};
          break;
      }
    }
  }
  return grid;
}

namespace {

// The printable character whose glyph the text cell shows in one colour on another, or 0.
Cell TextCellOf(const PixelStore& store, int text_column, int text_row) {
  for (char32_t character = U'!'; character <= U'~'; ++character) {
    const Glyph& glyph = kGlyphs[character];
    int ink = -1;
    int paper = -1;
    bool same = true;
    for (int y = 0; y < 16 && same; ++y) {
      for (int x = 0; x < 8 && same; ++x) {
        const int color = store.At(text_column * 8 + x, text_row * 16 + y);
        // Bit 7 of a glyph's row is its leftmost pixel. The first pixel of ink and the first of
        // paper fix the two colours, and each later pixel must agree with the one for its kind.
        int& wanted = (glyph[y] >> (7 - x) & 1) != 0 ? ink : paper;
        if (wanted < 0) wanted = color;
        same = color == wanted;
      }
    }
    // An area of one colour would give ink and paper alike; refusing that keeps plain areas as
    // blocks.
    if (same && ink != paper) return {character, ink, paper};
  }
  return {};
}

// The text column (or row) whose cells hold picture cell `cell`: the last one whose top-left
// pixel falls in a cell at or before it; `count` (past the grid) for a last cell that the
// grid's end falls in, which reaches beyond the picture.
int OwnerOf(int cell, int block, int count) {
  // With blocks of 7, text column 3 begins at cell 24 / 7 = 3 and column 4 at 32 / 7 = 4, so cell
  // 3 belongs to column 3. Cell 91, the last, gives 80, since 640 / 7 = 91. The same sum serves
  // rows: a text row is 16 pixels high and a terminal cell two blocks, and 16 / (2 * block) is 8 /
  // block.
  int owner = 0;
  while (owner < count && (owner + 1) * 8 / block <= cell) ++owner;
  return owner;
}

// The picture as a terminal of this size should show it, centred on black: half blocks, and
// where the picture is 80 columns or wider, the program's text as characters.
}  // namespace

CellGrid ExpectedCells(const PixelStore& store, int columns, int rows, bool ascii) {
  // Cells around the centred picture stay black.
  CellGrid grid(rows, std::vector<Cell>(columns, Cell{0, 0, 0}));
  const BlockLayout layout = FitBlocks(columns, rows);
  // Below 80 cells a block is wider than 8 pixels, and neighbouring text columns would have to
  // share a cell.
  const bool text = layout.columns >= 80;
  for (int row = 0; row < layout.rows; ++row) {
    for (int column = 0; column < layout.columns; ++column) {
      CellColors blocks = CellOf(store, layout, column, row);
      if (ascii) {
        const int s = layout.block;
        // A cell in ASCII has one colour, so both halves take that of the whole area.
        blocks.top = blocks.bottom = AreaColor(store, column * s, row * 2 * s, s, 2 * s);
      }
      Cell cell{0, blocks.top, blocks.bottom};
      const int text_column = OwnerOf(column, layout.block, 80);
      const int text_row = OwnerOf(row, layout.block, 30);
      if (text && text_column < 80 && text_row < 30) {
        const Cell shown = TextCellOf(store, text_column, text_row);
        if (shown.character != 0) {
          const bool top_left =
              text_column * 8 / layout.block == column && text_row * 8 / layout.block == row;
          // With blocks of 4 a text cell covers two by two terminal cells: the character stands in
          // the top-left one, and the other three are blank in its background.
          cell = top_left ? shown : Cell{0, shown.bottom, shown.bottom};
        }
      }
      grid[layout.top + row][layout.left + column] = cell;
    }
  }
  return grid;
}

namespace {

std::string Shown(const Cell& cell) {
  // Gives "12/0" for two halves and "'K' 15/0" for a character.
  std::string text = std::to_string(cell.top) + "/" + std::to_string(cell.bottom);
  if (cell.character != 0)
    text = "'" + std::string(1, static_cast<char>(cell.character)) + "' " + text;
  return text;
}

}  // namespace

// Walks the expected grid and indexes the shown one alike, so the shown grid must be at least as
// large. Every difference is counted, but only the first five are named.
std::string Differences(const CellGrid& shown, const CellGrid& expected) {
  int count = 0;
  std::string named;
  for (std::size_t row = 0; row < expected.size(); ++row) {
    for (std::size_t column = 0; column < expected[row].size(); ++column) {
      if (shown[row][column] == expected[row][column]) continue;
      if (++count <= 5) {
        named += " (" + std::to_string(row) + "," + std::to_string(column) +
                 "): " + Shown(shown[row][column]) + " for " + Shown(expected[row][column]);
      }
    }
  }
  return count == 0 ? "" : std::to_string(count) + " cells differ:" + named;
}

bool ShowsHalfBlocks(const ScreenCells& screen) {
  // Whole blocks and blanks do not count, so a screen of those alone gives false.
  for (const auto& row : screen)
    for (const testing::ScreenCell& cell : row)
      if (cell.character == U'\u2580' || cell.character == U'\u2584') return true;
  return false;
}

std::uint64_t Passes(const std::string& stats) {
  const std::size_t at = stats.find("passes: ");
  // 8 is the length of "passes: "; the number ends at the first character that is no digit.
  return at == std::string::npos ? 0 : std::stoull(stats.substr(at + 8));
}

std::string TextGridRow(const ScreenCells& screen, int columns, int rows, int text_row) {
  const BlockLayout layout = FitBlocks(columns, rows);
  // In a terminal of 100 by 40 the blocks are 7 and the top is 2, so text row 3 is looked for in
  // row 2 + 24 / 7 = 5.
  const int row = layout.top + text_row * 8 / layout.block;
  std::string text;
  for (int text_column = 0; text_column < 80; ++text_column) {
    const int column = layout.left + text_column * 8 / layout.block;
    const bool there =
        row < static_cast<int>(screen.size()) && column < static_cast<int>(screen[row].size());
    const char32_t character = there ? screen[row][column].character : U' ';
    // Half blocks and other characters beyond ASCII become blanks, so a byte's index in the text
    // is its text column.
    text += character < 0x80 ? static_cast<char>(character) : ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string At(int column, const std::string& text) {
  // The column must be at least 1: 0 would turn -1 into an enormous count.
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
}

}  // namespace morvane::testing
