// SPDX-License-Identifier: GPL-2.0-or-later
// The program in a real window, on a display server of the test's own, typed at with
// xdotool and looked at with a screenshot tool, as a person would.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "child_process.h"
#include "platform/png_file.h"
#include "screen/default_palette.h"
#include "x_server.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::Screenshot;
using testing::XServer;

constexpr auto kStartTime = 20s;
constexpr auto kEndTime = 10s;

// The picture in a snapshot file, once the file is whole.
std::optional<PixelStore> LoadWhenWritten(const fs::path& path, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  auto store = std::make_unique<PixelStore>();
  Palette palette{};
  std::string error;
  do {
    if (ReadIndexedPng(path, *store, palette, error)) return *store;
    std::this_thread::sleep_for(50ms);
  } while (std::chrono::steady_clock::now() < until);
  return std::nullopt;
}

// Where the picture should be in a screenshot: its top left corner and its scale.
struct Placement {
  int width, height;  // of the whole window
  int x, y, scale;
};

// Whether the screenshot shows the picture as the default palette shows it, each pixel a
// whole square, and black around it; the first difference otherwise.
::testing::AssertionResult ShowsPicture(const Screenshot& shot, const PixelStore& picture,
                                        const Placement& at) {
  if (shot.width != at.width || shot.height != at.height) {
    return ::testing::AssertionFailure() << "the window is " << shot.width << "x" << shot.height
                                         << " instead of " << at.width << "x" << at.height;
  }
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const int px = (x - at.x) / at.scale;
      const int py = (y - at.y) / at.scale;
      const bool inside =
          x >= at.x && y >= at.y && px < PixelStore::kWidth && py < PixelStore::kHeight;
      const int colour = inside ? picture.At(px, py) : 0;
      const Rgb want = DefaultPalette[colour];
      const std::uint8_t* got = &shot.rgb[(static_cast<std::size_t>(y) * shot.width + x) * 3];
      if (got[0] != want.red || got[1] != want.green || got[2] != want.blue) {
        return ::testing::AssertionFailure()
               << "screen pixel (" << x << ", " << y << ") is " << int{got[0]} << "," << int{got[1]}
               << "," << int{got[2]} << " instead of colour " << colour;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// A window just the picture's size at this scale.
Placement Whole(int scale) {
  return {PixelStore::kWidth * scale, PixelStore::kHeight * scale, 0, 0, scale};
}

class WindowEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    work_ = fs::path(MORVANE_TEST_OUTPUT) / "window" / test->name();
    fs::remove_all(work_);
    fs::create_directories(work_);
    server_ = std::make_unique<XServer>(work_ / "xvfb.log");
    ASSERT_FALSE(server_->display().empty()) << server_->error();
  }

  // Starts the program in a window; true once its title waits for a key.
  bool Start(const std::string& options = "") {
    std::vector<std::string> argv = {MORVANE_BINARY, "--clock", "12:00:00", "--snapshot",
                                     (work_ / "snap").string()};
    if (!options.empty()) argv.push_back(options);
    if (options == "--scale") argv.push_back("1");
    program_ = std::make_unique<ChildProcess>(
        argv,
        std::map<std::string, std::string>{
            {"DISPLAY", server_->display()}, {"SDL_VIDEODRIVER", ""}, {"WAYLAND_DISPLAY", ""}},
        work_, work_ / "stderr.txt");
    window_ = server_->FindWindow("MORVANE", kStartTime).value_or("");
    if (window_.empty() || !LoadWhenWritten(work_ / "snap" / "wait-1.png", kStartTime)) {
      return false;
    }
    // No window manager gives the window the keyboard; the test does.
    server_->Run("xdotool windowfocus " + window_);
    return true;
  }

  void Type(const std::string& keys) {
    ASSERT_EQ(server_->Run("xdotool key --delay 30 " + keys), 0) << keys;
  }

  // Waits until the window shows the picture (at most a few seconds: it should take one
  // frame).
  ::testing::AssertionResult WindowShows(const PixelStore& picture, const Placement& at) {
    ::testing::AssertionResult last = ::testing::AssertionFailure() << "no capture";
    const auto until = std::chrono::steady_clock::now() + 5s;
    do {
      std::string error;
      const std::optional<Screenshot> shot =
          testing::CaptureWindow(*server_, window_, work_, error);
      if (!shot) return ::testing::AssertionFailure() << error;
      last = ShowsPicture(*shot, picture, at);
      if (last) return last;
      std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < until);
    return last;
  }

  // The run ended with status 0, nothing on standard error, and the window gone.
  void ExpectCleanEnd() {
    const std::optional<int> status = program_->WaitForExit(kEndTime);
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(testing::ReadFile(work_ / "stderr.txt"), "");
    EXPECT_FALSE(server_->HasWindow("MORVANE"));
  }

  fs::path work_;
  std::unique_ptr<XServer> server_;
  std::unique_ptr<ChildProcess> program_;
  std::string window_;
};

