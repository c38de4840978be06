// SPDX-License-Identifier: GPL-2.0-or-later
// The program in a real window, on a display server of the test's own, typed at with
// xdotool and looked at with a screenshot tool, as a person would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "child_process.h"
#include "hosts/window/picture_layout.h"
#include "program/color_picker.h"
#include "screen/default_palette.h"
#include "screen/glyphs.h"
#include "support/gif_reading.h"
#include "support/png_reading.h"
#include "x_server.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::ReadIndexedPng;
using testing::Screenshot;
using testing::XServer;

// Limits for what the program does next: generous, since on a loaded machine under the
// thread sanitizer a window's run with a recording is many times slower than alone, and a
// wait ends as soon as what it waits for is there.
constexpr auto kStartTime = 60s;
constexpr auto kEndTime = 30s;
// The window's title, with the pace while it is limited and a word while it records.
constexpr const char* kTitle = "MORVANE( - [0-9,]+ passes/s)?( - recording)?";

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
  // MORVANE_WINDOW_BINARY runs these tests against another build of the program.
  bool Start(const std::vector<std::string>& options = {},
             const std::map<std::string, std::string>& environment = {}) {
    const char* other = std::getenv("MORVANE_WINDOW_BINARY");
    std::vector<std::string> argv = {other != nullptr ? other : MORVANE_BINARY, "--clock",
                                     "12:00:00", "--snapshot", (work_ / "snap").string()};
    argv.insert(argv.end(), options.begin(), options.end());
    program_ = std::make_unique<ChildProcess>(argv, WithEnvironment(environment), work_,
                                              work_ / "stderr.txt");
    window_ = server_->FindWindow(kTitle, kStartTime).value_or("");
    if (window_.empty() || !LoadWhenWritten(work_ / "snap" / "wait-1.png", kStartTime)) {
      return false;
    }
    // No window manager gives the window the keyboard; the test does.
    server_->Run("xdotool windowfocus " + window_);
    return true;
  }

  // The display server's, with these variables on top.
  std::map<std::string, std::string> WithEnvironment(
      const std::map<std::string, std::string>& environment) const {
    std::map<std::string, std::string> all = {
        {"DISPLAY", server_->display()}, {"SDL_VIDEODRIVER", ""}, {"WAYLAND_DISPLAY", ""}};
    for (const auto& [name, value] : environment) all[name] = value;
    return all;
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

  Screenshot Capture() {
    std::string error;
    std::optional<Screenshot> shot = testing::CaptureWindow(*server_, window_, work_, error);
    EXPECT_TRUE(shot) << error;
    return shot.value_or(Screenshot{});
  }

  // Waits until the window shows something other than `before` (the doodle has started, or
  // goes on); the capture that differs, or an empty one at the limit.
  Screenshot WaitForChangeFrom(const Screenshot& before) {
    const auto until = std::chrono::steady_clock::now() + kStartTime;
    do {
      std::string error;
      std::optional<Screenshot> shot = testing::CaptureWindow(*server_, window_, work_, error);
      if (shot && shot->rgb != before.rgb) return *shot;
      std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < until);
    ADD_FAILURE() << "the picture did not change";
    return Screenshot{};
  }

  // The doodle goes on: the picture changes three times over, which the report, drawn once,
  // never does.
  bool DoodleGoesOn() {
    Screenshot last = Capture();
    for (int change = 0; change < 3; ++change) {
      last = WaitForChangeFrom(last);
      if (last.rgb.empty()) return false;
    }
    return !fs::exists(work_ / "snap" / "wait-2.png");
  }

  // The screenshots the window's keys have saved in the test's folder so far.
  std::vector<fs::path> Screenshots() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(work_)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("morvane-", 0) == 0 && entry.path().extension() == ".png") {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  // Types the keys, then Ctrl+Alt+S, and waits until its screenshot is saved: the window has
  // then handled every key before it, in order. The screenshot is taken away again.
  void TypeAndWaitUntilHandled(const std::string& keys) {
    const std::size_t before = Screenshots().size();
    Type(keys + " ctrl+alt+s");
    const auto until = std::chrono::steady_clock::now() + kStartTime;
    while (Screenshots().size() == before && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(20ms);
    }
    const std::vector<fs::path> now = Screenshots();
    ASSERT_GT(now.size(), before) << "the keys " << keys << " were not handled";
    for (const fs::path& shot : now) fs::remove(shot);
  }

  // The state of the program's own thread (R running, S sleeping, ...), from /proc.
  char ProgramThreadState() {
    const std::string stat =
        testing::ReadFile("/proc/" + std::to_string(program_->pid()) + "/stat");
    const std::size_t after_name = stat.rfind(')');
    return after_name == std::string::npos || after_name + 2 >= stat.size() ? '?'
                                                                            : stat[after_name + 2];
  }

  // Waits until the program's thread sleeps (a key wait, a hold) in every one of ten looks
  // in a row, a tenth of a second apart: a doodle at full speed never does.
  bool WaitUntilTheProgramSleeps() {
    const auto until = std::chrono::steady_clock::now() + kStartTime;
    int asleep = 0;
    while (asleep < 10 && std::chrono::steady_clock::now() < until) {
      asleep = ProgramThreadState() == 'S' ? asleep + 1 : 0;
      std::this_thread::sleep_for(100ms);
    }
    return asleep == 10;
  }

  // A look for what must not happen: the program is still running after `span`. A loaded
  // machine can make it miss a fault, never fail for one that is not there.
  bool StillRunningAfter(std::chrono::milliseconds span) {
    return !program_->WaitForExit(span).has_value();
  }

  std::string WindowName() {
    std::string name;
    server_->Run("xdotool getwindowname " + window_, &name);
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
  }

  // Waits until the window's title is this one; the title last seen.
  std::string WaitForName(const std::string& want) {
    return WaitForNameThat([&want](const std::string& name) { return name == want; });
  }
  // The first title that `fits`, or the last one seen by the start's limit.
  template <typename Fits>
  std::string WaitForNameThat(Fits fits) {
    std::string name;
    const auto until = std::chrono::steady_clock::now() + kStartTime;
    do {
      name = WindowName();
      if (fits(name)) break;
      std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < until);
    return name;
  }

  // The processor time the program has used so far, in clock ticks.
  long CpuTicks() {
    const std::string stat =
        testing::ReadFile("/proc/" + std::to_string(program_->pid()) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i >= 14) ticks += std::stol(field);
    }
    return ticks;
  }

  // The run ended with this status (0, or 128 + N after signal N, which ends the process once
  // the run has ended), nothing on standard error, and the window gone.
  void ExpectCleanEnd(int expected_status = 0) {
    const std::optional<int> status = program_->WaitForExit(kEndTime);
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(*status, expected_status);
    EXPECT_EQ(testing::ReadFile(work_ / "stderr.txt"), "");
    EXPECT_FALSE(server_->HasWindow(kTitle));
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

  // Keys the keyboard never queues leave the title waiting; Print Screen and Ctrl+Alt+S
  // save it.
  // The two screenshots, once both are saved, show the title still: no key before them
  // reached the program.
  Type(
      "Shift_L Control_R Alt_L Caps_Lock Caps_Lock Num_Lock Num_Lock Scroll_Lock Print "
      "ctrl+alt+s");
  const auto until = std::chrono::steady_clock::now() + kStartTime;
  while (Screenshots().size() < 2 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(20ms);
  }
  const std::vector<fs::path> screenshots = Screenshots();
  ASSERT_EQ(screenshots.size(), 2u);
  for (const fs::path& screenshot : screenshots) {
    const auto saved = LoadWhenWritten(screenshot, kStartTime);
    ASSERT_TRUE(saved) << screenshot;
    EXPECT_EQ(saved->pixels, title->pixels) << screenshot;
  }
  ASSERT_TRUE(program_->Running());
  EXPECT_TRUE(WindowShows(*title, Whole(2))) << "the title is still waiting";
  for (const fs::path& screenshot : screenshots) fs::remove(screenshot);

  // Ctrl+C is an ordinary key: it starts the doodling rather than ending the run.
  Type("ctrl+c");
  EXPECT_TRUE(DoodleGoesOn()) << "Ctrl+C did not start the doodling";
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
  ExpectCleanEnd(128 + SIGTERM);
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
  const Screenshot at_title = Capture();
  Type("space");
  ASSERT_FALSE(WaitForChangeFrom(at_title).rgb.empty()) << "the doodling did not start";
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

// Each end signal at the title, in a window of --scale 1: the run ends through its normal
// end (its last snapshot written), and then the process by that signal.
TEST_F(WindowEndToEndTest, EndSignalsEndTheRunAtOnce) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1}) {
    SCOPED_TRACE(::testing::Message() << "signal " << signal);
    fs::remove_all(work_ / "snap");
    ASSERT_TRUE(Start({"--scale", "1"})) << testing::ReadFile(work_ / "stderr.txt");
    const auto title = LoadWhenWritten(work_ / "snap" / "wait-1.png", 1s);
    ASSERT_TRUE(title);
    EXPECT_TRUE(WindowShows(*title, Whole(1)));
    ASSERT_EQ(kill(program_->pid(), signal), 0);
    ExpectCleanEnd(128 + signal);
    EXPECT_TRUE(fs::exists(work_ / "snap" / "exit.png"));
  }
}

