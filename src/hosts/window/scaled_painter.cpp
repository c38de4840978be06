// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/scaled_painter.h"

#include <algorithm>
#include <cstring>

namespace morvane {

namespace {

// Bands closer than this many rows are painted as one.
constexpr int kBandGap = 8;

// The output-to-picture map of one axis and its inverse.
template <std::size_t N>
void MakeMaps(int picture_size, int area_size, std::vector<std::int16_t>& of,
              std::array<int, N>& first) {
  of.resize(static_cast<std::size_t>(area_size));
  for (int at = 0; at < area_size; ++at) {
    // Rounds down: enlarged from 640 to 1280, output column 5 shows picture column 2; shrunk to
    // 320, it shows column 10 and the odd columns are skipped.
    of[static_cast<std::size_t>(at)] = static_cast<std::int16_t>(
        static_cast<long long>(at) * picture_size / std::max(area_size, 1));
  }
  // The map never decreases, so one forward pass finds every first entry. A skipped column gets
  // the same entry as the next one, an empty span; the last entry is the area's size.
  int at = 0;
  for (int p = 0; p <= picture_size; ++p) {
    while (at < area_size && of[static_cast<std::size_t>(at)] < p) ++at;
    first[static_cast<std::size_t>(p)] = at;
  }
}

}  // namespace

std::vector<Rect> ChangedBands(const PictureChange& change) {
  std::vector<Rect> bands;
  for (int y = 0; y < PixelStore::kHeight; ++y) {
    const RowChange& row = change[static_cast<std::size_t>(y)];
    if (row.empty()) continue;
    // With row 10 changed the band's bottom is 11: row 18 still joins it, row 19 starts a new
    // band.
    if (!bands.empty() && y - bands.back().bottom < kBandGap) {
      Rect& band = bands.back();
      band.left = std::min(band.left, int{row.left});
      // A row's right is its last changed column, a band's is one past it.
      band.right = std::max(band.right, row.right + 1);
      band.bottom = y + 1;
    } else {
      bands.push_back({row.left, y, row.right + 1, y + 1});
    }
  }
  return bands;
}

void ScaledPainter::Resize(int width, int height) {
  // The area comes first, since both maps are made to its size.
  area_ = PlacePicture(width, height);
  MakeMaps(PixelStore::kWidth, area_.width, column_of_, first_column_);
  MakeMaps(PixelStore::kHeight, area_.height, row_of_, first_row_);
}

// The exclusive edges use the same tables, which is why these have an entry past the last column
// and row. Neighbouring rectangles therefore meet without gap or overlap.
Rect ScaledPainter::OutputOf(const Rect& picture_rect) const {
  return {area_.x + first_column_[static_cast<std::size_t>(picture_rect.left)],
          area_.y + first_row_[static_cast<std::size_t>(picture_rect.top)],
          area_.x + first_column_[static_cast<std::size_t>(picture_rect.right)],
          area_.y + first_row_[static_cast<std::size_t>(picture_rect.bottom)]};
}

Rect ScaledPainter::Paint(const PixelStore& picture, const Rect& picture_rect, std::uint8_t* output,
                          int pitch) const {
  const Rect out = OutputOf(picture_rect);
  // In a shrunk picture a narrow rectangle can fall wholly on skipped columns or rows.
  if (out.empty()) return out;
  const auto width = static_cast<std::size_t>(out.right - out.left);
  const std::uint32_t* previous = nullptr;
  int previous_row = -1;
  for (int oy = out.top; oy < out.bottom; ++oy) {
    auto* to = reinterpret_cast<std::uint32_t*>(output + static_cast<std::ptrdiff_t>(oy) * pitch) +
               out.left;
    const int row = row_of_[static_cast<std::size_t>(oy - area_.y)];
    if (row == previous_row) {
      // A picture row shown on several output rows is converted once.
      std::memcpy(to, previous, width * sizeof(std::uint32_t));
      continue;
    }
    const ColorNumber* from = picture.Row(row);
    // The maps count from the area's corner, not the output's.
    const std::int16_t* column = column_of_.data() + (out.left - area_.x);
    // Colour numbers are below 16; the mask keeps a stray one from reading past the table.
    for (std::size_t x = 0; x < width; ++x) {
      to[x] = colours_[static_cast<std::uint8_t>(from[column[x]]) & 15];
    }
    // Points into the output itself, so it holds only for this call's rows and width.
    previous = to;
    previous_row = row;
  }
  return out;
}

}  // namespace morvane
