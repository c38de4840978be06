// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <string>
#include <vector>

#include "hosts/terminal/block_picture.h"
#include "hosts/terminal/terminal_colors.h"
#include "platform/palette.h"

namespace morvane {

// Writes half-block cells to a terminal, keeping what it last wrote to each cell, where
// the cursor stands and which colours are set, so that only the cells that change are
// written, and colour codes and cursor moves only where they are needed.
class CellWriter {
 public:
  CellWriter(ColorDepth depth, const Palette& palette);

  // The terminal's size; everything it showed counts as unknown.
  void Resize(int columns, int rows);
  // The terminal's cells, cursor and colours count as unknown (it was cleared or may
  // show anything): every cell is written again.
  void Forget();
  // Clears the whole terminal; its cells still count as unknown.
  void Clear(std::string& out);
  // The cell at `column`, `row` (from 0) is to show these two colours.
  void Put(int column, int row, CellColors cell, std::string& out);

 private:
  static constexpr std::uint8_t kUnknown = 0xff;

  void SetColors(int foreground, int background, std::string& out);

  std::array<std::string, 16> foreground_codes_;
  std::array<std::string, 16> background_codes_;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<CellColors> shown_;
  int cursor_column_ = -1;  // -1: unknown
  int cursor_row_ = -1;
  int foreground_ = kUnknown;
  int background_ = kUnknown;
};

}  // namespace morvane
