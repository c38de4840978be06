// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/graphics_screen.h"

#include <gtest/gtest.h>

#include "hosts/no_display/no_display_host.h"
#include "support/test_rig.h"

namespace morvane {
namespace {

using testing::CountColor;
using testing::TestRig;

// Draws through a screen in mode 12 and checks what lands in the pixel store. Each fixture test
// has a rig of its own, so the store, the text cursor and the recorded errors start fresh, and
// SetUp selects the mode before the test body runs. Most checks count the pixels of one colour and
// compare the count with columns times rows. Where a count must start from nothing again, the test
// refills the store with 0 itself.
class GraphicsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { rig.screen->SetGraphicsMode(12); }
  GraphicsScreen& screen() { return *rig.screen; }
  const PixelStore& store() { return rig.store; }
  int Total(int color) { return CountColor(store(), 0, 0, 639, 479, color); }

  TestRig rig;
};

TEST_F(GraphicsScreenTest, FirstModeSelectionClearsAndResets) {
  EXPECT_EQ(screen().mode(), GraphicsScreen::Mode::kGraphics);
  EXPECT_EQ(Total(0), 640 * 480);
  EXPECT_EQ(screen().text_color(), 15);
  EXPECT_EQ(screen().palette()[6], (Rgb{0xAA, 0x55, 0x00}));
  EXPECT_EQ(screen().last_point().x, 320);
  EXPECT_EQ(screen().last_point().y, 240);
}

TEST_F(GraphicsScreenTest, SecondModeSelectionKeepsPictureButResetsTextColor) {
  screen().SetTextColor(10);
  // Rows 90 to 233 with both ends included are 233 - 90 + 1 = 144 rows of 640 pixels, and all of
  // them must survive the second selection.
  screen().FillBox(0, 90, 639, 233, 7);
  rig.cursor.cursor_row = 12;
  screen().SetGraphicsMode(12);
  EXPECT_EQ(Total(7), 640 * 144);
  EXPECT_EQ(screen().text_color(), 15);
  EXPECT_EQ(screen().draw_color(), 15);
  EXPECT_EQ(rig.cursor.cursor_row, 12) << "an already selected mode keeps the cursor";
}

TEST_F(GraphicsScreenTest, OnlyModeTwelveIsAccepted) {
  EXPECT_EQ(rig.ExitStatusOf([&] { screen().SetGraphicsMode(13); }), 1);
  EXPECT_EQ(rig.process.errors, "Error 5\n");
}

TEST_F(GraphicsScreenTest, ColorsUseTheLowFourBits) {
  struct Case {
    int color;
    int expected;
  } cases[] = {{16, 0}, {26, 10}, {-1, 15}, {7, 7}};
  for (const auto& c : cases) {
    // Colour 3 is none of the expected values, so a plot that did nothing would show. On a blank
    // store the case 16, which gives 0, would pass either way.
    screen().PlotPixel(5, 5, 3);
    screen().PlotPixel(5, 5, c.color);
    EXPECT_EQ(store().At(5, 5), c.expected) << c.color;
    screen().SetTextColor(c.color);
    EXPECT_EQ(screen().text_color(), c.expected) << c.color;
  }
}

// 2.5 goes to the even neighbour 2 and 3.5 to 4. Clipping follows rounding: 639.4 becomes 639 and
// is drawn, while 639.5 becomes 640, one past the last column.
TEST_F(GraphicsScreenTest, PlotPixelRoundsHalvesToEvenAndClips) {
  struct Case {
    float x, y;
    int px, py;  // -1: nothing drawn
  } cases[] = {
      {2.5f, 3.5f, 2, 4}, {-0.4f, 0, 0, 0}, {639.5f, 10, -1, -1}, {639.4f, 479.4f, 639, 479},
      {-1, 0, -1, -1},    {0, 480, -1, -1}, {1e9f, 5, -1, -1},
  };
  for (const auto& c : cases) {
    rig.store.Fill(0);
    screen().PlotPixel(c.x, c.y, 9);
    if (c.px < 0) {
      EXPECT_EQ(Total(9), 0) << c.x << "," << c.y;
    } else {
      EXPECT_EQ(Total(9), 1) << c.x << "," << c.y;
      EXPECT_EQ(store().At(c.px, c.py), 9) << c.x << "," << c.y;
    }
  }
  screen().PlotPixel(2.5f, 3.5f, 9);
  EXPECT_EQ(screen().last_point().x, 2);
  EXPECT_EQ(screen().last_point().y, 4);
}

// The whole-number plots the doodling loop makes against PlotPixel at the same point: the
// same pixels and the same graphics position, inside, on the edges and far outside.
TEST_F(GraphicsScreenTest, WholeNumberPlotsMatchPlotPixel) {
  const int points[][2] = {{0, 0},     {639, 479},  {21, 428},        {320, 240},     {-1, 0},
                           {640, 5},   {5, 480},    {5, -1},          {32767, 0},     {-32768, 7},
                           {32768, 0}, {0, -40000}, {-2147483647, 3}, {2147483647, 3}};
  // Two rigs let the plots run side by side. Neither store is cleared between points, so each
  // comparison covers the whole picture drawn so far.
  TestRig other_rig;
  GraphicsScreen& other = *other_rig.screen;
  other.SetGraphicsMode(12);
  for (const auto& p : points) {
    screen().PlotPixel(static_cast<float>(p[0]), static_cast<float>(p[1]), 9);
    other.PlotWholePixel(p[0], p[1], 9 + 16);  // only the low four bits count
    EXPECT_TRUE(other_rig.store.pixels == rig.store.pixels) << p[0] << "," << p[1];
    EXPECT_EQ(other.last_point().x, screen().last_point().x) << p[0] << "," << p[1];
    EXPECT_EQ(other.last_point().y, screen().last_point().y) << p[0] << "," << p[1];
    // A box with both corners on the point asks whether the point itself lies in the view port,
    // and PlotPixelInside is called only after a yes. 5 + 32 is 37, whose low four bits are 5
    // again.
    if (screen().ViewPortHolds(p[0], p[1], p[0], p[1])) {
      other.PlotPixelInside(p[0], p[1], GraphicsScreen::PixelColor(5 + 32));
      screen().PlotPixel(static_cast<float>(p[0]), static_cast<float>(p[1]), 5);
      EXPECT_TRUE(other_rig.store.pixels == rig.store.pixels) << p[0] << "," << p[1];
    }
  }
  EXPECT_TRUE(screen().ViewPortHolds(0, 0, 639, 479));
  EXPECT_FALSE(screen().ViewPortHolds(0, 0, 640, 479));
  EXPECT_FALSE(screen().ViewPortHolds(-1, 0, 639, 479));
  EXPECT_FALSE(screen().ViewPortHolds(0, 0, 639, 480));
}

// The graphics position ends on the second corner as passed, here the upper left one, so putting
// the corners in order must not change it.
TEST_F(GraphicsScreenTest, FillBoxTakesCornersInAnyOrder) {
  screen().FillBox(639, 233, 0, 90, 7);
  EXPECT_EQ(Total(7), 640 * 144);
  EXPECT_EQ(CountColor(store(), 0, 90, 639, 233, 7), 640 * 144);
  EXPECT_EQ(screen().last_point().x, 0);
  EXPECT_EQ(screen().last_point().y, 90);
}

TEST_F(GraphicsScreenTest, BoxesClipToTheViewPort) {
  screen().FillBox(600, 100, 700, 200, 4);
  EXPECT_EQ(Total(4), 40 * 101);
  EXPECT_EQ(CountColor(store(), 600, 100, 639, 200, 4), 40 * 101);
  rig.store.Fill(0);
  screen().DrawBox(600, 100, 700, 200, 4);
  // Rows 100 and 200 from 600 to 639, column 600 between them, no right edge.
  EXPECT_EQ(Total(4), 40 + 40 + 99);
  EXPECT_EQ(CountColor(store(), 600, 100, 600, 200, 4), 101);
  rig.store.Fill(0);
  screen().FillBox(-5, 10, 20, 20, 4);
  EXPECT_EQ(Total(4), 0) << "a box whose left edge lies left of the view port draws nothing";
}

TEST_F(GraphicsScreenTest, SinglePointBoxes) {
  screen().FillBox(5, 5, 5, 5, 2);
  EXPECT_EQ(Total(2), 1);
  screen().DrawBox(5, 5, 5, 5, 3);
  EXPECT_EQ(Total(3), 1);
  EXPECT_EQ(store().At(5, 5), 3);
}

// The outer outline has two rows of 640 and two columns of 142, the 144 rows less the corners
// already counted. One pixel further in, the rows are 638 long and the columns 142 - 2 = 140 high.
TEST_F(GraphicsScreenTest, TitlePanelOutlineIsTwoPixelsWide) {
  screen().FillBox(0, 90, 639, 233, 7);
  screen().DrawBox(0, 90, 639, 233, 15);
  EXPECT_EQ(Total(15), 2 * 640 + 2 * 142);
  screen().DrawBox(1, 91, 638, 232, 15);
  EXPECT_EQ(Total(15), 2 * 640 + 2 * 142 + 2 * 638 + 2 * 140);
  EXPECT_EQ(CountColor(store(), 2, 92, 637, 231, 7), 636 * 140);
}

TEST_F(GraphicsScreenTest, ClearScreenBlanksAndHomes) {
  screen().FillBox(0, 0, 639, 479, 12);
  screen().PlotPixel(3, 3, 1);
  // The state now differs from the cleared one in every value checked below, so a reset that was
  // skipped would show.
  rig.cursor = TextCursor{17, 33, true};
  screen().ClearScreen();
  EXPECT_EQ(Total(0), 640 * 480);
  EXPECT_EQ(screen().last_point().x, 320);
  EXPECT_EQ(screen().last_point().y, 240);
  EXPECT_EQ(rig.cursor.cursor_row, 1);
  EXPECT_EQ(rig.cursor.cursor_column, 1);
  EXPECT_FALSE(rig.cursor.wrap_pending);
}

TEST(GraphicsScreenDisplayTest, ADisplayThatCannotShowTheModeStopsWithError5) {
  TestRig rig;
  NoDisplayHost blind("no display server is reachable");
  Keyboard keyboard(blind, rig.record);
  Platform platform{rig.store,       blind,       keyboard,  rig.clock,
                    rig.environment, rig.process, rig.record};
  rig.store.Fill(6);
  // This screen shares the rig's store and cursor but sits on a display that fails. The store was
  // filled with 6 because a clear before the failure would go unseen on a store of 0.
  GraphicsScreen screen(platform, rig.cursor);
  EXPECT_EQ(rig.ExitStatusOf([&] { screen.SetGraphicsMode(12); }), 1);
  EXPECT_EQ(rig.process.errors, "morvane: no display server is reachable\nError 5\n");
  EXPECT_EQ(screen.mode(), GraphicsScreen::Mode::kText);
  EXPECT_EQ(CountColor(rig.store, 0, 0, 639, 479, 6), 640 * 480) << "nothing changed";
}

}  // namespace
}  // namespace morvane
