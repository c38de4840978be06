// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/frame_handover.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace morvane {
namespace {

TEST(FrameHandoverTest, RowsCompareByTheirFirstAndLastDifferingColumns) {
  PixelStore a;
  PixelStore b;
  EXPECT_TRUE(CompareRows(a.Row(0), b.Row(0)).empty());
  const struct { int left, right; } cases[] = {{0, 0}, {639, 639}, {5, 300}, {0, 639}};
  for (const auto& c : cases) {
    b = a;
    b.Set(c.left, 7, 3);
    b.Set(c.right, 7, 4);
    EXPECT_EQ(CompareRows(a.Row(7), b.Row(7)),
              (RowChange{static_cast<std::int16_t>(c.left), static_cast<std::int16_t>(c.right)}));
  }
}

// The consumer gets nothing until a frame is handed over, then exactly the picture as it
// was at the hand-over, with what changed since its last take.
TEST(FrameHandoverTest, TheConsumerGetsTheFramesHandedOverAndWhatChanged) {
  auto live = std::make_unique<PixelStore>();
  auto frame = std::make_unique<PixelStore>();
  auto change = std::make_unique<PictureChange>();
  FrameHandover handover;

  EXPECT_FALSE(handover.Take(*frame, *change)) << "nothing handed over yet";
  live->Set(10, 20, 5);
  handover.HandOverIfAsked(*live);
  EXPECT_FALSE(handover.Take(*frame, *change)) << "not asked for";

  EXPECT_TRUE(handover.Request());
  EXPECT_FALSE(handover.Request()) << "asked for once until handed over";
  handover.HandOverIfAsked(*live);
  live->Set(30, 20, 6);  // drawn after the hand-over: not in this frame
  live->Set(0, 479, 1);
  ASSERT_TRUE(handover.Take(*frame, *change));
  EXPECT_EQ(frame->At(10, 20), 5);
  EXPECT_EQ(frame->At(30, 20), 0);
  EXPECT_EQ((*change)[20], (RowChange{10, 10}));
  EXPECT_TRUE((*change)[479].empty());
  EXPECT_FALSE(handover.Take(*frame, *change)) << "one frame, taken once";

  // Two hand-overs before a take: the changes of both are named.
  handover.HandOver(*live);
  live->Set(600, 20, 2);
  handover.HandOver(*live);
  ASSERT_TRUE(handover.Take(*frame, *change));
  EXPECT_EQ(frame->pixels, live->pixels);
  EXPECT_EQ((*change)[20], (RowChange{30, 600}));
  EXPECT_EQ((*change)[479], (RowChange{0, 0}));
  EXPECT_TRUE((*change)[0].empty());
  EXPECT_TRUE(handover.Request()) << "a hand-over answers the request";
}

// The program's thread draws and hands over while the consumer takes: every frame taken is
// one that was whole (every row of it drawn in the same colour).
TEST(FrameHandoverTest, FramesTakenOnAnotherThreadAreWhole) {
  auto live = std::make_unique<PixelStore>();
  FrameHandover handover;
  std::atomic<bool> done{false};
  std::thread program([&] {
    for (int colour = 1; colour < 200; ++colour) {
      for (int y = 0; y < PixelStore::kHeight; ++y)
        live->Set(y % PixelStore::kWidth, y, colour & 15);
      handover.HandOverIfAsked(*live);
    }
    handover.HandOver(*live);
    done = true;
  });
  auto frame = std::make_unique<PixelStore>();
  auto change = std::make_unique<PictureChange>();
  int frames = 0;
  for (bool last = false; !last;) {
    last = done;
    handover.Request();
    if (!handover.Take(*frame, *change)) continue;
    ++frames;
    const int colour = frame->At(0, 0);
    for (int y = 0; y < PixelStore::kHeight; ++y) {
      ASSERT_EQ(frame->At(y % PixelStore::kWidth, y), colour) << "row " << y << " of a torn frame";
    }
  }
  program.join();
  EXPECT_GT(frames, 0);
  EXPECT_EQ(frame->pixels, live->pixels);
}

}  // namespace
}  // namespace morvane
