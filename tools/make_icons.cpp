// SPDX-License-Identifier: GPL-2.0-or-later
// make_icons PICTURE LEFT TOP SIDE OUTPUT_DIR NAME SIZE...
//
// Cuts the square of SIDE pixels at (LEFT, TOP) out of the PNG picture PICTURE and writes it
// at each SIZE as OUTPUT_DIR/SIZExSIZE/apps/NAME.png, an RGB PNG, in the folders of an icon
// theme. On any failure it prints one line to standard error and exits with status 1 (2 for
// bad usage).

#include <png.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "icon_scaling.h"

namespace {

using morvane::icon_tool::RgbPicture;

int Fail(const std::string& message) {
  std::cerr << "make_icons: " << message << "\n";
  return 1;
}

bool ParseWhole(std::string_view text, int& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

bool ReadPicture(const std::filesystem::path& path, RgbPicture& picture, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    error = path.string() + ": " + image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  picture = RgbPicture{static_cast<int>(image.width), static_cast<int>(image.height),
                       std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
  if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
    error = path.string() + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

bool WritePicture(const std::filesystem::path& path, const RgbPicture& picture,
                  std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr) == 0) {
    error = path.string() + ": " + image.message;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int left = 0;
  int top = 0;
  int side = 0;
  std::vector<int> sizes;
  bool usage_ok = argc >= 8 && ParseWhole(argv[2], left) && ParseWhole(argv[3], top) &&
                  ParseWhole(argv[4], side);
  for (int i = 7; usage_ok && i < argc; ++i) {
    int size = 0;
    usage_ok = ParseWhole(argv[i], size) && size >= 1 && size <= side;
    sizes.push_back(size);
  }
  if (!usage_ok) {
    std::cerr << "usage: make_icons PICTURE LEFT TOP SIDE OUTPUT_DIR NAME SIZE... "
                 "(each SIZE from 1 to SIDE)\n";
    return 2;
  }
  const std::filesystem::path output_dir = argv[5];
  const std::string name = argv[6];

  RgbPicture picture;
  std::string error;
  if (!ReadPicture(argv[1], picture, error)) return Fail(error);
  RgbPicture square;
  if (!morvane::icon_tool::CutSquare(picture, left, top, side, square)) {
    return Fail("the square of " + std::to_string(side) + " pixels at (" + std::to_string(left) +
                ", " + std::to_string(top) + ") does not lie inside the " +
                std::to_string(picture.width) + "x" + std::to_string(picture.height) + " picture " +
                argv[1]);
  }
  for (const int size : sizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = output_dir / folder / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return Fail(dir.string() + ": " + ec.message());
    if (!WritePicture(dir / (name + ".png"), morvane::icon_tool::ScaleSquare(square, size),
                      error)) {
      return Fail(error);
    }
  }
  return 0;
}