// Where a renderer draws the picture (as with a graphics driver; here SDL's software one,
// asked for by name), the changed rows go through its texture: the window shows every
// picture whole.
TEST_F(WindowEndToEndTest, ThroughARendererThePictureIsShownAsWell) {
  ASSERT_TRUE(Start({}, {{"SDL_RENDER_DRIVER", "software"}}))
      << testing::ReadFile(work_ / "stderr.txt");
  const auto title = LoadWhenWritten(work_ / "snap" / "wait-1.png", 1s);
  ASSERT_TRUE(title);
  EXPECT_TRUE(WindowShows(*title, Whole(2)));
  const Screenshot at_title = Capture();
  Type("space");
  ASSERT_FALSE(WaitForChangeFrom(at_title).rgb.empty()) << "the doodling did not start";
  Type("space");
  const auto report = LoadWhenWritten(work_ / "snap" / "wait-2.png", kStartTime);
  ASSERT_TRUE(report);
  EXPECT_TRUE(WindowShows(*report, Whole(2)));
  Type("space");
  ExpectCleanEnd();
}

// Pause holds the doodling, the processor idle, until the next key, which the program never
// sees; at the report's key wait it holds the same way.
TEST_F(WindowEndToEndTest, PauseHoldsTheRunUntilTheNextKeyWhichIsSwallowed) {
  ASSERT_TRUE(Start()) << testing::ReadFile(work_ / "stderr.txt");
  const Screenshot at_title = Capture();
  Type("space");
  ASSERT_FALSE(WaitForChangeFrom(at_title).rgb.empty()) << "the doodling did not start";
  Type("Pause");
  // Held once the program's thread sleeps, which a doodle at full speed never does.
  ASSERT_TRUE(WaitUntilTheProgramSleeps()) << "the Pause key did not hold the doodle";
  const Screenshot held = Capture();
  // Over a second, as measured: next to no processor, and not a pixel changed.
  const auto from = std::chrono::steady_clock::now();
  const long ticks = CpuTicks();
  std::this_thread::sleep_for(1s);
  const long used = CpuTicks() - ticks;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
  EXPECT_LT(used, 10 * seconds) << "more than a tenth of a core while held";
  EXPECT_EQ(Capture().rgb, held.rgb) << "the doodle went on while held";

  Type("a");  // ends the hold, and not the doodling
  EXPECT_TRUE(DoodleGoesOn()) << "the hold did not end, or the key ended the doodling";
  ASSERT_TRUE(program_->Running());

  Type("space");
  ASSERT_TRUE(LoadWhenWritten(work_ / "snap" / "wait-2.png", kStartTime));
  TypeAndWaitUntilHandled("Pause b");
  ASSERT_TRUE(StillRunningAfter(500ms)) << "the key after Pause ended the report";
  Type("space");
  ExpectCleanEnd();
}

