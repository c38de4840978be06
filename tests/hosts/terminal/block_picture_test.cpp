// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/block_picture.h"

#include <gtest/gtest.h>

#include <memory>

namespace morvane {
namespace {

TEST(BlockPictureTest, TheSmallestWholeBlockThatFitsAndThePictureCentred) {
  struct Case {
    int columns, rows;
    BlockLayout layout;  // block, columns, rows, left, top
  };
  const Case cases[] = {
      {160, 60, {4, 160, 60, 0, 0}},
      {640, 240, {1, 640, 240, 0, 0}},
      {1000, 1000, {1, 640, 240, 180, 380}},
      {80, 24, {10, 64, 24, 8, 0}},  // rows decide: 480 / 20 = 24
      {200, 60, {4, 160, 60, 20, 0}},
      {159, 60, {5, 128, 48, 15, 6}},
      {100, 40, {7, 92, 35, 4, 2}},  // 640 / 7 and 480 / 7 leave part blocks at the edges
      {1, 1, {640, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    const BlockLayout got = FitBlocks(c.columns, c.rows);
    EXPECT_EQ(got.block, c.layout.block) << c.columns << "x" << c.rows;
    EXPECT_EQ(got.columns, c.layout.columns) << c.columns << "x" << c.rows;
    EXPECT_EQ(got.rows, c.layout.rows) << c.columns << "x" << c.rows;
    EXPECT_EQ(got.left, c.layout.left) << c.columns << "x" << c.rows;
    EXPECT_EQ(got.top, c.layout.top) << c.columns << "x" << c.rows;
  }
}

TEST(BlockPictureTest, MostPixelsDecideAndAnyColourWinsOverBlack) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> pixels;  // (offset in the 4x4 block, colour)
    int color;
  };
  const Case cases[] = {
      {"all black", {}, 0},
      {"one pixel of trail", {{5, 12}}, 12},
      {"the larger of two colours", {{0, 3}, {1, 9}, {2, 9}}, 9},
      {"two as frequent: the lower number", {{0, 9}, {1, 3}}, 3},
      {"a colour against a majority of black", {{15, 1}, {14, 1}, {0, 2}}, 1},
  };
  for (const Case& c : cases) {
    auto store = std::make_unique<PixelStore>();
    for (const auto& [offset, color] : c.pixels) store->Set(8 + offset % 4, 4 + offset / 4, color);
    EXPECT_EQ(BlockColor(*store, 8, 4, 4), c.color) << c.what;
    EXPECT_EQ(BlockColor(*store, 12, 4, 4), 0) << c.what << ": the block beside it";
  }
}

TEST(BlockPictureTest, BlocksAtTheEdgeCountOnlyThePixelsThatExist) {
  auto store = std::make_unique<PixelStore>();
  store->Set(639, 479, 14);
  // 7-pixel blocks: the last column of blocks starts at x 637, the last row at y 476.
  EXPECT_EQ(BlockColor(*store, 637, 476, 7), 14);
  const BlockLayout layout = FitBlocks(100, 40);
  ASSERT_EQ(layout.block, 7);
  const CellColors corner = CellOf(*store, layout, layout.columns - 1, layout.rows - 1);
  // 69 rows of blocks: the last cell's upper block is row 68 (y 476 on), its lower one lies
  // outside the picture.
  EXPECT_EQ(corner, (CellColors{14, 0}));
}

}  // namespace
}  // namespace morvane
