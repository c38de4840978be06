// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/picture_layout.h"

#include <algorithm>

#include "platform/pixel_store.h"

namespace morvane {

// Fits the 640x480 picture into an output by integer division: in whole multiples where it fits,
// as a 4:3 shrink where it does not.
int WholeScaleFor(int width, int height) {
  return std::max(1, std::min(width / PixelStore::kWidth, height / PixelStore::kHeight));
}

PictureArea PlacePicture(int output_width, int output_height) {
  PictureArea area;
  if (output_width <= 0 || output_height <= 0) return area;
  if (output_width >= PixelStore::kWidth && output_height >= PixelStore::kHeight) {
    // An output of 1300x1000 gives factor 2, so a picture of 1280x960 at 10,20.
    const int scale = WholeScaleFor(output_width, output_height);
    area.width = PixelStore::kWidth * scale;
    area.height = PixelStore::kHeight * scale;
  } else if (output_width * PixelStore::kHeight <= output_height * PixelStore::kWidth) {
    // Narrower than 4:3: the width decides.
    area.width = output_width;
    // 500x400 comes here, as 240000 is at most 256000: the picture is 500x375, 12 rows down.
    area.height = output_width * PixelStore::kHeight / PixelStore::kWidth;
  } else {
    area.height = output_height;
    area.width = output_height * PixelStore::kWidth / PixelStore::kHeight;
  }
  area.x = (output_width - area.width) / 2;
  area.y = (output_height - area.height) / 2;
  return area;
}

}  // namespace morvane