// Ctrl+Break during the hold ends it and breaks: the run ends at the next key.
TEST_F(WindowEndToEndTest, CtrlBreakEndsTheHoldAndBreaks) {
  ASSERT_TRUE(Start()) << testing::ReadFile(work_ / "stderr.txt");
  Type("space Pause ctrl+Pause");
  ExpectCleanEnd();
  EXPECT_FALSE(fs::exists(work_ / "snap" / "wait-2.png")) << "the report is never shown";
}

TEST_F(WindowEndToEndTest, CtrlAltMinusAndPlusChangeThePaceLiveAndTheTitleShowsIt) {
  ASSERT_TRUE(Start({"--speed", "3000"})) << testing::ReadFile(work_ / "stderr.txt");
  EXPECT_EQ(WaitForName("MORVANE - 3,000 passes/s"), "MORVANE - 3,000 passes/s");
  Type("space ctrl+alt+minus");
  EXPECT_EQ(WaitForName("MORVANE - 1,500 passes/s"), "MORVANE - 1,500 passes/s");
  Type("ctrl+alt+plus ctrl+alt+plus");
  EXPECT_EQ(WaitForName("MORVANE - 6,000 passes/s"), "MORVANE - 6,000 passes/s");
  // Doubling without end reaches the machine's rate, and then full speed.
  for (int i = 0; i < 40 && WindowName() != "MORVANE"; ++i) Type("ctrl+alt+plus");
  EXPECT_EQ(WaitForName("MORVANE"), "MORVANE");
  // From full speed, halving starts from the rate measured.
  // (A loaded machine may take a while to measure it.)
  Type("ctrl+alt+minus");
  const std::string halved = WaitForNameThat(
      [](const std::string& name) { return name.find(" passes/s") != std::string::npos; });
  EXPECT_NE(halved.find(" passes/s"), std::string::npos) << halved;
  ASSERT_TRUE(program_->Running()) << "a pace key reached the program";
  EXPECT_FALSE(fs::exists(work_ / "snap" / "wait-2.png")) << "a pace key reached the program";
  Type("space space");
  ExpectCleanEnd();
}

