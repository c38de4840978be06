// SPDX-License-Identifier: GPL-2.0-or-later
// The icon files the build made: each PNG as large as its folder says, and the scalable icon
// drawn by librsvg as the PNG of its size is drawn.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "../../tools/icon_design.h"

namespace morvane::tool {
namespace {

namespace fs = std::filesystem;

const fs::path kIcons = MORVANE_ICON_DIR;
constexpr const char* kName = "io.github.morvane.morvane";

std::optional<RgbaPicture> ReadRgba(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  RgbaPicture picture{static_cast<int>(image.width), static_cast<int>(image.height),
                      std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
  if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

fs::path PngOfSize(int size) {
  const std::string folder = std::to_string(size) + "x" + std::to_string(size);
  return kIcons / folder / "apps" / (std::string(kName) + ".png");
}

TEST(IconFilesTest, EachPngIsTheIconAtTheSizeOfItsFolder) {
  for (const int size : {16, 24, 32, 48, 64, 128, 192, 256, 512}) {
    const std::optional<RgbaPicture> png = ReadRgba(PngOfSize(size));
    ASSERT_TRUE(png) << PngOfSize(size);
    EXPECT_EQ(png->width, size);
    EXPECT_EQ(png->height, size);
    EXPECT_EQ(png->rgba, DrawIcon(*LayoutFor(size)).rgba) << PngOfSize(size);
  }
}

TEST(IconFilesTest, TheScalableIconDrawsAsThePngOfEachSize) {
  const std::string rsvg = MORVANE_RSVG_CONVERT;
  if (rsvg.empty()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) was not found";
  const fs::path svg = kIcons / "scalable" / "apps" / (std::string(kName) + ".svg");
  const fs::path work = fs::path(MORVANE_TEST_OUTPUT) / "icon-files";
  fs::create_directories(work);
  for (const int size : {16, 48, 256}) {
    SCOPED_TRACE(size);
    const fs::path drawn = work / ("scalable-at-" + std::to_string(size) + ".png");
    const std::string command = rsvg + " -w " + std::to_string(size) + " -h " +
                                std::to_string(size) + " -o '" + drawn.string() + "' '" +
                                svg.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::optional<RgbaPicture> got = ReadRgba(drawn);
    const std::optional<RgbaPicture> want = ReadRgba(PngOfSize(size));
    ASSERT_TRUE(got && want);
    ASSERT_EQ(got->width, want->width);
    // The same pixels, but for the shading of the rounded corners, which the two draw each
    // in its own way.
    const IconLayout layout = *LayoutFor(size);
    const int near = layout.margin + layout.radius;
    int differ = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const bool corner = (x < near || x >= size - near) && (y < near || y >= size - near);
        const std::uint8_t* g = got->At(x, y);
        const std::uint8_t* w = want->At(x, y);
        for (int c = 0; c < 4; ++c) {
          // Colours weighed by their cover: a clear pixel's colour means nothing.
          const int d = c == 3 ? std::abs(g[3] - w[3]) : std::abs(g[c] * g[3] - w[c] * w[3]) / 255;
          if (d > (corner ? 48 : 0)) {
            if (++differ <= 3) ADD_FAILURE() << "pixel (" << x << ", " << y << ") of " << drawn;
            break;
          }
        }
      }
    }
    EXPECT_EQ(differ, 0) << drawn << " against " << PngOfSize(size);
  }
}

}  // namespace
}  // namespace morvane::tool
