// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "screen/default_palette.h"
#include "support/png_reading.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadIndexedPng;

// Checks how a screenshot gets its name and how it reaches the disk. The naming test asks for
// names against a set of names already taken, so no file is involved. The saving test writes two
// pictures into an emptied folder and reads both back as indexed PNGs. TimeOf serves the naming
// test: std::tm counts years from 1900 and months from 0, so March 2024 becomes tm_year 124 and
// tm_mon 2.
std::tm TimeOf(int year, int month, int day, int hour, int minute, int second) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  return time;
}

TEST(ScreenshotTest, NamesCarryTheTimeAndACountWhenTaken) {
  std::set<std::string> taken;
  // The set is captured by reference, so each name inserted below counts as taken in the next
  // call.
  const auto is_taken = [&taken](const std::string& name) { return taken.count(name) != 0; };
  const std::tm time = TimeOf(2024, 3, 7, 9, 5, 2);
  EXPECT_EQ(ScreenshotName(time, is_taken), "morvane-20240307-090502.png");
  taken.insert("morvane-20240307-090502.png");
  EXPECT_EQ(ScreenshotName(time, is_taken), "morvane-20240307-090502-2.png");
  taken.insert("morvane-20240307-090502-2.png");
  EXPECT_EQ(ScreenshotName(time, is_taken), "morvane-20240307-090502-3.png");
  EXPECT_EQ(ScreenshotName(TimeOf(1999, 12, 31, 23, 59, 59), is_taken),
            "morvane-19991231-235959.png");
}

TEST(ScreenshotTest, SavesTheIndexedPictureWithoutOverwriting) {
  const fs::path folder = fs::path(MORVANE_TEST_OUTPUT) / "screenshot";
  fs::remove_all(folder);
  fs::create_directories(folder);
  PixelStore picture;
  // One pixel of each colour index from 0 to 15, on a line from (0, 0) to (600, 450).
  for (int i = 0; i < 16; ++i) picture.Set(i * 40, i * 30, i);
  std::string error;
  const auto first = SaveScreenshot(folder, picture, DefaultPalette, error);
  ASSERT_TRUE(first) << error;
  // The loop left (1, 1) at 0, so this pixel tells the two files apart when the first is read
  // again.
  picture.Set(1, 1, 9);
  const auto second = SaveScreenshot(folder, picture, DefaultPalette, error);
  ASSERT_TRUE(second) << error;
  EXPECT_NE(*first, *second);
  EXPECT_EQ(first->parent_path(), folder);
  EXPECT_EQ(first->filename().string().rfind("morvane-", 0), 0u) << *first;

  PixelStore read;
  Palette palette{};
  ASSERT_TRUE(ReadIndexedPng(*second, read, palette, error)) << error;
  EXPECT_EQ(read.pixels, picture.pixels);
  EXPECT_EQ(palette, DefaultPalette);
  ASSERT_TRUE(ReadIndexedPng(*first, read, palette, error)) << error;
  EXPECT_EQ(read.At(1, 1), 0) << "the first screenshot is left as it was";

  EXPECT_FALSE(SaveScreenshot(folder / "missing", picture, DefaultPalette, error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace morvane