// Text drawn into a mask of 8x16 cells, 1 where a glyph's pixel is set.
std::vector<bool> TextMask(const std::string& text) {
  std::vector<bool> mask(text.size() * 8 * 16);
  for (std::size_t c = 0; c < text.size(); ++c) {
    const Glyph& glyph = kGlyphs[static_cast<unsigned char>(text[c])];
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x)
        mask[(static_cast<std::size_t>(y) * text.size() + c) * 8 + static_cast<std::size_t>(x)] =
            (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
  }
  return mask;
}

// While the doodle runs at full speed its colour name changes with nearly every frame; no
// frame shows one half drawn.
TEST_F(WindowEndToEndTest, NoFrameShowsTheColourNameHalfDrawn) {
  ASSERT_TRUE(Start({"--scale", "1"})) << testing::ReadFile(work_ / "stderr.txt");
  constexpr int kCells = 19;  // row 30, columns 57 to 75
  constexpr int kLeft = 56 * 8;
  constexpr int kTop = 29 * 16;
  std::vector<std::vector<bool>> names;
  for (const char* name : ColorNames) {
    std::string cells(name);
    cells.resize(kCells, ' ');
    names.push_back(TextMask(cells));
  }
  const Screenshot at_title = Capture();
  Type("space");
  ASSERT_FALSE(WaitForChangeFrom(at_title).rgb.empty()) << "the doodling did not start";
  int torn = 0;
  constexpr int kFrames = 40;
  for (int frame = 0; frame < kFrames; ++frame) {
    const Screenshot shot = Capture();
    ASSERT_EQ(shot.width, PixelStore::kWidth);
    std::vector<bool> mask(static_cast<std::size_t>(kCells) * 8 * 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < kCells * 8; ++x)
        mask[static_cast<std::size_t>(y) * kCells * 8 + static_cast<std::size_t>(x)] =
            shot.rgb[(static_cast<std::size_t>(kTop + y) * shot.width + kLeft + x) * 3] == 0xFF;
    if (std::find(names.begin(), names.end(), mask) == names.end()) ++torn;
  }
  std::cout << "[ figures  ] torn colour names: " << torn << " of " << kFrames << " frames\n";
  EXPECT_EQ(torn, 0);
  Type("space space");
  ExpectCleanEnd();
}

