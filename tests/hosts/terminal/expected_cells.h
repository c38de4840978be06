// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/pixel_store.h"
#include "screen_cells.h"

namespace morvane::testing {

// The time of day every run of these tests is frozen at.
inline constexpr const char* kClock = "12:00:00";

// The headless picture at the first key wait (the title) and the second (the report) for
// this key script, drawn with snapshots into `folder`.
struct HeadlessPictures {
  std::unique_ptr<PixelStore> title = std::make_unique<PixelStore>();
  std::unique_ptr<PixelStore> report = std::make_unique<PixelStore>();
};
HeadlessPictures DrawHeadless(const std::string& keys, const std::filesystem::path& folder);

// What the terminal's cells show: a character of the program's text in a colour on a
// background, or (character 0) the colours of the upper and lower half; -1 for a colour
// outside the palette or a cell that shows neither.
struct Cell {
  char32_t character = 0;
  int top = -1;
  int bottom = -1;

  friend bool operator==(const Cell&, const Cell&) = default;
};
using CellGrid = std::vector<std::vector<Cell>>;

// The colour numbers a terminal's screen shows, cell by cell.
CellGrid ShownCells(const ScreenCells& screen, int columns, int rows);
// The picture as a terminal of this size should show it, centred on black: half blocks
// (with `ascii`, one block of each cell's whole area), and where the picture is 80 columns
// or wider, the program's text as characters.
CellGrid ExpectedCells(const PixelStore& store, int columns, int rows, bool ascii = false);
// The cells that differ, the first few named; empty when none does.
std::string Differences(const CellGrid& shown, const CellGrid& expected);

bool ShowsHalfBlocks(const ScreenCells& screen);
// The doodling's passes, from the --stats line.
std::uint64_t Passes(const std::string& stats);
// The characters the terminal shows at the top-left cells of one row of the text grid (a
// blank where it shows none), trailing blanks left out.
std::string TextGridRow(const ScreenCells& screen, int columns, int rows, int text_row);
// A text as the console places it: at `column` (from 1) of its row.
std::string At(int column, const std::string& text);

}  // namespace morvane::testing
