// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/picture_layout.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(PictureLayoutTest, WholeScaleFitsTheDesktop) {
  const struct {
    int width, height, scale;
  } cases[] = {
      {1920, 1080, 2},                                   // 1280x960 fits; 1920x1440 does not
      {1920, 1040, 2},                                   // a desktop less its panel
      {2560, 1440, 3}, {3840, 2160, 4}, {1280, 959, 1},  // one line short of 2
      {1279, 1024, 1}, {800, 600, 1},   {320, 200, 1},   // too small for 1, still 1
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WholeScaleFor(c.width, c.height), c.scale) << c.width << "x" << c.height;
  }
}

TEST(PictureLayoutTest, PictureStaysWholeAndCentred) {
  const struct {
    int width, height;
    PictureArea area;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1280, 1024, {0, 32, 1280, 960}},  // full screen on 5:4: bars above and below
      {1920, 1080, {320, 60, 1280, 960}},
      {1000, 700, {180, 110, 640, 480}},    // between factors: the smaller one, centred
      {1919, 1440, {319, 240, 1280, 960}},  // an odd pixel left over goes to the right
      {320, 480, {0, 120, 320, 240}},       // smaller than the picture: shrunk, still 4:3
      {640, 240, {160, 0, 320, 240}},
      {0, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const PictureArea area = PlacePicture(c.width, c.height);
    EXPECT_EQ(area, c.area) << c.width << "x" << c.height << ": " << area.x << "," << area.y << " "
                            << area.width << "x" << area.height;
  }
}

}  // namespace
}  // namespace morvane
