// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "hosts/terminal/pixel_picture.h"
#include "platform/palette.h"
#include "platform/pixel_store.h"

namespace morvane {

// The picture as an image of the kitty graphics protocol: an indexed PNG of 640x480, shown
// from the cursor's cell on, as image 1 in placement 1, so that each frame takes the place
// of the one before. At its own size, or, at a larger scale, over the whole cells that come
// nearest it, which the terminal scales it to. (libchafa's kitty output sends 32-bit pixels
// and scales them to a number of cells, which would not keep the picture exact.)
void AppendKittyImage(const PixelStore& store, const Palette& palette,
                      const PixelPlacement& placement, std::string& out);

// Takes the program's images away.
inline constexpr std::string_view kKittyRemoval = "\x1b_Ga=d,d=A,q=2\x1b\\";

}  // namespace morvane
