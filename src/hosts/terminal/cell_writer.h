// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <string>
#include <vector>

#include "hosts/terminal/block_picture.h"
#include "hosts/terminal/terminal_colors.h"
#include "platform/palette.h"
#include "platform/terminal_symbols.h"

namespace morvane {

// Writes cells to a terminal, half blocks or characters, keeping what it last wrote to each
// cell, where the cursor stands and which colours are set, so that only the cells that
// change are written, and colour codes and cursor moves only where they are needed. With
// kAscii symbols a cell of one colour is always a blank in that background.
class CellWriter {
 public:
  CellWriter(ColorDepth depth, const Palette& palette,
             TerminalSymbols symbols = TerminalSymbols::kBlocks);

  // The terminal's size; everything it showed counts as unknown.
  void Resize(int columns, int rows);
  // The terminal's cells, cursor and colours count as unknown (it was cleared or may
  // show anything): every cell is written again.
  void Forget();
  // Clears the whole terminal; its cells still count as unknown.
  void Clear(std::string& out);
  // The cell at `column`, `row` (from 0) is to show these two colours.
  void Put(int column, int row, CellColors cell, std::string& out);
  // The cell is to show this printable US-ASCII character in a colour on a background.
  void PutCharacter(int column, int row, char character, std::uint8_t foreground,
                    std::uint8_t background, std::string& out);

 private:
  static constexpr std::uint8_t kUnknown = 0xff;

  // What a cell shows: its two colours, and a character in the first on the second (0 for
  // half blocks).
  struct Shown {
    CellColors colors;
    char character = 0;

    friend bool operator==(const Shown&, const Shown&) = default;
  };

  // Moves the cursor to the cell, and notes what it is to show; false when it shows that
  // already or lies outside the terminal.
  bool Reach(int column, int row, const Shown& cell, std::string& out);
  // The cursor has written the cell at `column` of `row`.
  void Advance(int column, int row);
  void SetColors(int foreground, int background, std::string& out);

  std::array<std::string, 16> foreground_codes_;
  std::array<std::string, 16> background_codes_;
  TerminalSymbols symbols_;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<Shown> shown_;
  int cursor_column_ = -1;  // -1: unknown
  int cursor_row_ = -1;
  int foreground_ = kUnknown;
  int background_ = kUnknown;
};

}  // namespace morvane
