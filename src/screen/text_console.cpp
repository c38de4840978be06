// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/text_console.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "runtime/program_end.h"
#include "screen/glyphs.h"
#include "screen/start_environment.h"

namespace morvane {

namespace {

// Prints text by copying 8x16 cell images into the pixel store, and turns waiting keys into texts.
// PrintText passes each character to WriteCell, which gets its image from DrawnCell, then advances
// the cursor and calls Wrap past column 80. The cursor's wrap_pending flag puts off the scroll
// owed by a text that ends in the bottom-right cell, so the full last row stays in place until
// more is printed. A break request is checked when printing starts and when a key is taken, and
// ends the program.
constexpr int kIllegalFunctionCall = 5;
constexpr int kStringTooLong = 15;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// For each glyph row byte, the 8 pixel bytes in memory order (leftmost first): 0xFF where
// the bit is set, 0 elsewhere.
constexpr std::array<std::uint64_t, 256> MakeRowMasks() {
  std::array<std::uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits)
    for (int x = 0; x < 8; ++x)
      if (bits & (0x80 >> x)) {
        // Bit 0x80 is the leftmost pixel and must land at the lowest address: byte 0 of the word
        // on a little-endian host, byte 7 on a big-endian one.
        const int byte = std::endian::native == std::endian::little ? x : 7 - x;
        masks[bits] |= std::uint64_t{0xFF} << (8 * byte);
      }
  return masks;
}
constexpr std::array<std::uint64_t, 256> kRowMasks = MakeRowMasks();

}  // namespace

TextConsole::TextConsole(Platform& platform, GraphicsScreen& screen, TextCursor& cursor)
    : platform_(platform), keyboard_(platform.keyboard), screen_(screen), cursor_(cursor) {
  const EnvFlag key_101 = StartEnvironment::Read(platform.environment).key_101;
  const bool enhanced =
      key_101 == EnvFlag::kYes || (key_101 == EnvFlag::kUnset && kEnhancedKeyboardPresent);
  platform.keyboard.SetEnhanced(enhanced);
}

void TextConsole::MoveCursor(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns)
    StopWithError(platform_, kIllegalFunctionCall);
  cursor_.cursor_row = static_cast<std::uint8_t>(row);
  cursor_.cursor_column = static_cast<std::uint8_t>(column);
  cursor_.wrap_pending = false;
}

void TextConsole::PrintText(const Text& text) {
  if (platform_.keyboard.break_requested()) HonourBreak();
  const std::size_t n = text.size();
  if (cursor_.wrap_pending) {
    // Printing nothing leaves the scroll still owed.
    if (n == 0) return;
    Scroll();
    cursor_.wrap_pending = false;
  } else if (cursor_.cursor_column + n - 1 > kColumns && n <= kColumns) {
    // A text that would cross the right edge starts on the next row instead: from column 75, 6
    // characters end at column 80 and stay, 7 move down. One longer than 80 fits no row, so it
    // starts here and wraps.
    EndLine();
  }
  for (std::size_t i = 0; i < n; ++i) {
    WriteCell(static_cast<std::uint8_t>(text[i]));
    if (++cursor_.cursor_column > kColumns) Wrap(i + 1 < n);
  }
}

void TextConsole::EndLine() {
  // After a text that filled row 30 this scrolls twice, once for the owed wrap and once for the
  // line end, leaving a blank row between.
  if (cursor_.wrap_pending) {
    Scroll();
    cursor_.wrap_pending = false;
  }
  cursor_.cursor_column = 1;
  if (cursor_.cursor_row < kRows) {
    ++cursor_.cursor_row;
  } else {
    Scroll();
  }
}

Text TextConsole::Blanks(int count) {
  if (count < 0 || count > static_cast<int>(kMaxTextLength))
    StopWithError(platform_, kStringTooLong);
  return Text(static_cast<std::size_t>(count), ' ');
}

Text TextConsole::TakeWaitingKey() {
  if (platform_.keyboard.end_requested()) EndProgram(platform_);
  if (platform_.keyboard.break_requested()) HonourBreak();
  const Key key = platform_.keyboard.TakeKey();
  // Character code 224 marks an extended key as 0 does; both give a text beginning with byte 0.
  if (key.char_code == 0 || key.char_code == 224) {
    return Text{'\0', static_cast<char>(key.scan_code)};
  }
  return Text(1, static_cast<char>(key.char_code));
}

void TextConsole::HonourBreak() {
  platform_.keyboard.ClearBreak();
  platform_.keyboard.DiscardKeys();
  EndProgram(platform_);
}

const TextConsole::CellImage& TextConsole::DrawnCell(std::uint8_t character) {
  const std::uint8_t color = screen_.text_color();
  CellImage& image = drawn_->images[character];
  // Only one image is kept per character, so going from colour 15 to 4 and back draws it three
  // times.
  if (drawn_->colors[character] != color) {
    // Each glyph row becomes 8 pixels at once: a byte of 0xFF for each set bit, masked
    // with the text colour in every byte.
    const Glyph& glyph = kGlyphs[character];
    const std::uint64_t ink = color * 0x0101010101010101ULL;
    for (int row = 0; row < kCellHeight; ++row) image[row] = kRowMasks[glyph[row]] & ink;
    drawn_->colors[character] = color;
  }
  return image;
}

void TextConsole::WriteCell(std::uint8_t character) {
  // Every colour pick reprints the status line, a bounce in the doodling loop included, so
  // its cells are copied from images kept for the text colour rather than made again.
  const CellImage& image = DrawnCell(character);
  const int x0 = (cursor_.cursor_column - 1) * kCellWidth;
  const int y0 = (cursor_.cursor_row - 1) * kCellHeight;
  PixelStore& store = screen_.store();
  for (int row = 0; row < kCellHeight; ++row)
    std::memcpy(store.Row(y0 + row) + x0, &image[row], sizeof image[row]);
}

void TextConsole::Wrap(bool more_follows) {
  cursor_.cursor_column = 1;
  if (cursor_.cursor_row < kRows) {
    ++cursor_.cursor_row;
  } else if (more_follows) {
    Scroll();
  } else {
    cursor_.wrap_pending = true;
  }
}

void TextConsole::Scroll() {
  PixelStore& store = screen_.store();
  const std::size_t row_bytes = PixelStore::kWidth;
  // Source and destination overlap, hence memmove. The cursor is left alone; callers set it.
  std::memmove(store.Row(0), store.Row(kCellHeight),
               row_bytes * (PixelStore::kHeight - kCellHeight));
  std::fill(store.Row(PixelStore::kHeight - kCellHeight), store.Row(0) + store.pixels.size(),
            ColorNumber(0));
}

}  // namespace morvane