TEST_F(WindowEndToEndTest, TitleDoodlingAndReportAsTheSnapshotsShowThem) {
  ASSERT_TRUE(Start()) << testing::ReadFile(work_ / "stderr.txt");
  const auto title = LoadWhenWritten(work_ / "snap" / "wait-1.png", 1s);
  ASSERT_TRUE(title);
  // The desktop is 1280x1024: the largest whole factor is 2.
  EXPECT_TRUE(WindowShows(*title, Whole(2)));

  // Keys the keyboard never queues leave the title waiting; Print Screen saves it.
  Type("Shift_L Control_R Alt_L Caps_Lock Caps_Lock Num_Lock Num_Lock Scroll_Lock Print");
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(program_->Running());
  EXPECT_TRUE(WindowShows(*title, Whole(2))) << "the title is still waiting";
  std::vector<fs::path> screenshots;
  for (const auto& entry : fs::directory_iterator(work_)) {
    if (entry.path().filename().string().rfind("morvane-", 0) == 0) {
      screenshots.push_back(entry.path());
    }
  }
  ASSERT_EQ(screenshots.size(), 1u);
  const auto saved = LoadWhenWritten(screenshots[0], 1s);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->pixels, title->pixels);

  // Ctrl+C is an ordinary key: it starts the doodling rather than ending the run.
  Type("ctrl+c");
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(program_->Running());
  Type("space");
  const auto report = LoadWhenWritten(work_ / "snap" / "wait-2.png", kStartTime);
  ASSERT_TRUE(report) << "the report's key wait did not begin";
  EXPECT_TRUE(WindowShows(*report, Whole(2)));

  Type("space");
  ExpectCleanEnd();
}

TEST_F(WindowEndToEndTest, AResizedWindowShowsThePictureWholeAndCentred) {
  ASSERT_TRUE(Start()) << testing::ReadFile(work_ / "stderr.txt");
  const auto title = LoadWhenWritten(work_ / "snap" / "wait-1.png", 1s);
  ASSERT_TRUE(title);
  const Placement placements[] = {
      {1000, 700, 180, 110, 1},  // between two factors: the smaller, with black around
      {1280, 990, 0, 15, 2},
  };
  for (const Placement& at : placements) {
    ASSERT_EQ(server_->Run("xdotool windowsize " + window_ + " " + std::to_string(at.width) + " " +
                           std::to_string(at.height)),
              0);
    EXPECT_TRUE(WindowShows(*title, at)) << at.width << "x" << at.height;
  }
  ASSERT_EQ(kill(program_->pid(), SIGTERM), 0);
  ExpectCleanEnd();
}

// Three keys typed in quick succession: none is lost, and each does its part in turn (the
// doodling starts, stops, and the report ends).
TEST_F(WindowEndToEndTest, KeysTypedAheadStayQueuedInOrder) {
  ASSERT_TRUE(Start()) << testing::ReadFile(work_ / "stderr.txt");
  Type("a b c");
  ExpectCleanEnd();
  EXPECT_TRUE(fs::exists(work_ / "snap" / "wait-2.png")) << "the report was shown";
}

TEST_F(WindowEndToEndTest, CtrlBreakEndsTheDoodling) {
  ASSERT_TRUE(Start()) << testing::ReadFile(work_ / "stderr.txt");
  Type("space");
  std::this_thread::sleep_for(500ms);
  Type("ctrl+Pause");
  ExpectCleanEnd();
  EXPECT_TRUE(fs::exists(work_ / "snap" / "exit.png"));
  EXPECT_FALSE(fs::exists(work_ / "snap" / "wait-2.png")) << "the report is never shown";
}

TEST_F(WindowEndToEndTest, ClosingTheWindowEndsTheRun) {
  ASSERT_TRUE(Start()) << testing::ReadFile(work_ / "stderr.txt");
  ASSERT_EQ(server_->Run(std::string(MORVANE_CLOSE_WINDOW) + " " + window_), 0);
  ExpectCleanEnd();
  EXPECT_TRUE(fs::exists(work_ / "snap" / "exit.png"));
}

// Each end signal at the title, in a window of --scale 1.
TEST_F(WindowEndToEndTest, EndSignalsEndTheRunAtOnce) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(::testing::Message() << "signal " << signal);
    fs::remove_all(work_ / "snap");
    ASSERT_TRUE(Start("--scale")) << testing::ReadFile(work_ / "stderr.txt");
    const auto title = LoadWhenWritten(work_ / "snap" / "wait-1.png", 1s);
    ASSERT_TRUE(title);
    EXPECT_TRUE(WindowShows(*title, Whole(1)));
    ASSERT_EQ(kill(program_->pid(), signal), 0);
    ExpectCleanEnd();
    EXPECT_TRUE(fs::exists(work_ / "snap" / "exit.png"));
  }
}

}  // namespace
}  // namespace morvane