// Alt+Enter: the picture whole at the full screen's size, and whole again in the window.
// (Without a window manager, as here, the window keeps its size, but SDL makes its pixels
// anew each time.)
TEST_F(WindowEndToEndTest, AltEnterShowsTheWholePictureAtEachSize) {
  ASSERT_TRUE(Start()) << testing::ReadFile(work_ / "stderr.txt");
  const auto title = LoadWhenWritten(work_ / "snap" / "wait-1.png", 1s);
  ASSERT_TRUE(title);
  for (const char* where : {"full screen", "back in the window"}) {
    TypeAndWaitUntilHandled("alt+Return");
    const Screenshot shot = Capture();
    const PictureArea area = PlacePicture(shot.width, shot.height);
    EXPECT_TRUE(WindowShows(
        *title, {shot.width, shot.height, area.x, area.y, area.width / PixelStore::kWidth}))
        << where;
  }
  Type("space space space");
  ExpectCleanEnd();
}

// The window tells the desktop that it is never to be made smaller than the picture.
TEST_F(WindowEndToEndTest, TheWindowIsNeverSmallerThanThePicture) {
  ASSERT_TRUE(Start({"--scale", "1"})) << testing::ReadFile(work_ / "stderr.txt");
  std::string hints;
  ASSERT_EQ(server_->Run("xprop -id " + window_ + " WM_NORMAL_HINTS", &hints), 0);
  EXPECT_NE(hints.find("minimum size: 640 by 480"), std::string::npos) << hints;
  ASSERT_EQ(kill(program_->pid(), SIGTERM), 0);
  ExpectCleanEnd(128 + SIGTERM);
}

// A scale the desktop (1280x1024) has no room for is refused before anything runs.
TEST_F(WindowEndToEndTest, AScaleTooLargeForTheDesktopIsRefusedBeforeAnythingRuns) {
  for (const char* scale : {"3", "64"}) {
    ChildProcess program(
        {MORVANE_BINARY, "--scale", scale, "--snapshot", (work_ / "snap").string()},
        {{"DISPLAY", server_->display()}, {"SDL_VIDEODRIVER", ""}, {"WAYLAND_DISPLAY", ""}}, work_,
        work_ / "stderr.txt");
    const std::optional<int> status = program.WaitForExit(kEndTime);
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(*status, 2);
    EXPECT_EQ(testing::ReadFile(work_ / "stderr.txt"),
              std::string("morvane: --scale ") + scale +
                  " does not fit the desktop (1280x1024 usable): the largest that fits is 2\n");
    EXPECT_FALSE(fs::exists(work_ / "snap")) << "the snapshot folder was made";
    EXPECT_FALSE(server_->HasWindow(kTitle));
  }
}

// The recordings in the test's folder that Ctrl+Alt+R made, by name.
std::vector<fs::path> KeyRecordings(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("morvane-", 0) == 0) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// A window recording read back: every frame at least 1/50 s after the one before, the
// delays adding up to the time it lasted, which lies between the two given (with a
// hundredth of a second of rounding and one last frame of 1/50 s).
testing::GifRead ExpectRealTimeRecording(const fs::path& gif, std::chrono::milliseconds at_least,
                                         std::chrono::milliseconds at_most) {
  testing::GifRead read = testing::ReadGif(gif);
  EXPECT_TRUE(read.ok) << gif << ": " << read.error;
  EXPECT_EQ(read.palette, DefaultPalette);
  int total_cs = 0;
  for (const testing::GifFrame& frame : read.frames) {
    EXPECT_GE(frame.delay_cs, 2) << gif;
    total_cs += frame.delay_cs;
  }
  EXPECT_GE(total_cs * 10, at_least.count() - 10) << gif;
  EXPECT_LE(total_cs * 10, at_most.count() + 30) << gif;
  return read;
}

