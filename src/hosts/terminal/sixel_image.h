// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "platform/palette.h"
#include "platform/pixel_store.h"

namespace morvane {

// The picture as one sixel image, each pixel `scale` x `scale` pixels of the image (640x480
// at its own size), shown from the cursor's cell on: the 16 colours as its colour registers
// and every pixel in its colour. Sixel gives a colour in whole percents, so a component
// comes back within 1 of its value.
//
// Written here rather than by libchafa: chafa takes any picture through a quantiser on
// the way, which made the doodling loop run at well under half its speed while frames
// were drawn; a picture of 16 indexed colours needs only its bits sorted into sixels.
void AppendSixelImage(const PixelStore& store, const Palette& palette, int scale, std::string& out);

}  // namespace morvane
