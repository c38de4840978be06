// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/capture/changed_rect.h"
#include "platform/palette.h"
#include "platform/pixel_store.h"

namespace morvane::testing {

// One frame of an animated GIF as a viewer shows it.
struct GifFrame {
  PixelStore picture;  // the canvas once this frame is laid over the frames before it
  PixelRect rect;      // the part the frame itself holds
  int delay_cs = 0;
  int disposal = 0;          // the library's disposal mode
  bool own_colours = false;  // the frame has a local colour table
};

// An animated GIF read back with the library.
struct GifRead {
  bool ok = false;
  std::string error;
  int width = 0;
  int height = 0;
  int colour_count = 0;  // entries of the global colour table
  Palette palette{};     // its first 16 entries
  std::vector<GifFrame> frames;
};

// Reads the whole file; `ok` only when the library read it to its trailer and every frame
// lies on a 640x480 canvas (pixels outside 0 to 15 make it fail too).
GifRead ReadGif(const std::filesystem::path& path);

}  // namespace morvane::testing
