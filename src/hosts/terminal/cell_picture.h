// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

#include "hosts/terminal/block_picture.h"
#include "hosts/terminal/text_cells.h"
#include "platform/pixel_store.h"
#include "platform/terminal_symbols.h"

namespace morvane {

// What one cell of the picture shows in the terminal: two blocks, or a character.
struct PictureCell {
  CellColors colors;   // the upper and lower block; a character's colour and background
  char character = 0;  // 0: blocks

  friend bool operator==(const PictureCell&, const PictureCell&) = default;
};

// The picture as the terminal's cells show it, by the block layout's rules:
// - each cell two blocks, the upper over the lower (BlockColor), or with kAscii symbols one
//   block of the cell's whole area, shown as a blank in its colour;
// - where the text grid falls on cells of its own (a block of 8 pixels or less, so that the
//   picture is 80 columns wide or more), a text cell that shows a character of the program's
//   font (TextReader) is drawn as that character in its colour on its background, in the
//   cell where the text cell's top-left falls, with its other cells blank in the background.
// Kept from frame to frame, so that the text is read anew only where the picture changed.
class CellPicture {
 public:
  CellPicture(const BlockLayout& layout, TerminalSymbols symbols);

  // Looks at the picture as it now is, against `shown` as the last frame had it (or, with
  // none, afresh): reads the text where it changed and marks the rows of cells to write.
  void Update(const PixelStore& store, const PixelStore* shown);
  // Whether row `row` of the picture's cells may show something else since the last frame.
  bool RowChanged(int row) const { return rows_changed_[static_cast<std::size_t>(row)]; }
  // The cell at `column`, `row`, counted in the picture.
  PictureCell At(const PixelStore& store, int column, int row) const;
  // Whether the text grid is drawn as text.
  bool ShowsText() const { return shows_text_; }

 private:
  const TextCell& Text(int column, int row) const {
    return text_[static_cast<std::size_t>(row * TextReader::kColumns + column)];
  }

  BlockLayout layout_;
  TerminalSymbols symbols_;
  bool shows_text_;
  TextReader reader_;
  std::vector<TextCell> text_;
  std::vector<bool> rows_changed_;
};

}  // namespace morvane