// --record in a window: from the title to the end of the run, with real delays, the last
// frame the picture at the end; the title says that it records.
TEST_F(WindowEndToEndTest, RecordTakesTheRunFromTheTitleToItsEnd) {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  const auto before_start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Start({"--record", "run.gif"})) << testing::ReadFile(work_ / "stderr.txt");
  EXPECT_EQ(WaitForName("MORVANE - recording"), "MORVANE - recording");
  Type("space");
  // The doodle lasts a second and a half at least; whatever the load, the recording holds
  // that, and no more than the run that the test measured.
  const auto doodle_from = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - doodle_from < 1500ms) {
    std::this_thread::sleep_for(50ms);
  }
  Type("space");
  ASSERT_TRUE(LoadWhenWritten(work_ / "snap" / "wait-2.png", kStartTime));
  Type("space");
  ExpectCleanEnd();
  const auto ended = std::chrono::steady_clock::now();

  // It holds at least the doodle's 1.5 s.
  const testing::GifRead read = ExpectRealTimeRecording(
      work_ / "run.gif", 1500ms, duration_cast<milliseconds>(ended - before_start));
  const auto title = LoadWhenWritten(work_ / "snap" / "wait-1.png", 1s);
  const auto exit = LoadWhenWritten(work_ / "snap" / "exit.png", 1s);
  ASSERT_TRUE(title && exit && read.frames.size() >= 3);
  EXPECT_EQ(read.frames.front().picture.pixels, title->pixels) << "the first frame";
  EXPECT_EQ(read.frames.back().picture.pixels, exit->pixels) << "the last frame";
  const auto most_frames = duration_cast<milliseconds>(ended - before_start).count() / 20 + 1;
  EXPECT_LE(read.frames.size(), static_cast<std::size_t>(most_frames));
}

// Ctrl+Alt+R starts and stops recordings that the program never sees, each in a file of
// its own named by the time, with a counter when that name is taken.
TEST_F(WindowEndToEndTest, CtrlAltRStartsAndStopsARecording) {
  ASSERT_TRUE(Start()) << testing::ReadFile(work_ / "stderr.txt");
  // The names of the coming seconds are taken: each recording must count past them.
  std::set<fs::path> taken;
  const std::time_t now = std::time(nullptr);
  for (std::time_t second = now - 1; second < now + 30; ++second) {
    std::tm local{};
    localtime_r(&second, &local);
    char name[64];
    std::strftime(name, sizeof name, "morvane-%Y%m%d-%H%M%S.gif", &local);
    std::ofstream(work_ / name) << "keep";
    taken.insert(work_ / name);
  }
  const auto recording_from = std::chrono::steady_clock::now();
  Type("space ctrl+alt+r");
  EXPECT_EQ(WaitForName("MORVANE - recording"), "MORVANE - recording");
  // A second of the doodle at least, as measured here.
  const auto recorded_from = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - recorded_from < 1s) {
    std::this_thread::sleep_for(50ms);
  }
  Type("ctrl+alt+r");
  EXPECT_EQ(WaitForName("MORVANE"), "MORVANE");
  const auto recording_span = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - recording_from);
  Type("ctrl+alt+r ctrl+alt+r ctrl+alt+r ctrl+alt+r");
  EXPECT_EQ(WaitForName("MORVANE"), "MORVANE");
  ASSERT_TRUE(program_->Running());
  EXPECT_FALSE(fs::exists(work_ / "snap" / "wait-2.png")) << "a recording key reached the program";
  Type("space space");
  ExpectCleanEnd();

  std::vector<fs::path> recordings;
  for (const fs::path& gif : KeyRecordings(work_)) {
    if (taken.count(gif) != 0) {
      EXPECT_EQ(testing::ReadFile(gif), "keep") << gif;
    } else {
      recordings.push_back(gif);
    }
  }
  ASSERT_EQ(recordings.size(), 3u);
  for (const fs::path& gif : recordings) {
    const std::string name = gif.filename().string();
    EXPECT_TRUE(taken.count(work_ / (name.substr(0, 23) + ".gif")) != 0 && name[23] == '-')
        << name << " counts past a taken name";
    const testing::GifRead read = testing::ReadGif(gif);
    EXPECT_TRUE(read.ok && !read.frames.empty()) << gif << ": " << read.error;
  }
  // The first lasted a second of the doodle at least, and no longer than the test waited for
  // it; the doodle changed in every frame, of which even a loaded machine shows a few a second.
  const testing::GifRead first = ExpectRealTimeRecording(recordings[0], 1000ms, recording_span);
  EXPECT_GE(first.frames.size(), 5u);
}

// --- Unattended, and as a screensaver's display hack ---

