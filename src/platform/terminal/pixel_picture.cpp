// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/pixel_picture.h"

#include <chafa.h>

#include "platform/terminal/kitty_image.h"

namespace morvane {

namespace {

// Chafa places images by character cells: told that a cell is 8x16 pixels and the image
// 80x30 cells, it makes the image exactly 640x480, with nothing scaled.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

}  // namespace

struct PixelPicture::Chafa {
  ChafaCanvasConfig* config = nullptr;
  ChafaTermInfo* term_info = nullptr;
};

PixelPicture::PixelPicture(PixelProtocol protocol, const Palette& palette)
    : protocol_(protocol), palette_(palette), chafa_(new Chafa) {
  rgba_.resize(static_cast<std::size_t>(PixelStore::kWidth) * PixelStore::kHeight * 4);
  chafa_->config = chafa_canvas_config_new();
  chafa_canvas_config_set_pixel_mode(chafa_->config, CHAFA_PIXEL_MODE_SIXELS);
  chafa_canvas_config_set_canvas_mode(chafa_->config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_cell_geometry(chafa_->config, kCellWidth, kCellHeight);
  chafa_canvas_config_set_geometry(chafa_->config, PixelStore::kWidth / kCellWidth,
                                   PixelStore::kHeight / kCellHeight);
  // Sixteen colours need no dithering; any would smear the exact picture.
  chafa_canvas_config_set_dither_mode(chafa_->config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(chafa_->config, FALSE);
  // The escape sequences of the pixel graphics, whatever the terminal's name.
  chafa_->term_info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
}

PixelPicture::~PixelPicture() {
  chafa_term_info_unref(chafa_->term_info);
  chafa_canvas_config_unref(chafa_->config);
  delete chafa_;
}

void PixelPicture::Append(const PixelStore& store, std::string& out) {
  if (protocol_ == PixelProtocol::kKitty) {
    AppendKittyImage(store, palette_, out);
    return;
  }
  auto* rgba = reinterpret_cast<unsigned char*>(rgba_.data());
  for (std::size_t i = 0; i < store.pixels.size(); ++i) {
    const Rgb rgb = palette_[static_cast<int>(store.pixels[i]) & 15];
    rgba[4 * i] = rgb.red;
    rgba[4 * i + 1] = rgb.green;
    rgba[4 * i + 2] = rgb.blue;
    rgba[4 * i + 3] = 0xff;
  }
  ChafaCanvas* canvas = chafa_canvas_new(chafa_->config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba, PixelStore::kWidth,
                               PixelStore::kHeight, PixelStore::kWidth * 4);
  GString* printed = chafa_canvas_print(canvas, chafa_->term_info);
  out.append(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_canvas_unref(canvas);
}

std::string_view PixelPicture::Removal() const {
  return protocol_ == PixelProtocol::kKitty ? kKittyRemoval : "";
}

}  // namespace morvane
