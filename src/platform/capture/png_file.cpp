// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/png_file.h"

#include <png.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "platform/capture/png_errors.h"
#include "platform/capture/safe_file.h"
#include "platform/process.h"

namespace morvane {
namespace {

constexpr int kColours = 16;

// Where libpng's output goes: the whole file, made in memory and written at once.
void ToBuffer(png_structp png, png_bytep bytes, png_size_t size) {
  auto* buffer = static_cast<std::string*>(png_get_io_ptr(png));
  buffer->append(reinterpret_cast<const char*>(bytes), size);
}
void FlushNothing(png_structp) {}

// The libpng calls of a write, apart from everything with a destructor, since a longjmp out
// of libpng must not skip one. False if libpng reported an error.
bool WritePng(png_structp png, png_infop info, std::string* buffer, const PixelStore& store,
              const png_color* colours) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, buffer, ToBuffer, FlushNothing);
  png_set_IHDR(png, info, PixelStore::kWidth, PixelStore::kHeight, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, kColours);
  png_write_info(png, info);
  for (int y = 0; y < PixelStore::kHeight; ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(store.Row(y)));
  png_write_end(png, nullptr);
  return true;
}

// Writes all of `bytes`; the system's reason when it cannot.
std::optional<std::string> WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
    if (count > 0) {
      done += static_cast<std::size_t>(count);
    } else if (count < 0 && errno != EINTR) {
      return std::strerror(errno);
    } else if (count == 0) {
      return std::strerror(EIO);
    }
  }
  return std::nullopt;
}

}  // namespace

bool WriteIndexedPng(const std::filesystem::path& path, const PixelStore& store,
                     const Palette& palette, std::string& error, SafeFile::Existing existing) {
  const std::string cannot = "cannot write " + Quoted(path.string()) + ": ";
  for (int y = 0; y < PixelStore::kHeight; ++y) {
    for (int x = 0; x < PixelStore::kWidth; ++x) {
      if (store.At(x, y) >= kColours) {
        error = cannot + "the pixel at (" + std::to_string(x) + ", " + std::to_string(y) +
                ") has colour number " + std::to_string(store.At(x, y)) + ", beyond the 16 colours";
        return false;
      }
    }
  }
  std::array<png_color, kColours> colours{};
  for (int i = 0; i < kColours; ++i) {
    colours[i] = png_color{palette[i].red, palette[i].green, palette[i].blue};
  }

  std::string bytes;
  PngErrorSink sink;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning);
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  bool made = false;
  if (info == nullptr) {
    std::snprintf(sink.message, sizeof sink.message, "out of memory");
  } else {
    made = WritePng(png, info, &bytes, store, colours.data());
  }
  png_destroy_write_struct(png == nullptr ? nullptr : &png, info == nullptr ? nullptr : &info);
  if (!made) {
    error = cannot + sink.message;
    return false;
  }

  // Under a temporary name first, so that the name never holds a part of a picture.
  std::unique_ptr<SafeFile> file = SafeFile::Create(path, existing, error);
  if (file == nullptr) return false;
  std::string why;
  if (const std::optional<std::string> failed = WriteAll(file->fd(), bytes)) {
    error = cannot + *failed;
    return false;
  }
  if (!file->Place(why)) {
    error = cannot + why;
    return false;
  }
  return true;
}

}  // namespace morvane
