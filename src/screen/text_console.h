// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <memory>

#include "platform/platform.h"
#include "runtime/text.h"
#include "screen/graphics_screen.h"
#include "screen/text_cursor.h"

namespace morvane {

// The text console on the graphics screen: the cursor on the 30x80 grid of 8x16 cells,
// printing, line ends and scrolling, and the keyboard poll with the break request.
class TextConsole {
 public:
  static constexpr int kRows = 30;
  static constexpr int kColumns = 80;

  // Chooses the enhanced or standard keyboard functions once, from "101KEY".
  TextConsole(Platform& platform, GraphicsScreen& screen, TextCursor& cursor);

  // Puts the cursor on row 1..30, column 1..80; run-time error 5 otherwise.
  void MoveCursor(int row, int column);
  // Draws the text from the cursor on; the cursor ends after its last character.
  void PrintText(const Text& text);
  // The cursor goes to column 1 of the next row; on row 30 the screen scrolls instead.
  void EndLine();
  // A text of count spaces; run-time error 15 for a count outside 0 to 32,750.
  Text Blanks(int count);
  // Takes at most one key, never waiting: the empty text when none is waiting, one byte
  // for an ordinary key, byte 0 and the scan code for an extended key.
  Text PollKey() {
    if (!keyboard_.KeyWaiting()) return Text();
    return TakeWaitingKey();
  }

  // A key wait begins (for those who watch the run).
  void BeginKeyWait() { platform_.watcher.KeyWaitBegins(); }
  // Between two polls of a key wait: lets the host sleep until it may have input.
  void IdleUntilKey() { platform_.keyboard.IdleUntilInput(); }

  const TextCursor& cursor() const { return cursor_; }

 private:
  Text TakeWaitingKey();
  [[noreturn]] void HonourBreak();
  // A cell's 16 rows of 8 pixels, each row one word in memory order.
  using CellImage = std::array<std::uint64_t, 16>;
  // The cell of the character in the text colour, drawn once for each colour it is used in.
  const CellImage& DrawnCell(std::uint8_t character);
  void WriteCell(std::uint8_t character);
  void Wrap(bool more_follows);
  void Scroll();

  Platform& platform_;
  Keyboard& keyboard_;  // the platform's, kept at hand for the poll
  GraphicsScreen& screen_;
  TextCursor& cursor_;
  // The cells drawn so far, and the colour each is drawn in (colours are 0 to 15, so 16
  // means not yet drawn). On the heap: 32 KiB would weigh on a small stack.
  struct DrawnCells {
    std::array<CellImage, 256> images{};
    std::array<std::uint8_t, 256> colors = MakeUndrawn();
    static constexpr std::array<std::uint8_t, 256> MakeUndrawn() {
      std::array<std::uint8_t, 256> colors{};
      colors.fill(16);
      return colors;
    }
  };
  std::unique_ptr<DrawnCells> drawn_ = std::make_unique<DrawnCells>();
};

// Byte-by-byte unsigned comparison; a text that is a prefix of the other is the lesser.
// Inline, since the doodling loop compares every poll's text with the empty one.
inline std::strong_ordering CompareText(const Text& a, const Text& b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca <=> cb;
  }
  return a.size() <=> b.size();
}

}  // namespace morvane
