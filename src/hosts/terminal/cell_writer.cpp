// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/cell_writer.h"

namespace morvane {

namespace {

constexpr std::string_view kUpperHalf = "\u2580";
constexpr std::string_view kLowerHalf = "\u2584";
constexpr std::string_view kFullBlock = "\u2588";

}  // namespace

CellWriter::CellWriter(ColorDepth depth, const Palette& palette, TerminalSymbols symbols)
    : symbols_(symbols) {
  for (int color = 0; color < 16; ++color) {
    AppendColor(foreground_codes_[color], depth, palette, color, false);
    AppendColor(background_codes_[color], depth, palette, color, true);
  }
}

void CellWriter::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  shown_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), {});
  Forget();
}

void CellWriter::Forget() {
  std::fill(shown_.begin(), shown_.end(), Shown{{kUnknown, kUnknown}, 0});
  cursor_column_ = -1;
  cursor_row_ = -1;
  foreground_ = kUnknown;
  background_ = kUnknown;
}

void CellWriter::Clear(std::string& out) {
  Forget();
  SetColors(15, 0, out);
  out += "\x1b[2J";
  // Not every terminal clears in the colour set (and tmux keeps no colour for cleared
  // cells): the cells count as unknown still, to be written one by one.
}

void CellWriter::SetColors(int foreground, int background, std::string& out) {
  if (foreground == foreground_ && background == background_) return;
  out += "\x1b[";
  if (foreground != foreground_) {
    out += foreground_codes_[foreground];
    if (background != background_) out += ';';
  }
  if (background != background_) out += background_codes_[background];
  out += 'm';
  foreground_ = foreground;
  background_ = background;
}

bool CellWriter::Reach(int column, int row, const Shown& cell, std::string& out) {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return false;
  Shown& shown = shown_[static_cast<std::size_t>(row) * columns_ + column];
  if (shown == cell) return false;
  shown = cell;
  if (row == cursor_row_ && cursor_column_ >= 0 && column > cursor_column_) {
    // Further along the same row: a move right is shorter than a place.
    const int by = column - cursor_column_;
    out += by == 1 ? "\x1b[C" : "\x1b[" + std::to_string(by) + 'C';
  } else if (column != cursor_column_ || row != cursor_row_) {
    out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
  }
  return true;
}

void CellWriter::Advance(int column, int row) {
  // After the last column the cursor waits to wrap: where it stands is better not relied on.
  cursor_row_ = row;
  cursor_column_ = column + 1 < columns_ ? column + 1 : -1;
}

void CellWriter::Put(int column, int row, CellColors cell, std::string& out) {
  if (symbols_ == TerminalSymbols::kAscii) cell.bottom = cell.top;  // one colour a cell
  if (!Reach(column, row, {cell, 0}, out)) return;
  // Of the ways to show the cell, the one that needs the fewest colour changes.
  if (cell.top == cell.bottom) {
    if (background_ == cell.top) {
      out += ' ';
    } else if (foreground_ == cell.top && symbols_ == TerminalSymbols::kBlocks) {
      out += kFullBlock;
    } else {
      SetColors(foreground_ == kUnknown ? cell.top : foreground_, cell.top, out);
      out += ' ';
    }
  } else {
    const int upper_cost = (foreground_ != cell.top) + (background_ != cell.bottom);
    const int lower_cost = (foreground_ != cell.bottom) + (background_ != cell.top);
    if (lower_cost < upper_cost) {
      SetColors(cell.bottom, cell.top, out);
      out += kLowerHalf;
    } else {
      SetColors(cell.top, cell.bottom, out);
      out += kUpperHalf;
    }
  }
  Advance(column, row);
}

void CellWriter::PutCharacter(int column, int row, char character, std::uint8_t foreground,
                              std::uint8_t background, std::string& out) {
  if (!Reach(column, row, {{foreground, background}, character}, out)) return;
  SetColors(foreground, background, out);
  out += character;
  Advance(column, row);
}

}  // namespace morvane
