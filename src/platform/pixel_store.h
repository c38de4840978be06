// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace morvane {

// The display's picture: 640x480 colour numbers, row by row from the top.
// The graphics screen writes it; a host shows it through the default palette.
struct PixelStore {
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  std::array<std::uint8_t, kWidth * kHeight> pixels{};

  std::uint8_t* Row(int y) { return pixels.data() + y * kWidth; }
  const std::uint8_t* Row(int y) const { return pixels.data() + y * kWidth; }
  std::uint8_t At(int x, int y) const { return pixels[y * kWidth + x]; }
};

}  // namespace morvane
