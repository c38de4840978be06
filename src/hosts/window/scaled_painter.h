// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/window/frame_handover.h"
#include "hosts/window/picture_layout.h"
#include "platform/pixel_store.h"

namespace morvane {

// A rectangle, left and top inclusive, right and bottom exclusive.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool empty() const { return left >= right || top >= bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The rows that changed, gathered into bands of neighbouring rows, each as wide as its
// widest row: fewer and larger rectangles to paint and to put on the screen.
std::vector<Rect> ChangedBands(const PictureChange& change);

// Paints the picture, or parts of it, into an output of 32-bit pixels of a given size,
// where PlacePicture puts it: each output pixel shows the picture's pixel it falls on.
class ScaledPainter {
 public:
  // The output's size; the maps from output to picture are made here once.
  void Resize(int width, int height);
  // Each colour number's pixel value in the output's format.
  void SetColours(const std::array<std::uint32_t, 16>& colours) { colours_ = colours; }

  const PictureArea& area() const { return area_; }
  // The output rectangle that shows this rectangle of the picture.
  Rect OutputOf(const Rect& picture_rect) const;
  // Paints this rectangle of the picture into the output (`pitch` bytes a row); the output
  // rectangle painted.
  Rect Paint(const PixelStore& picture, const Rect& picture_rect, std::uint8_t* output,
             int pitch) const;

 private:
  PictureArea area_;
  std::array<std::uint32_t, 16> colours_{};
  // For each output column (row) of the area, the picture's column (row) it shows.
  std::vector<std::int16_t> column_of_;
  std::vector<std::int16_t> row_of_;
  // For each picture column (row) and one past the last, the first output column (row)
  // that shows it or one after it.
  std::array<int, PixelStore::kWidth + 1> first_column_{};
  std::array<int, PixelStore::kHeight + 1> first_row_{};
};

}  // namespace morvane
