// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace morvane {

// Where the 640x480 picture goes in a window: an area in output pixels.
struct PictureArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const PictureArea&, const PictureArea&) = default;
};

// The largest whole factor at which the picture fits in an area of this size; at least 1.
int WholeScaleFor(int width, int height);

// The picture in an output of this size: at the largest whole factor that fits, centred,
// the rest black. In an output smaller than the picture it is made as large as fits, still
// 4:3, so that it is always whole.
PictureArea PlacePicture(int output_width, int output_height);

}  // namespace morvane
