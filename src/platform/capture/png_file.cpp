// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/png_file.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace morvane {
namespace {

constexpr int kColours = 16;

// Where libpng's error handler leaves its message before it jumps back out of libpng.
struct PngErrorSink {
  char message[200] = "";
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<PngErrorSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

std::string SystemError(const std::filesystem::path& path, const char* doing, int error_number) {
  return "cannot " + std::string(doing) + " " + path.string() + ": " + std::strerror(error_number);
}

// The libpng calls of a write, apart from everything with a destructor, since a longjmp out
// of libpng must not skip one. False if libpng reported an error.
bool WritePng(png_structp png, png_infop info, std::FILE* file, const PixelStore& store,
              const png_color* colours) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, PixelStore::kWidth, PixelStore::kHeight, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, kColours);
  png_write_info(png, info);
  for (int y = 0; y < PixelStore::kHeight; ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(store.Row(y)));
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool WriteIndexedPng(const std::filesystem::path& path, const PixelStore& store,
                     const Palette& palette, std::string& error) {
  for (int y = 0; y < PixelStore::kHeight; ++y) {
    for (int x = 0; x < PixelStore::kWidth; ++x) {
      if (store.At(x, y) >= kColours) {
        error = "cannot write " + path.string() + ": the pixel at (" + std::to_string(x) + ", " +
                std::to_string(y) + ") has colour number " + std::to_string(store.At(x, y)) +
                ", beyond the 16 colours";
        return false;
      }
    }
  }
  std::array<png_color, kColours> colours{};
  for (int i = 0; i < kColours; ++i) {
    colours[i] = png_color{palette[i].red, palette[i].green, palette[i].blue};
  }

  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = SystemError(path, "create", errno);
    return false;
  }
  PngErrorSink sink;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning);
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  bool written = false;
  if (info == nullptr) {
    std::snprintf(sink.message, sizeof sink.message, "out of memory");
  } else {
    written = WritePng(png, info, file, store, colours.data());
  }
  png_destroy_write_struct(png == nullptr ? nullptr : &png, info == nullptr ? nullptr : &info);

  errno = 0;
  int io_errno = 0;
  if (std::fflush(file) != 0 || std::ferror(file) != 0) io_errno = errno != 0 ? errno : EIO;
  if (std::fclose(file) != 0 && io_errno == 0) io_errno = errno != 0 ? errno : EIO;
  if (!written || io_errno != 0) {
    error = !written ? "cannot write " + path.string() + ": " + sink.message
                     : SystemError(path, "write", io_errno);
    // Drop the unfinished picture, but never a device or anything else that is not a file.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
    return false;
  }
  return true;
}

}  // namespace morvane
