// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "platform/palette.h"
#include "platform/pixel_store.h"

namespace morvane {

// The pixel graphics a terminal may have.
enum class PixelProtocol { kSixel, kKitty };

// The whole picture as one image in a terminal's pixel graphics, pixel for pixel (640x480,
// unscaled).
class PixelPicture {
 public:
  PixelPicture(PixelProtocol protocol, const Palette& palette)
      : protocol_(protocol), palette_(palette) {}

  // Appends the image of the picture, to be shown from the cursor's cell on.
  void Append(const PixelStore& store, std::string& out) const;
  // What takes the images away again before the terminal is given back (kitty keeps them).
  std::string_view Removal() const;

 private:
  PixelProtocol protocol_;
  Palette palette_;
};

}  // namespace morvane
