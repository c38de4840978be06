// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/cell_picture.h"

#include <algorithm>
#include <cstring>

namespace morvane {

namespace {

// Whether pixel rows `top` to `top + height` (clipped to the picture) differ.
bool RowsDiffer(const PixelStore& store, const PixelStore& shown, int top, int height) {
  // With blocks of 9, cell row 26 would cover pixel rows 468 to 485, so it stops at 480.
  const int bottom = std::min(top + height, PixelStore::kHeight);
  // A negative difference would turn into a huge size below.
  if (top >= bottom) return false;
  const std::size_t offset = static_cast<std::size_t>(top) * PixelStore::kWidth;
  const std::size_t size = static_cast<std::size_t>(bottom - top) * PixelStore::kWidth;
  return std::memcmp(store.pixels.data() + offset, shown.pixels.data() + offset, size) != 0;
}

}  // namespace

// The text cells are allocated only when text is shown, so shows_text_ must be checked before Text
// is called.
CellPicture::CellPicture(const BlockLayout& layout, TerminalSymbols symbols)
    : layout_(layout),
      symbols_(symbols),
      shows_text_(layout.block <= kMostBlockForText),
      text_(shows_text_ ? TextReader::kColumns * TextReader::kRows : 0),
      rows_changed_(static_cast<std::size_t>(layout.rows), true) {}

void CellPicture::Update(const PixelStore& store, const PixelStore* shown) {
  const int cell_height = 2 * layout_.block;
  for (int row = 0; row < layout_.rows; ++row) {
    // Every mark is set anew here, so changes do not add up over calls: with blocks of 8, cell row
    // 3 compares pixel rows 48 to 63.
    rows_changed_[static_cast<std::size_t>(row)] =
        shown == nullptr || RowsDiffer(store, *shown, row * cell_height, cell_height);
  }
  if (!shows_text_) return;
  for (int text_row = 0; text_row < TextReader::kRows; ++text_row) {
    // An unchanged text row keeps the cells read in an earlier call.
    if (shown != nullptr &&
        !RowsDiffer(store, *shown, text_row * TextReader::kCellHeight, TextReader::kCellHeight)) {
      continue;
    }
    for (int column = 0; column < TextReader::kColumns; ++column) {
      text_[static_cast<std::size_t>(text_row * TextReader::kColumns + column)] =
          reader_.Read(store, column, text_row);
    }
    // The text row's cells may change from text to blocks or back, whatever their own
    // pixels did.
    const int end = std::min(FirstCellOfText(text_row + 1, layout_.block), layout_.rows);
    // This only adds marks to those set above, so it has to come after that loop.
    for (int row = FirstCellOfText(text_row, layout_.block); row < end; ++row) {
      rows_changed_[static_cast<std::size_t>(row)] = true;
    }
  }
}

// Text comes from what the last Update read, block colours from the store given here, so both
// calls need the same picture. Cells beyond the text grid, or whose text cell holds no character,
// fall through to blocks.
PictureCell CellPicture::At(const PixelStore& store, int column, int row) const {
  const int block = layout_.block;
  if (shows_text_) {
    const int text_column = TextOfCell(column, block);
    const int text_row = TextOfCell(row, block);
    if (text_column < TextReader::kColumns && text_row < TextReader::kRows) {
      const TextCell& text = Text(text_column, text_row);
      if (text.character != 0) {
        const bool first = column == FirstCellOfText(text_column, block) &&
                           row == FirstCellOfText(text_row, block);
        if (first) return {{text.foreground, text.background}, text.character};
        // Equal colours and no character make a blank, so the character is drawn once however many
        // cells its text cell spans.
        return {{text.background, text.background}, 0};
      }
    }
  }
  const int x = column * block;
  const int y = row * 2 * block;
  if (symbols_ == TerminalSymbols::kAscii) {
    // With blocks of 10, the cell at column 3, row 2 counts the 10 by 20 pixels from (30, 40).
    const std::uint8_t color = AreaColor(store, x, y, block, 2 * block);
    return {{color, color}, 0};
  }
  return {CellOf(store, layout_, column, row), 0};
}

}  // namespace morvane
