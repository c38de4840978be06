// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/gif_frame_encoder.h"

#include <gif_lib.h>

namespace morvane {

namespace {

// Has giflib encode frames into memory instead of a file. The library passes its output to
// ToOutput, which appends it to the encoder's buffer. The constructor writes the canvas and drops
// those bytes, so that each Encode call gathers the bytes of its own frame alone.
constexpr int kColours = 16;

int ToOutput(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* encoder = static_cast<GifFrameEncoder*>(gif->UserData);
  encoder->output.insert(encoder->output.end(), bytes, bytes + count);
  return count;
}

}  // namespace

bool PutGifCanvas(GifFileType* gif, const Palette& palette) {
  GifColorType colours[kColours];
  for (int i = 0; i < kColours; ++i)
    colours[i] = {palette[i].red, palette[i].green, palette[i].blue};
  ColorMapObject* map = GifMakeMapObject(kColours, colours);
  if (map == nullptr) return false;
  // Set before the screen description, because that call writes the file header with the version
  // in it.
  EGifSetGifVersion(gif, true);
  const bool ok =
      EGifPutScreenDesc(gif, PixelStore::kWidth, PixelStore::kHeight, 8, 0, map) == GIF_OK;
  // The library keeps its own copy of the map, so this one is freed whether or not the call
  // succeeded.
  GifFreeMapObject(map);
  return ok;
}

GifFrameEncoder::GifFrameEncoder(const Palette& palette) {
  int error = 0;
  gif_ = EGifOpen(this, ToOutput, &error);
  // The canvas is written once, for the library to know the colours; a frame's bytes are
  // those that follow it.
  if (gif_ != nullptr && PutGifCanvas(gif_, palette)) ready_ = true;
  output.clear();
}

GifFrameEncoder::~GifFrameEncoder() {
  if (gif_ == nullptr) return;
  int error = 0;
  // Closing still sends the trailer through ToOutput, which works because output outlives the
  // destructor's body.
  EGifCloseFile(gif_, &error);
}

std::vector<std::uint8_t> GifFrameEncoder::Encode(const PixelRect& rect,
                                                  std::vector<std::uint8_t>& pixels, int delay_cs) {
  output.clear();
  if (!ready_) return {};
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delay_cs;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const auto extension_size = static_cast<int>(EGifGCBToExtension(&control, extension));
  bool ok = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, extension_size, extension) == GIF_OK &&
            EGifPutImageDesc(gif_, rect.left, rect.top, rect.width, rect.height, false, nullptr) ==
                GIF_OK;
  for (int y = 0; ok && y < rect.height; ++y) {
    // Rows lie packed at the rectangle's width: in one 3 pixels wide, row 2 starts at index 6. The
    // caller's pixels must hold width times height entries.
    ok = EGifPutLine(gif_, pixels.data() + static_cast<std::size_t>(y) * rect.width, rect.width) ==
         GIF_OK;
  }
  std::vector<std::uint8_t> frame;
  // A failure partway leaves part of a frame in output; it is cleared below, so the caller gets a
  // whole frame or nothing.
  if (ok) frame.swap(output);
  output.clear();
  return frame;
}

}  // namespace morvane
