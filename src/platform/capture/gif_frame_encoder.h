// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "platform/capture/changed_rect.h"
#include "platform/palette.h"
#include "platform/pixel_store.h"

struct GifFileType;

namespace morvane {

// Writes the start of a GIF file through `gif`: version 89a (for the frames' delays) and a
// 640x480 canvas with the 16 colours as its global colour table. False if the library failed.
bool PutGifCanvas(GifFileType* gif, const Palette& palette);

// Turns frames into the bytes that stand for them in an animated GIF of the 640x480 canvas
// with the 16 colours as its global colour table: each a rectangle of the picture, shown
// for a delay and then left in place. The library encodes each frame apart from the others,
// so frames can be encoded side by side, one encoder to a thread, and written in order.
class GifFrameEncoder {
 public:
  // The longest delay one frame can hold, in hundredths of a second.
  static constexpr int kMostDelay = 65535;

  explicit GifFrameEncoder(const Palette& palette);
  ~GifFrameEncoder();
  GifFrameEncoder(const GifFrameEncoder&) = delete;
  GifFrameEncoder& operator=(const GifFrameEncoder&) = delete;

  // The bytes of a frame that shows `pixels` (the colour numbers of the rectangle, row by
  // row) in the rectangle for `delay_cs` (0 to kMostDelay). Empty if the library failed.
  // The library may rewrite the pixels as it goes.
  std::vector<std::uint8_t> Encode(const PixelRect& rect, std::vector<std::uint8_t>& pixels,
                                   int delay_cs);

  // Where the library's output goes (public only for the output call).
  std::vector<std::uint8_t> output;

 private:
  GifFileType* gif_ = nullptr;
  bool ready_ = false;
};

}  // namespace morvane
