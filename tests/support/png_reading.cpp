// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/png_reading.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/capture/png_errors.h"

namespace morvane::testing {
namespace {

// Reads a PNG into a pixel store and a palette, and hands both over only when the checks have
// passed. ReadIndexedPng tests the signature, then has ReadPng run the libpng calls, which fill a
// header record and, if size and format fit, a separate picture. libpng and the file are released
// next, and only then are the header, the palette size and the pixels judged, so those failures
// need no cleanup. Errors from libpng arrive through the message sink.
constexpr int kColours = 16;

// What ReadPng found in the header, for the caller to judge once libpng is done.
struct PngHeader {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bit_depth = 0;
  int colour_type = 0;
  int palette_size = 0;
  // A copy, because libpng's own palette goes away with the info struct, before the caller looks
  // at the colours.
  png_color palette[PNG_MAX_PALETTE_LENGTH] = {};
};

// The libpng calls of a read, apart from everything with a destructor, since a longjmp out
// of libpng must not skip one. Reads the pixels into `rows` only when the header describes
// a picture that fits them. False if libpng reported an error.
bool ReadPng(png_structp png, png_infop info, std::FILE* file, PngHeader* header, png_bytep* rows) {
  // An error inside a later libpng call jumps back to this line, which then yields nonzero. It
  // must be set up before the first of those calls.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  // The caller has already read the 8 signature bytes; libpng would otherwise look for them in the
  // bytes that follow.
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  png_get_IHDR(png, info, &header->width, &header->height, &header->bit_depth, &header->colour_type,
               nullptr, nullptr, nullptr);
  png_colorp palette = nullptr;
  if (png_get_PLTE(png, info, &palette, &header->palette_size) == 0) header->palette_size = 0;
  for (int i = 0; i < header->palette_size && i < PNG_MAX_PALETTE_LENGTH; ++i) {
    header->palette[i] = palette[i];
  }
  // The row pointers lead to rows of 640 one-byte pixels, so a picture of another size or format
  // must not be decoded into them. True here means only that libpng met no error; the caller
  // rejects the header.
  if (header->width != PixelStore::kWidth || header->height != PixelStore::kHeight ||
      header->bit_depth != 8 || header->colour_type != PNG_COLOR_TYPE_PALETTE) {
    return true;
  }
  // Lets png_read_image make all the passes of an interlaced picture; it must precede the update
  // of the info.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

const char* ColourTypeName(int colour_type) {
  switch (colour_type) {
    case PNG_COLOR_TYPE_GRAY:
      return "grey";
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return "grey with alpha";
    case PNG_COLOR_TYPE_PALETTE:
      return "indexed";
    case PNG_COLOR_TYPE_RGB:
      return "RGB";
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return "RGB with alpha";
    default:
      return "unknown";
  }
}

}  // namespace

bool ReadIndexedPng(const std::filesystem::path& path, PixelStore& store, Palette& palette,
                    std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  png_byte signature[8] = {};
  const bool is_png = std::fread(signature, 1, sizeof signature, file) == sizeof signature &&
                      png_sig_cmp(signature, 0, sizeof signature) == 0;
  if (!is_png) {
    std::fclose(file);
    error = path.string() + " is not a PNG file";
    return false;
  }

  // The pixels go to a store of their own, so that `store` is left alone on failure.
  auto picture = std::make_unique<PixelStore>();
  std::array<png_bytep, PixelStore::kHeight> rows{};
  for (int y = 0; y < PixelStore::kHeight; ++y)
    rows[y] = reinterpret_cast<png_bytep>(picture->Row(y));
  auto header = std::make_unique<PngHeader>();

  PngErrorSink sink;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning);
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  bool read = false;
  // The info struct is also null when the read struct could not be made, so one test covers both.
  if (info == nullptr) {
    std::snprintf(sink.message, sizeof sink.message, "out of memory");
  } else {
    read = ReadPng(png, info, file, header.get(), rows.data());
  }
  png_destroy_read_struct(png == nullptr ? nullptr : &png, info == nullptr ? nullptr : &info,
                          nullptr);
  std::fclose(file);

  const std::string what = path.string() + ": ";
  if (!read) {
    error = what + sink.message;
    return false;
  }
  if (header->width != PixelStore::kWidth || header->height != PixelStore::kHeight) {
    error = what + std::to_string(header->width) + "x" + std::to_string(header->height) +
            " instead of 640x480";
    return false;
  }
  if (header->colour_type != PNG_COLOR_TYPE_PALETTE || header->bit_depth != 8) {
    error = what + std::to_string(header->bit_depth) + "-bit " +
            ColourTypeName(header->colour_type) + " instead of 8-bit indexed";
    return false;
  }
  if (header->palette_size < 1 || header->palette_size > kColours) {
    error = what + "a palette of " + std::to_string(header->palette_size) +
            " colours instead of at most 16";
    return false;
  }
  for (int y = 0; y < PixelStore::kHeight; ++y) {
    for (int x = 0; x < PixelStore::kWidth; ++x) {
      // An 8-bit pixel can name a colour up to 255. With a palette of 4, numbers 0 to 3 pass and 4
      // is an error.
      if (picture->At(x, y) >= header->palette_size) {
        error = what + "the pixel at (" + std::to_string(x) + ", " + std::to_string(y) +
                ") has colour number " + std::to_string(picture->At(x, y)) +
                ", beyond the palette's " + std::to_string(header->palette_size) + " colours";
        return false;
      }
    }
  }

  // Colours the file does not define are black.
  Palette colours{};
  for (int i = 0; i < header->palette_size; ++i) {
    colours[i] = Rgb{header->palette[i].red, header->palette[i].green, header->palette[i].blue};
  }
  // The outputs are written last, after every return that reports failure.
  store = *picture;
  palette = colours;
  return true;
}

}  // namespace morvane::testing
