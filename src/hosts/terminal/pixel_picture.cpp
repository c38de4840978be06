// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/pixel_picture.h"

#include "hosts/terminal/kitty_image.h"
#include "hosts/terminal/sixel_image.h"

namespace morvane {

void PixelPicture::Append(const PixelStore& store, std::string& out) const {
  switch (protocol_) {
    case PixelProtocol::kSixel:
      AppendSixelImage(store, palette_, out);
      break;
    case PixelProtocol::kKitty:
      AppendKittyImage(store, palette_, out);
      break;
  }
}

std::string_view PixelPicture::Removal() const {
  return protocol_ == PixelProtocol::kKitty ? kKittyRemoval : "";
}

}  // namespace morvane