// The title's wait would end by itself after its five seconds: a key, or the mouse moved
// in the window, ends the run at once instead, as a screensaver ends.
TEST_F(WindowEndToEndTest, UnattendedAKeyOrAMovementOfTheMouseEndsTheRun) {
  const std::pair<const char*, const char*> ends[] = {
      {"a key", "key x"},
      // Twice: the first movement SDL sees may only tell it where the mouse is.
      {"the mouse", "mousemove_relative 40 40 sleep 0.3 mousemove_relative 40 40"},
  };
  for (const auto& [what, command] : ends) {
    SCOPED_TRACE(what);
    fs::remove_all(work_ / "snap");
    ASSERT_TRUE(Start({"--screensaver", "--scale", "1"}))
        << testing::ReadFile(work_ / "stderr.txt");
    ASSERT_EQ(server_->Run(std::string("xdotool ") + command), 0) << command;
    ExpectCleanEnd();
    // It ended at the title, before the doodling began.
    EXPECT_FALSE(fs::exists(work_ / "snap" / "wait-2.png"));
  }
}

// A window of another program's, handed over by its id as a screensaver hands one to its
// display hack, or by the screensaver's variable: the picture is drawn into it at the
// largest whole scale that fits, centred on black (painted over the window's own colour),
// and SIGTERM ends the hack at once (within two seconds, loaded), leaving the window as it
// was and nothing of the program running.
TEST_F(WindowEndToEndTest, AHandedWindowShowsThePictureScaledAndCentredAndSigtermEndsIt) {
  struct Case {
    const char* name;
    const char* size;
    Placement at;
    bool by_variable;  // XSCREENSAVER_WINDOW with --root, else -window-id
  };
  const Case cases[] = {
      {"by id, scale 2", "1280x1000", {1280, 1000, 0, 20, 2}, false},
      {"by the variable, scale 1", "1000x700", {1000, 700, 180, 110, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(work_ / "snap");
    const std::string title = std::string("handed ") + c.size;
    ChildProcess owner({MORVANE_FOREIGN_WINDOW, c.size, title}, WithEnvironment({}), work_,
                       work_ / "owner.txt");
    const std::optional<std::string> handed = server_->FindWindow(title, kStartTime);
    ASSERT_TRUE(handed) << testing::ReadFile(work_ / "owner.txt");
    std::vector<std::string> argv = {MORVANE_BINARY, "--clock", "12:00:00", "--snapshot",
                                     (work_ / "snap").string()};
    std::map<std::string, std::string> environment;
    if (c.by_variable) {
      argv.push_back("--root");
      environment["XSCREENSAVER_WINDOW"] = *handed;
    } else {
      argv.insert(argv.end(), {"-window-id", *handed});
    }
    program_ = std::make_unique<ChildProcess>(argv, WithEnvironment(environment), work_,
                                              work_ / "stderr.txt");
    const auto title_picture = LoadWhenWritten(work_ / "snap" / "wait-1.png", kStartTime);
    ASSERT_TRUE(title_picture) << testing::ReadFile(work_ / "stderr.txt");
    window_ = *handed;
    EXPECT_TRUE(WindowShows(*title_picture, c.at));
    // The program made no window of its own.
    EXPECT_FALSE(server_->HasWindow(kTitle));

    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(program_->pid(), SIGTERM), 0);
    const std::optional<int> status = program_->WaitForExit(kEndTime);
    const auto took = std::chrono::steady_clock::now() - sent;
    ASSERT_TRUE(status) << "still running";
    // A few tens of milliseconds when the machine is idle; the bound holds on a loaded one
    // (and in a sanitizer's build), where the run's end and its last snapshot take longer.
    EXPECT_LT(took, 2s);
    // Ended through the normal end, by the run's status or by the signal itself.
    EXPECT_TRUE(*status == 0 || *status == 128 + SIGTERM) << *status;
    EXPECT_EQ(testing::ReadFile(work_ / "stderr.txt"), "");
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(program_->pid()))) << "left running";
    // The window is its owner's still.
    EXPECT_TRUE(server_->FindWindow(title, 1s));
  }
}

// A value of the screensaver's variable that is no window's id is refused in one line.
TEST_F(WindowEndToEndTest, AScreensaverWindowThatIsNoIdIsRefusedBeforeAnythingRuns) {
  const std::vector<std::string> argv = {MORVANE_BINARY, "--root"};
  program_ = std::make_unique<ChildProcess>(
      argv, WithEnvironment({{"XSCREENSAVER_WINDOW", "0xnot"}}), work_, work_ / "stderr.txt");
  const std::optional<int> status = program_->WaitForExit(kEndTime);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 2);
  EXPECT_EQ(testing::ReadFile(work_ / "stderr.txt"),
            "morvane: XSCREENSAVER_WINDOW '0xnot' is not a window's id (a whole number, decimal "
            "or 0x hexadecimal)\n");
  EXPECT_FALSE(server_->HasWindow(kTitle));
}

