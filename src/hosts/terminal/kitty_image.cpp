// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/kitty_image.h"

#include <png.h>

#include <csetjmp>

namespace morvane {

namespace {

constexpr std::size_t kChunk = 4096;  // base64 bytes in one escape sequence, as kitty asks

void AppendToString(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void FlushNothing(png_structp) {}

[[noreturn]] void OnError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// The libpng calls, apart from everything with a destructor, since a longjmp out of
// libpng must not skip one. False if libpng reported an error.
bool EncodePng(png_structp png, png_infop info, const PixelStore& store, const png_color* colors,
               std::string* png_bytes) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, png_bytes, AppendToString, FlushNothing);
  // Speed over size: a frame is made many times a second on the program's thread.
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, PixelStore::kWidth, PixelStore::kHeight, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colors, 16);
  png_write_info(png, info);
  for (int y = 0; y < PixelStore::kHeight; ++y) {
    png_write_row(png, reinterpret_cast<png_const_bytep>(store.Row(y)));
  }
  png_write_end(png, nullptr);
  return true;
}

void AppendBase64(std::string_view bytes, std::string& out) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += {kDigits[v >> 18], kDigits[v >> 12 & 63], kDigits[v >> 6 & 63], kDigits[v & 63]};
  }
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                       (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0u);
    out += {kDigits[v >> 18], kDigits[v >> 12 & 63], two ? kDigits[v >> 6 & 63] : '=', '='};
  }
}

}  // namespace

void AppendKittyImage(const PixelStore& store, const Palette& palette,
                      const PixelPlacement& placement, std::string& out) {
  png_color colors[16];
  for (int i = 0; i < 16; ++i) colors[i] = {palette[i].red, palette[i].green, palette[i].blue};
  std::string png_bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const bool encoded = info != nullptr && EncodePng(png, info, store, colors, &png_bytes);
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  if (!encoded) return;

  std::string payload;
  AppendBase64(png_bytes, payload);
  // The cursor stays where it was (C=1), and the terminal answers nothing (q=2).
  std::string first = "\x1b_Ga=T,f=100,i=1,p=1,q=2,C=1,";
  if (placement.scale > 1) {
    first += "c=" + std::to_string(placement.nearest_columns) +
             ",r=" + std::to_string(placement.nearest_rows) + ',';
  }
  first += "m=";
  for (std::size_t at = 0; at < payload.size(); at += kChunk) {
    const bool more = at + kChunk < payload.size();
    out += at == 0 ? first : "\x1b_Gm=";
    out += more ? '1' : '0';
    out += ';';
    out.append(payload, at, kChunk);
    out += "\x1b\\";
  }
}

}  // namespace morvane
