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
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  std::array<ColorNumber, kWidth * kHeight> pixels{};

  ColorNumber* Row(int y) { return pixels.data() + y * kWidth; }
  const ColorNumber* Row(int y) const { return pixels.data() + y * kWidth; }
  std::uint8_t At(int x, int y) const { return static_cast<std::uint8_t>(pixels[y * kWidth + x]); }
  void Set(int x, int y, int color) { pixels[y * kWidth + x] = ColorNumber(color); }
  void Fill(int color) { pixels.fill(ColorNumber(color)); }
};

}  // namespace morvane
