// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "platform/palette.h"
#include "platform/pixel_store.h"

namespace morvane {

// The pixel graphics a terminal may have.
enum class PixelProtocol { kSixel, kKitty };

// The whole picture as one image in a terminal's pixel graphics, pixel for pixel (640x480,
// unscaled): sixel made by libchafa, kitty's as an indexed PNG.
class PixelPicture {
 public:
  PixelPicture(PixelProtocol protocol, const Palette& palette);
  ~PixelPicture();
  PixelPicture(const PixelPicture&) = delete;
  PixelPicture& operator=(const PixelPicture&) = delete;

  // Appends the image of the picture, to be shown from the cursor's cell on.
  void Append(const PixelStore& store, std::string& out);
  // What takes the images away again before the terminal is given back (kitty keeps them).
  std::string_view Removal() const;

 private:
  struct Chafa;
  PixelProtocol protocol_;
  Palette palette_;
  std::string rgba_;
  Chafa* chafa_;
};

}  // namespace morvane
