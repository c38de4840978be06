// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace morvane {

// The text console's cursor on the 30x80 grid. The graphics screen homes it when it
// selects the mode or clears the screen; the console moves it.
struct TextCursor {
  std::uint8_t cursor_row = 1;     // 1 to 30
  std::uint8_t cursor_column = 1;  // 1 to 80
  // A text ended in the bottom-right cell: the cursor stands, logically, at column 1 of
  // row 30 and a scroll is owed to the next output.
  bool wrap_pending = false;

  void Home() {
    cursor_row = 1;
    cursor_column = 1;
    wrap_pending = false;
  }
};

}  // namespace morvane