// The processes of the program that run as this user.
std::vector<pid_t> ProgramsOf(uid_t user) {
  std::vector<pid_t> found;
  const fs::path program = fs::canonical(MORVANE_BINARY);
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code error;
    struct stat owner {};
    if (stat(entry.path().c_str(), &owner) != 0 || owner.st_uid != user) continue;
    if (fs::read_symlink(entry.path() / "exe", error) == program) found.push_back(std::stoi(name));
  }
  return found;
}

// Under the real daemon, run as a user who is not root (it launches no hacks for root) with a
// settings file that lists the hack: activated, it hands the hack its window in
// XSCREENSAVER_WINDOW, and the screen shows the program's title at the largest whole scale,
// centred; deactivated, it ends the hack with SIGTERM, and nothing of the program is left.
TEST_F(WindowEndToEndTest, UnderTheRealScreensaverDaemonTheHackShowsTheDoodleAndEndsWithIt) {
  if (std::string(MORVANE_XSCREENSAVER).empty() || std::string(MORVANE_SETPRIV).empty()) {
    GTEST_SKIP() << "xscreensaver or setpriv is not installed";
  }
  constexpr uid_t kNobody = 65534;
  const fs::path home = work_ / "home";
  fs::create_directories(home);
  fs::permissions(home, fs::perms::all);
  const fs::path snap = home / "snap";
  {
    std::ofstream settings(home / ".xscreensaver");
    settings << "mode: one\nselected: 0\ntimeout: 1:00:00\ncycle: 0:00:00\nlock: False\n"
                "fade: False\nunfade: False\nsplash: False\ndpmsEnabled: False\n"
                "programs: \\\n  "
             << MORVANE_BINARY << " --root --clock 12:00:00 --snapshot " << snap.string()
             << " \\n\\\n\n";
  }
  const std::vector<std::string> as_nobody = {MORVANE_SETPRIV, "--reuid=65534", "--regid=65534",
                                              "--clear-groups"};
  const auto command = [&](const std::string& what) {
    std::string line = "env HOME=" + home.string();
    for (const std::string& word : as_nobody) line += " " + word;
    return server_->Run(line + " xscreensaver-command " + what + " >/dev/null 2>&1");
  };
  std::vector<std::string> daemon = as_nobody;
  daemon.insert(daemon.end(), {MORVANE_XSCREENSAVER, "--no-splash"});
  ChildProcess screensaver(daemon, WithEnvironment({{"HOME", home.string()}}), home,
                           work_ / "daemon.txt");
  // The daemon answers once it is up.
  const auto until = std::chrono::steady_clock::now() + kStartTime;
  while (command("-activate") != 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(100ms);
  }
  const auto title = LoadWhenWritten(snap / "wait-1.png", kStartTime);
  ASSERT_TRUE(title) << testing::ReadFile(work_ / "daemon.txt");
  ASSERT_EQ(ProgramsOf(kNobody).size(), 1U);
  window_ = "root";
  // 1280x1024: twice the picture's size, 32 rows of black above and below.
  EXPECT_TRUE(WindowShows(*title, {1280, 1024, 0, 32, 2}));

  ASSERT_EQ(command("-deactivate"), 0);
  const auto gone_by = std::chrono::steady_clock::now() + kEndTime;
  while (!ProgramsOf(kNobody).empty() && std::chrono::steady_clock::now() < gone_by) {
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_TRUE(ProgramsOf(kNobody).empty()) << "the hack is still running";
  // Ended through its normal end: the picture at the end written, nothing said.
  EXPECT_TRUE(LoadWhenWritten(snap / "exit.png", 5s));
  EXPECT_EQ(testing::ReadFile(work_ / "daemon.txt").find("X Error"), std::string::npos)
      << testing::ReadFile(work_ / "daemon.txt");
  command("-exit");
  screensaver.WaitForExit(kEndTime);
}

}  // namespace
}  // namespace morvane
