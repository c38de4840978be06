// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/pixel_picture.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

// Checks FitPixels against a table of terminals, given in cells and in pixels, with the placement
// expected of each or none where the picture cannot be shown.
TEST(PixelPictureTest, TheLargestWholeFactorThatFitsWithARowToSpareInTheMiddle) {
  struct Case {
    const char* what;
    int columns, rows, width, height, most_scale;
    std::optional<PixelPlacement> placement;  // scale, cells, first cell, nearest whole cells
  };
  // In the first case a cell is 1280 / 80 = 16 by 960 / 30 = 32 pixels, so 640x480 covers 40 by 15
  // cells from cell (80 - 40) / 2 = 20, (30 - 15) / 2 = 7. With cells of 9x18, 1280 / 9 = 142.2
  // covers 143 cells, the nearest whole number being 142.
  const Case cases[] = {
      {"own size: twice would reach the last row", 80, 30, 1280, 960, 16,
       PixelPlacement{1, 40, 15, 20, 7, 40, 15}},
      {"twice, cells of 10x20", 200, 60, 2000, 1200, 16,
       PixelPlacement{2, 128, 48, 36, 5, 128, 48}},
      {"no more than allowed", 200, 60, 2000, 1200, 1, PixelPlacement{1, 64, 24, 68, 17, 64, 24}},
      {"cells of 9x18 that do not divide it", 240, 80, 2160, 1440, 16,
       PixelPlacement{2, 143, 54, 48, 12, 142, 53}},
      {"ten times on a large screen, cells of 8x10", 1000, 500, 8000, 5000, 16,
       PixelPlacement{10, 800, 480, 100, 9, 800, 480}},
      {"not even its own size", 80, 24, 600, 480, 16, std::nullopt},
      {"no size in pixels", 160, 60, 0, 0, 16, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitPixels(c.columns, c.rows, c.width, c.height, c.most_scale), c.placement) << c.what;
  }
}

}  // namespace
}  // namespace morvane
