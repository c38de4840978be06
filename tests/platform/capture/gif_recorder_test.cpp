// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/gif_recorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "screen/default_palette.h"
#include "support/gif_reading.h"
#include "support/program_run.h"
#include "support/test_rig.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Clock = GifRecorder::Clock;

std::unique_ptr<GifRecorder> Recorder(const fs::path& path, GifRecorder::Timing timing,
                                      Process& process) {
  std::string error;
  std::unique_ptr<GifWriter> writer = GifWriter::Create(path, DefaultPalette, error);
  EXPECT_NE(writer, nullptr) << error;
  return std::make_unique<GifRecorder>(std::move(writer), DefaultPalette, timing, process);
}

void Box(PixelStore& store, int x1, int y1, int x2, int y2, int color) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) store.Set(x, y, color);
}

// Four pictures, the third the same as the second.
std::vector<PixelStore> FourPictures() {
  std::vector<PixelStore> pictures(4);
  Box(pictures[0], 0, 90, 639, 233, 7);
  pictures[1] = pictures[0];
  pictures[1].Set(5, 7, 14);
  pictures[2] = pictures[1];
  pictures[3] = pictures[2];
  Box(pictures[3], 100, 200, 120, 210, 9);
  pictures[3].Set(300, 50, 1);
  return pictures;
}

testing::GifRead ReadValid(const fs::path& path) {
  testing::GifRead read = testing::ReadGif(path);
  EXPECT_TRUE(read.ok) << path << ": " << read.error;
  EXPECT_EQ(read.colour_count, 16);
  EXPECT_EQ(read.palette, DefaultPalette);
  for (const testing::GifFrame& frame : read.frames) {
    EXPECT_FALSE(frame.own_colours);
    EXPECT_EQ(frame.disposal, 1) << "each frame is left in place";
  }
  if (!read.frames.empty()) {
    EXPECT_EQ(read.frames[0].rect, kWholePicture);
  }
  return read;
}

std::vector<int> Delays(const testing::GifRead& read) {
  std::vector<int> delays;
  for (const testing::GifFrame& frame : read.frames) delays.push_back(frame.delay_cs);
  return delays;
}

TEST(GifRecorderTest, EveryPictureIsAFrameOfItsChangedRectangle) {
  const fs::path work = testing::FreshFolder("gif_recorder", "every_picture");
  testing::RecordingProcess process;
  const std::vector<PixelStore> pictures = FourPictures();
  auto recorder = Recorder(work / "every.gif", GifRecorder::Timing::kEveryPicture, process);
  for (std::size_t i = 0; i + 1 < pictures.size(); ++i) recorder->Take(pictures[i]);
  recorder->Finish(&pictures.back());
  EXPECT_EQ(process.errors, "");
  EXPECT_EQ(testing::ListFolder(work), std::vector<std::string>{"f every.gif"});

  const testing::GifRead read = ReadValid(work / "every.gif");
  ASSERT_EQ(read.frames.size(), 4u);
  EXPECT_EQ(Delays(read), (std::vector<int>{2, 2, 2, 2}));
  const PixelRect rects[] = {kWholePicture, {5, 7, 1, 1}, {0, 0, 1, 1}, {100, 50, 201, 161}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(read.frames[i].rect, rects[i]) << "frame " << i;
    EXPECT_TRUE(read.frames[i].picture.pixels == pictures[i].pixels) << "frame " << i;
  }
}

