// SPDX-License-Identifier: GPL-2.0-or-later
#include "../../tools/icon_scaling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace morvane::icon_tool {
namespace {

// A grey picture whose pixels are given row by row, one value for red, green and blue.
RgbPicture Grey(int width, int height, const std::vector<std::uint8_t>& values) {
  RgbPicture picture{width, height, {}};
  for (const std::uint8_t value : values) picture.rgb.insert(picture.rgb.end(), 3, value);
  return picture;
}

TEST(IconScalingTest, CutsTheSquareInsideOnly) {
  const RgbPicture picture = Grey(4, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  RgbPicture square;
  ASSERT_TRUE(CutSquare(picture, 1, 1, 2, square));
  EXPECT_EQ(square.rgb, Grey(2, 2, {5, 6, 9, 10}).rgb);
  const struct {
    int left, top, side;
  } outside[] = {{3, 0, 2}, {0, 2, 2}, {0, 0, 4}, {-1, 0, 2}, {0, 0, 0}};
  for (const auto& c : outside) {
    EXPECT_FALSE(CutSquare(picture, c.left, c.top, c.side, square))
        << c.left << "," << c.top << " side " << c.side;
  }
}

TEST(IconScalingTest, EachNewPixelIsTheMeanOfWhatLiesUnderIt) {
  // Whole blocks: four 2x2 quarters become four pixels of their own colours.
  EXPECT_EQ(ScaleSquare(Grey(4, 4,
                             {10, 10, 200, 200, 10, 10, 200, 200,  //
                              0, 0, 255, 255, 0, 0, 255, 255}),
                        2)
                .rgb,
            Grey(2, 2, {10, 200, 0, 255}).rgb);
  // Three pixels onto two: the white middle pixel lies a quarter in each new pixel, whose
  // area is 2.25 old ones, so it fades to 255 / 9 everywhere rather than vanish.
  EXPECT_EQ(ScaleSquare(Grey(3, 3, {0, 0, 0, 0, 255, 0, 0, 0, 0}), 2).rgb,
            Grey(2, 2, {28, 28, 28, 28}).rgb);
  const RgbPicture same = Grey(2, 2, {1, 2, 3, 4});
  EXPECT_EQ(ScaleSquare(same, 2).rgb, same.rgb);
}

}  // namespace
}  // namespace morvane::icon_tool
