// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/gif_reading.h"

#include <gif_lib.h>

#include <memory>

namespace morvane::testing {

// Reads the file with giflib and replays its frames on one canvas. The library first loads the
// whole file, then the size, the global colours and the frames are copied out. The canvas is
// carried from frame to frame without being cleared, so a picture also contains what earlier
// frames drew. On failure the function returns early with the error set and ok still false, and
// values gathered until then stay in the result.
GifRead ReadGif(const std::filesystem::path& path) {
  GifRead read;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) {
    read.error = GifErrorString(error);
    return read;
  }
  const auto close = [](GifFileType* file) {
    int ignored = 0;
    DGifCloseFile(file, &ignored);
  };
  // Closes the file on each return from here on. That also frees the colour maps and pixels, so
  // the result must hold copies.
  const std::unique_ptr<GifFileType, decltype(close)> owner(gif, close);
  if (DGifSlurp(gif) != GIF_OK) {
    read.error = GifErrorString(gif->Error);
    return read;
  }
  read.width = gif->SWidth;
  read.height = gif->SHeight;
  if (gif->SColorMap != nullptr) {
    read.colour_count = gif->SColorMap->ColorCount;
    for (int i = 0; i < 16 && i < read.colour_count; ++i) {
      const GifColorType& c = gif->SColorMap->Colors[i];
      read.palette[i] = {c.Red, c.Green, c.Blue};
    }
  }
  if (read.width != PixelStore::kWidth || read.height != PixelStore::kHeight) {
    read.error = "the canvas is not 640x480";
    return read;
  }
  auto canvas = std::make_unique<PixelStore>();
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& desc = image.ImageDesc;
    GifFrame frame;
    frame.rect = {desc.Left, desc.Top, desc.Width, desc.Height};
    frame.own_colours = desc.ColorMap != nullptr;
    GraphicsControlBlock control{};
    if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
      frame.delay_cs = control.DelayTime;
      frame.disposal = control.DisposalMode;
    }
    // Must come before the pixel loop, which does not test the canvas bounds itself.
    if (desc.Left < 0 || desc.Top < 0 || desc.Width < 1 || desc.Height < 1 ||
        desc.Left + desc.Width > PixelStore::kWidth ||
        desc.Top + desc.Height > PixelStore::kHeight) {
      read.error = "frame " + std::to_string(i) + " lies outside the canvas";
      return read;
    }
    for (int y = 0; y < desc.Height; ++y) {
      for (int x = 0; x < desc.Width; ++x) {
        // Pixels lie row by row at the frame's own width: (3, 2) in a frame 10 wide is byte 23.
        const int colour = image.RasterBits[y * desc.Width + x];
        if (colour > 15) {
          read.error = "frame " + std::to_string(i) + " uses colour " + std::to_string(colour);
          return read;
        }
        canvas->Set(desc.Left + x, desc.Top + y, colour);
      }
    }
    frame.picture = *canvas;
    read.frames.push_back(frame);
  }
  read.ok = true;
  return read;
}

}  // namespace morvane::testing
