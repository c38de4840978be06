// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace morvane {

// A colour number 0 to 15 as the picture holds it. A type of its own rather than a plain
// byte: stores through a byte may alias any object, which would make the compiler reload
// the walker's and the generator's state from memory after every plotted pixel.
enum class ColorNumber : std::uint8_t {};

// The display's picture: 640x480 colour numbers, row by row from the top.
// The graphics screen writes it; a host shows it through the default palette.
struct PixelStore {
  static constexpr int kWidth = 640;   // pixels a row
  static constexpr int kHeight = 480;  // rows

  std::array<ColorNumber, kWidth * kHeight> pixels{};  // row by row from the top

  // The first pixel of row y (0 at the top).
  ColorNumber* Row(int y) { return pixels.data() + y * kWidth; }
  const ColorNumber* Row(int y) const { return pixels.data() + y * kWidth; }
  // The colour number at column x of row y.
  std::uint8_t At(int x, int y) const { return static_cast<std::uint8_t>(pixels[y * kWidth + x]); }
  // Sets the pixel at column x of row y to colour number 0 to 15.
  void Set(int x, int y, int color) { pixels[y * kWidth + x] = ColorNumber(color); }
  // Sets every pixel to colour number 0 to 15.
  void Fill(int color) { pixels.fill(ColorNumber(color)); }
};

}  // namespace morvane
