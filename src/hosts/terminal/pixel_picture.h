// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/palette.h"
#include "platform/pixel_store.h"

namespace morvane {

// The pixel graphics a terminal may have.
enum class PixelProtocol { kSixel, kKitty };

// Where the picture stands in a terminal window of `columns` by `rows` cells and
// `pixel_width` by `pixel_height` pixels: at the largest whole factor of its size, up to
// `most_scale`, with which it fits, with a row to spare below (an image that reached the last
// row would scroll the screen), in the middle.
struct PixelPlacement {
  int scale = 1;    // each pixel of the picture is scale x scale pixels of the terminal's
  int columns = 0;  // the cells it reaches over, the last ones perhaps in part
  int rows = 0;
  int left = 0;  // its first column and row, from 0
  int top = 0;
  // The whole cells that come nearest its size (where the cells do not divide it).
  int nearest_columns = 0;
  int nearest_rows = 0;

  friend bool operator==(const PixelPlacement&, const PixelPlacement&) = default;
};
// Nothing where the terminal gives no size in pixels or not even the picture's own size fits.
std::optional<PixelPlacement> FitPixels(int columns, int rows, int pixel_width, int pixel_height,
                                        int most_scale);

// The whole picture as one image in a terminal's pixel graphics, pixel for pixel, shown at
// a whole factor of its size: kitty scales its image itself over the placement's cells (a
// size that costs no bytes), a sixel image is sent at that size.
class PixelPicture {
 public:
  PixelPicture(PixelProtocol protocol, const Palette& palette, const PixelPlacement& placement)
      : protocol_(protocol), palette_(palette), placement_(placement) {}

  // Appends the image of the picture, to be shown from the cursor's cell on.
  void Append(const PixelStore& store, std::string& out) const;
  // What takes the images away again before the terminal is given back (kitty keeps them).
  std::string_view Removal() const;

 private:
  PixelProtocol protocol_;
  Palette palette_;
  PixelPlacement placement_;
};

}  // namespace morvane
