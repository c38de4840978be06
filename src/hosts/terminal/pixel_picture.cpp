// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/pixel_picture.h"

#include "hosts/terminal/kitty_image.h"
#include "hosts/terminal/sixel_image.h"

namespace morvane {

namespace {

// Rounds up, so a cell that is only partly covered still counts; holds for a of 0 or more and b
// above 0.
int CeilDiv(int a, int b) {
  return (a + b - 1) / b;
}

int RoundDiv(int a, int b) {
  return (a + b / 2) / b;
}

}  // namespace

std::optional<PixelPlacement> FitPixels(int columns, int rows, int pixel_width, int pixel_height,
                                        int most_scale) {
  if (columns <= 0 || rows <= 0 || pixel_width <= 0 || pixel_height <= 0) return std::nullopt;
  // Cell sizes are rounded down, so the cells needed are never undercounted; the floor of 1 keeps
  // the divisions below valid when there are fewer pixels than cells.
  const int cell_width = std::max(pixel_width / columns, 1);
  const int cell_height = std::max(pixel_height / rows, 1);
  std::optional<PixelPlacement> placement;
  for (int scale = 1; scale <= most_scale; ++scale) {
    const int width = scale * PixelStore::kWidth;
    const int height = scale * PixelStore::kHeight;
    const int across = CeilDiv(width, cell_width);
    const int down = CeilDiv(height, cell_height);
    // Width and height only grow with the scale, so the first misfit ends the search and the last
    // fit stands. With 100x40 cells on 1000x800 pixels, scale 1 takes 64x24 cells at left 18, top
    // 7; scale 2 is 1280 wide and stops the loop.
    if (width > pixel_width || across > columns || down >= rows) break;
    placement = PixelPlacement{scale,
                               across,
                               down,
                               (columns - across) / 2,
                               (rows - 1 - down) / 2,
                               std::max(RoundDiv(width, cell_width), 1),
                               std::max(RoundDiv(height, cell_height), 1)};
  }
  return placement;
}

// Draws with the palette copied at construction, so a palette change needs a new PixelPicture.
void PixelPicture::Append(const PixelStore& store, std::string& out) const {
  switch (protocol_) {
    case PixelProtocol::kSixel:
      AppendSixelImage(store, palette_, placement_.scale, out);
      break;
    case PixelProtocol::kKitty:
      AppendKittyImage(store, palette_, placement_, out);
      break;
  }
}

std::string_view PixelPicture::Removal() const {
  return protocol_ == PixelProtocol::kKitty ? kKittyRemoval : "";
}

}  // namespace morvane