TEST(GifRecorderTest, InRealTimeAFrameLastsUntilTheNextChange) {
  const fs::path work = testing::FreshFolder("gif_recorder", "real_time");
  testing::RecordingProcess process;
  std::vector<PixelStore> pictures = FourPictures();
  pictures.push_back(pictures[3]);
  pictures[4].Set(639, 479, 4);
  const Clock::time_point start = Clock::now();
  const milliseconds at[] = {milliseconds(0), milliseconds(30), milliseconds(100),
                             milliseconds(254), milliseconds(260)};
  auto recorder = Recorder(work / "real.gif", GifRecorder::Timing::kRealTime, process);
  for (std::size_t i = 0; i < 4; ++i) {
    recorder->Take(pictures[i], start + at[i]);
    // Each taken from the queue before the next comes, so that none is merged (as a fifth
    // in a full queue would be): however long the recorder takes, the test waits for it.
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (recorder->PicturesWaiting() > 0 && Clock::now() < until) {
      std::this_thread::sleep_for(milliseconds(1));
    }
    ASSERT_EQ(recorder->PicturesWaiting(), 0u) << "picture " << i << " was never taken";
  }
  recorder->Finish(&pictures[4], start + at[4]);

  // The unchanged picture at 100 ms adds no frame: the one from 30 ms lasts until 254 ms.
  // The one from 254 ms lasts 1/50 s, not the 6 ms until the next: none is shorter.
  const testing::GifRead read = ReadValid(work / "real.gif");
  ASSERT_EQ(read.frames.size(), 4u);
  EXPECT_EQ(Delays(read), (std::vector<int>{3, 22, 2, 2}));
  EXPECT_TRUE(read.frames[1].picture.pixels == pictures[1].pixels);
  EXPECT_TRUE(read.frames[2].picture.pixels == pictures[3].pixels);
  EXPECT_TRUE(read.frames[3].picture.pixels == pictures[4].pixels);
}

TEST(GifRecorderTest, ADelayTooLongForOneFrameGoesOnInAFrameThatChangesNothing) {
  const fs::path work = testing::FreshFolder("gif_recorder", "long_delay");
  testing::RecordingProcess process;
  const std::vector<PixelStore> pictures = FourPictures();
  const Clock::time_point start = Clock::now();
  auto recorder = Recorder(work / "long.gif", GifRecorder::Timing::kRealTime, process);
  recorder->Take(pictures[0], start);
  recorder->Finish(&pictures[1], start + std::chrono::seconds(700));

  const testing::GifRead read = ReadValid(work / "long.gif");
  ASSERT_EQ(read.frames.size(), 3u);
  EXPECT_EQ(Delays(read), (std::vector<int>{65535, 70000 - 65535, 2}));
  EXPECT_EQ(read.frames[1].rect, (PixelRect{0, 0, 1, 1}));
  EXPECT_TRUE(read.frames[1].picture.pixels == pictures[0].pixels);
  EXPECT_TRUE(read.frames[2].picture.pixels == pictures[1].pixels);
}

TEST(GifRecorderTest, PicturesHandedFasterThanEncodedAreMergedButTheLastIsKept) {
  const fs::path work = testing::FreshFolder("gif_recorder", "merged");
  testing::RecordingProcess process;
  constexpr int kPictures = 60;
  std::vector<PixelStore> pictures(kPictures);
  for (int i = 1; i < kPictures; ++i) {
    pictures[i] = pictures[i - 1];
    Box(pictures[i], 10 * i, 4 * i, 10 * i + 9, 4 * i + 200, i % 15 + 1);
  }
  const Clock::time_point start = Clock::now();
  auto recorder = Recorder(work / "merged.gif", GifRecorder::Timing::kRealTime, process);
  for (int i = 0; i + 1 < kPictures; ++i) recorder->Take(pictures[i], start + milliseconds(20 * i));
  recorder->Finish(&pictures.back(), start + milliseconds(20 * (kPictures - 1)));

  // Whatever was merged, the frames are handed pictures in their order, their delays add up
  // to the time from the first to the last, and the last picture is the last frame.
  const testing::GifRead read = ReadValid(work / "merged.gif");
  ASSERT_FALSE(read.frames.empty());
  int next = 0;
  for (const testing::GifFrame& frame : read.frames) {
    while (next < kPictures && !(pictures[next].pixels == frame.picture.pixels)) ++next;
    ASSERT_LT(next, kPictures) << "a frame that is no handed picture, or out of order";
  }
  EXPECT_EQ(next, kPictures - 1);
  int total = 0;
  for (int delay : Delays(read)) total += delay;
  EXPECT_EQ(total, 2 * (kPictures - 1) + 2);
}

TEST(GifRecorderTest, NoPictureLeavesNoFile) {
  const fs::path work = testing::FreshFolder("gif_recorder", "no_picture");
  testing::RecordingProcess process;
  Recorder(work / "none.gif", GifRecorder::Timing::kEveryPicture, process)->Finish(nullptr);
  EXPECT_EQ(process.errors, "");
  EXPECT_TRUE(testing::ListFolder(work).empty());
}

}  // namespace
}  // namespace morvane
