// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Cutting a square out of a picture and making it smaller, for the program's icons.
// Standard library only.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace morvane::icon_tool {

// A picture of 8-bit red, green and blue, row by row from the top.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3

  const std::uint8_t* At(int x, int y) const { return rgb.data() + (y * width + x) * 3; }
};

// The square of `side` pixels whose top left corner is (left, top). False when it does not
// lie wholly inside the picture.
inline bool CutSquare(const RgbPicture& picture, int left, int top, int side, RgbPicture& square) {
  if (side < 1 || left < 0 || top < 0 || left > picture.width - side ||
      top > picture.height - side) {
    return false;
  }
  square = RgbPicture{side, side, {}};
  square.rgb.reserve(static_cast<std::size_t>(side) * side * 3);
  for (int y = top; y < top + side; ++y) {
    const std::uint8_t* row = picture.At(left, y);
    square.rgb.insert(square.rgb.end(), row, row + side * 3);
  }
  return true;
}

// The share of source pixel `source` (of `from`) that falls into target pixel `target` (of
// `to`), when a line of `from` pixels is laid onto one of `to` pixels.
inline double Overlap(int source, int target, int from, int to) {
  const double start =
      std::max(static_cast<double>(source) * to, static_cast<double>(target) * from);
  const double end =
      std::min(static_cast<double>(source + 1) * to, static_cast<double>(target + 1) * from);
  return end > start ? (end - start) / from : 0.0;
}

// The square picture made `size` pixels wide (no larger than it is): every new pixel is the
// mean of the old pixels under it, each weighted by how much of it lies there, so that fine
// lines fade rather than vanish and the colours keep their balance.
inline RgbPicture ScaleSquare(const RgbPicture& square, int size) {
  const int from = square.width;
  RgbPicture scaled{size, size,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 3)};
  for (int ty = 0; ty < size; ++ty) {
    const int first_y = ty * from / size;
    const int last_y = std::min(from - 1, ((ty + 1) * from - 1) / size);
    for (int tx = 0; tx < size; ++tx) {
      const int first_x = tx * from / size;
      const int last_x = std::min(from - 1, ((tx + 1) * from - 1) / size);
      double sum[3] = {0, 0, 0};
      double weight_sum = 0;
      for (int sy = first_y; sy <= last_y; ++sy) {
        const double wy = Overlap(sy, ty, from, size);
        for (int sx = first_x; sx <= last_x; ++sx) {
          const double weight = wy * Overlap(sx, tx, from, size);
          const std::uint8_t* pixel = square.At(sx, sy);
          for (int c = 0; c < 3; ++c) sum[c] += weight * pixel[c];
          weight_sum += weight;
        }
      }
      std::uint8_t* out = scaled.rgb.data() + (static_cast<std::size_t>(ty) * size + tx) * 3;
      for (int c = 0; c < 3; ++c) {
        out[c] = static_cast<std::uint8_t>(std::lround(sum[c] / weight_sum));
      }
    }
  }
  return scaled;
}

}  // namespace morvane::icon_tool
