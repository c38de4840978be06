// SPDX-License-Identifier: GPL-2.0-or-later
// The program itself recording headless runs: the files read back with the library, runs
// ended by a signal or by a full disk, and recordings refused at start.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "screen/default_palette.h"
#include "support/gif_reading.h"
#include "support/png_reading.h"
#include "support/program_run.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::ListFolder;
using testing::ProgramRun;
using testing::ReadIndexedPng;

ProgramRun Morvane(std::vector<std::string> args, const fs::path& folder) {
  args.insert(args.begin(), MORVANE_BINARY);
  return testing::RunProgram(args, folder, testing::WithoutStartVariables(),
                             std::chrono::seconds(120));
}

// Runs a shell script with the program's path as $0 and the arguments as "$@".
ProgramRun Shell(const std::string& script, std::vector<std::string> args, const fs::path& folder) {
  args.insert(args.begin(), {"/bin/sh", "-c", script, MORVANE_BINARY});
  return testing::RunProgram(args, folder, testing::WithoutStartVariables(),
                             std::chrono::seconds(120));
}

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The recording read back: valid, and its last frame the picture of exit.png.
testing::GifRead ExpectEndsAtExitPng(const fs::path& gif, const fs::path& exit_png) {
  testing::GifRead read = testing::ReadGif(gif);
  EXPECT_TRUE(read.ok) << gif << ": " << read.error;
  EXPECT_EQ(read.palette, DefaultPalette);
  PixelStore exit_picture;
  Palette palette{};
  std::string error;
  EXPECT_TRUE(ReadIndexedPng(exit_png, exit_picture, palette, error)) << error;
  EXPECT_TRUE(!read.frames.empty() && read.frames.back().picture.pixels == exit_picture.pixels)
      << gif << ": the last frame is not " << exit_png;
  return read;
}

TEST(RecordingTest, AHeadlessRunEndsAtExitPngAndGivesTheSameFileEveryTime) {
  const fs::path work = testing::FreshFolder("recording", "same_twice");
  const std::vector<std::string> args = {"--headless", "--clock", "12:00:00", "--keys",
                                         "space,+1000000,space,space"};
  for (const char* name : {"a", "b"}) {
    std::vector<std::string> recorded = args;
    recorded.insert(recorded.end(), {"--record", std::string(name) + ".gif", "--snapshot", name});
    const ProgramRun run = Morvane(recorded, work);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
  }
  // The default interval: a frame at the first poll, every 100,000 after, one at the end.
  const testing::GifRead read = ExpectEndsAtExitPng(work / "a.gif", work / "a" / "exit.png");
  EXPECT_EQ(read.frames.size(), 12u);
  EXPECT_TRUE(std::all_of(read.frames.begin(), read.frames.end(),
                          [](const testing::GifFrame& frame) { return frame.delay_cs == 2; }));
  EXPECT_TRUE(Contents(work / "a.gif") == Contents(work / "b.gif"));
  EXPECT_EQ(ListFolder(work),
            (std::vector<std::string>{"d a", "d b", "f a.gif", "f a/exit.png", "f a/wait-1.png",
                                      "f a/wait-2.png", "f b.gif", "f b/exit.png", "f b/wait-1.png",
                                      "f b/wait-2.png"}));
}

TEST(RecordingTest, ARunEndedByASignalLeavesAWholeFile) {
  // The run would go on for hours; the signal ends it through the normal end.
  for (const int signal : {SIGTERM, SIGHUP}) {
    const fs::path work = testing::FreshFolder("recording", "signal_" + std::to_string(signal));
    const ProgramRun run =
        Shell("\"$0\" \"$@\" & sleep 0.5; kill -" + std::to_string(signal) + " $!; wait $!",
              {"--headless", "--keys", "space,+1000000000000", "--record", "cut.gif", "--snapshot",
               "snap"},
              work);
    EXPECT_EQ(run.status, 0) << run.err;
    const testing::GifRead read = ExpectEndsAtExitPng(work / "cut.gif", work / "snap" / "exit.png");
    EXPECT_GE(read.frames.size(), 3u);
    EXPECT_EQ(ListFolder(work), (std::vector<std::string>{"d snap", "f cut.gif", "f snap/exit.png",
                                                          "f snap/wait-1.png"}));
  }
}

TEST(RecordingTest, AFullDiskStopsTheRecordingInOneLineAndTheRunGoesOn) {
  const fs::path work = testing::FreshFolder("recording", "full");
  // No file may grow past 400 blocks of 512 bytes: a few frames of the doodle.
  const ProgramRun run =
      Shell("trap '' XFSZ; ulimit -f 400 && exec \"$0\" \"$@\"",
            {"--headless", "--clock", "12:00:00", "--keys", "space,+3000000,space,space",
             "--record", "full.gif", "--snapshot", "snap"},
            work);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(run.err.rfind("morvane: recording 'full.gif' stopped (", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("it keeps its first "), std::string::npos) << run.err;
  // The run went on to its end, and the file keeps its whole frames.
  EXPECT_TRUE(fs::exists(work / "snap" / "exit.png"));
  const testing::GifRead read = testing::ReadGif(work / "full.gif");
  EXPECT_TRUE(read.ok) << read.error;
  EXPECT_GE(read.frames.size(), 1u);
  EXPECT_LT(read.frames.size(), 32u);
  EXPECT_NE(run.err.find("first " + std::to_string(read.frames.size()) + " frames"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(ListFolder(work), (std::vector<std::string>{"d snap", "f full.gif", "f snap/exit.png",
                                                        "f snap/wait-1.png", "f snap/wait-2.png"}));
}

}  // namespace
}  // namespace morvane
