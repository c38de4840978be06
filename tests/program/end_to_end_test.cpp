// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the program itself on the headless host and checks its pictures pixel by pixel.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/capture/png_file.h"
#include "runtime/format_count.h"
#include "screen/default_palette.h"
#include "screen/glyphs.h"
#include "support/png_reading.h"
#include "support/program_run.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadIndexedPng;

// Runs morvane with these arguments (split at blanks) in `work`.
testing::ProgramRun RunMorvane(const std::string& args, const fs::path& work) {
  std::vector<std::string> argv{MORVANE_BINARY};
  std::istringstream words(args);
  for (std::string word; words >> word;) argv.push_back(word);
  return testing::RunProgram(argv, work, testing::WithoutStartVariables());
}

PixelStore Load(const fs::path& path) {
  PixelStore store;
  Palette palette{};
  std::string error;
  EXPECT_TRUE(ReadIndexedPng(path, store, palette, error)) << path << ": " << error;
  EXPECT_EQ(palette, DefaultPalette) << path;
  return store;
}

// Paints a text into the expected picture as the console draws it.
void Print(PixelStore& store, int row, int column, const std::string& text, int ink) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph& glyph = kGlyphs[static_cast<unsigned char>(text[i])];
    const int x0 = (column - 1 + static_cast<int>(i)) * 8;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x)
        store.Set(x0 + x, 16 * (row - 1) + y, (glyph[y] & (0x80 >> x)) ? ink : 0);
  }
}

void Fill(PixelStore& store, int x1, int y1, int x2, int y2, int color) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) store.Set(x, y, color);
}

// Compares two pictures; on a difference the actual one is left beside the expected one.
::testing::AssertionResult SamePicture(const PixelStore& actual, const PixelStore& expected,
                                       const fs::path& where, const std::string& name) {
  int differences = 0, first_x = 0, first_y = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (actual.At(x, y) != expected.At(x, y) && differences++ == 0) {
        first_x = x;
        first_y = y;
      }
  if (differences == 0) return ::testing::AssertionSuccess();
  std::string error;
  WriteIndexedPng(where / (name + "-expected.png"), expected, DefaultPalette, error);
  WriteIndexedPng(where / (name + "-actual.png"), actual, DefaultPalette, error);
  return ::testing::AssertionFailure()
         << name << ": " << differences << " pixels differ, first at (" << first_x << ", "
         << first_y << "): actual " << int(actual.At(first_x, first_y)) << ", expected "
         << int(expected.At(first_x, first_y)) << "; see " << (where / (name + "-actual.png"))
         << " and " << (where / (name + "-expected.png"));
}

PixelStore ExpectedTitle() {
  PixelStore title;
  Fill(title, 0, 90, 639, 233, 7);
  Fill(title, 0, 90, 639, 91, 15);
  Fill(title, 0, 232, 639, 233, 15);
  Fill(title, 0, 90, 1, 233, 15);
  Fill(title, 638, 90, 639, 233, 15);
  Print(title, 3, 20, "This is MORVANE, and that's all it does.", 10);
  Print(title, 8, 13, "Free software under the GNU General Public License, v2+", 10);
  Print(title, 10, 20, "One point, sixteen colours, no end to it.", 10);
  Print(title, 11, 12, "Made anew for modern machines: see the README for notes.", 10);
  Print(title, 12, 10, "Press a key to start, a key to stop, and one more to finish.", 10);
  Print(title, 22, 28, "PRESS ANY KEY TO CONTINUE", 10);
  return title;
}

class EndToEndTest : public ::testing::Test {
 protected:
  fs::path Work(const std::string& name) { return testing::FreshFolder("end_to_end", name); }
};

TEST_F(EndToEndTest, TitleDoodleAndReportAtNoon) {
  const fs::path work = Work("noon");
  const testing::ProgramRun run = RunMorvane(
      "--headless --clock 12:00:00 --keys space,+1000,space,space --snapshot " + work.string(),
      work);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  EXPECT_TRUE(SamePicture(Load(work / "wait-1.png"), ExpectedTitle(), work, "title"));

  // The report: noon seeds frame colour 6 and the doodle colour 1; everything but the
  // inside of the field is fixed.
  const PixelStore report = Load(work / "wait-2.png");
  PixelStore expected;
  Fill(expected, 0, 0, 639, 449, 6);
  Fill(expected, 10, 10, 629, 439, 0);
  Print(expected, 29, 4,
        FormatCount(1000) + " Pixels have been doodled on your screen.  PRESS ANY KEY", 15);
  Print(expected, 30, 12, "TIME BEGAN:  12:00:00", 15);
  Print(expected, 30, 40, "TIME ENDED:  12:00:00", 15);
  // The walk's pixels lie inside x 21..618, y 21..428, in colour 1 only.
  int walked = 0;
  PixelStore masked = report;
  for (int y = 21; y <= 428; ++y)
    for (int x = 21; x <= 618; ++x) {
      const std::uint8_t pixel = report.At(x, y);
      ASSERT_TRUE(pixel == 0 || pixel == 1) << x << "," << y;
      walked += pixel == 1;
      masked.Set(x, y, 0);
    }
  EXPECT_GT(walked, 0);
  EXPECT_LE(walked, 1000);
  // The frame and the first colour take the first two draws; the first pass's draws 2
  // and 4 move the walker one pixel left.
  EXPECT_EQ(report.At(319, 240), 1);
  EXPECT_TRUE(SamePicture(masked, expected, work, "report"));

  // The last key was typed ahead, so the program ends right after the report.
  EXPECT_TRUE(SamePicture(Load(work / "exit.png"), report, work, "exit"));
}

TEST_F(EndToEndTest, TheSameClockGivesTheSamePicture) {
  const fs::path first = Work("same-1");
  const fs::path second = Work("same-2");
  const std::string args =
      "--headless --clock 08:15:30.25 --keys space,+30000,space,space --snapshot ";
  ASSERT_EQ(RunMorvane(args + first.string(), first).status, 0);
  ASSERT_EQ(RunMorvane(args + second.string(), second).status, 0);
  EXPECT_TRUE(
      SamePicture(Load(second / "wait-2.png"), Load(first / "wait-2.png"), second, "second-run"));
}

TEST_F(EndToEndTest, ASecondKeyAtTheTitleEndsTheDoodlingAfterOnePass) {
  const fs::path work = Work("typed-ahead");
  const testing::ProgramRun run = RunMorvane(
      "--headless --clock 12:00:00 --keys space,space,+5,x --stats --snapshot " + work.string(),
      work);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.rfind("passes: 1  seconds: ", 0), 0u) << run.err;
  PixelStore expected;
  Print(expected, 29, 4, FormatCount(1), 15);
  const PixelStore report = Load(work / "wait-2.png");
  for (int y = 448; y < 464; ++y)
    for (int x = 24; x < 24 + 18 * 8; ++x) ASSERT_EQ(report.At(x, y), expected.At(x, y));
}

TEST_F(EndToEndTest, ABreakRequestEndsTheRunQuietly) {
  const fs::path work = Work("break");
  // Break during the doodling: the next colour pick ends the run before it prints.
  const testing::ProgramRun run = RunMorvane(
      "--headless --clock 12:00:00 --keys space,+10,ctrl+break,+100000 --snapshot " + work.string(),
      work);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::exists(work / "wait-1.png"));
  EXPECT_FALSE(fs::exists(work / "wait-2.png")) << "the report is never shown";
  EXPECT_TRUE(fs::exists(work / "exit.png"));
}

TEST_F(EndToEndTest, AScriptThatRunsOutEndsTheRun) {
  const fs::path work = Work("script-ends");
  const testing::ProgramRun run = RunMorvane("--headless --keys space,+50", work);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "morvane: key script ended\n");
}

// The process's state letter from /proc (R running, S sleeping, T stopped, ...).
char ProcessState(pid_t pid) {
  std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(stat_file)), {});
  const std::size_t after_name = stat.rfind(')');
  return after_name == std::string::npos || after_name + 2 >= stat.size() ? '?'
                                                                          : stat[after_name + 2];
}

// A doodle paced to last two seconds, stopped by job control (SIGTSTP, as Ctrl+Z in the
// terminal it was started from sends) for a while in the middle: the --stats seconds leave
// the stop out.
TEST_F(EndToEndTest, TheStatsSecondsLeaveOutATimeStopped) {
  using Clock = std::chrono::steady_clock;
  const fs::path work = Work("stopped");
  enum class Step { kStart, kStopping, kStopped, kContinued } step = Step::kStart;
  Clock::time_point stopped_at;
  Clock::duration stopped_for{};
  const Clock::time_point started = Clock::now();
  const testing::ProgramRun run = testing::RunProgram(
      {MORVANE_BINARY, "--headless", "--speed", "2000", "--keys", "space,+4000,space,space",
       "--stats", "--snapshot", "snap"},
      work, testing::WithoutStartVariables(), std::chrono::seconds(120), [&](pid_t pid) {
        switch (step) {
          case Step::kStart:
            // Doodling: its first key wait is over.
            if (!fs::exists(work / "snap" / "wait-1.png")) return false;
            kill(pid, SIGTSTP);
            step = Step::kStopping;
            return false;
          case Step::kStopping:
            if (ProcessState(pid) != 'T') return false;
            stopped_at = Clock::now();
            step = Step::kStopped;
            return false;
          case Step::kStopped:
            // Stopped for a second and a half at least, as measured here.
            if (Clock::now() - stopped_at < std::chrono::milliseconds(1500)) return false;
            stopped_for = Clock::now() - stopped_at;
            kill(pid, SIGCONT);
            step = Step::kContinued;
            return true;
          case Step::kContinued:
            break;
        }
        return true;
      });
  const double ran_for = std::chrono::duration<double>(Clock::now() - started).count();
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(step, Step::kContinued) << "the run ended before it was stopped";
  const std::size_t at = run.err.find("seconds: ");
  ASSERT_NE(at, std::string::npos) << run.err;
  const double seconds = std::stod(run.err.substr(at + 9));
  // The doodle runs 4000 passes at 2000 a second: two seconds at least, whatever the load.
  // However long it took, the stop that the test saw is not in its figure.
  EXPECT_GE(seconds, 1.9) << run.err;
  EXPECT_LE(seconds, ran_for - std::chrono::duration<double>(stopped_for).count())
      << run.err << " (the run took " << ran_for << " s)";
}

// Unattended, the program goes through its flow by itself and begins again: each picture is
// the one the normal flow draws with the same clock and the keys at the same polls (headless
// a second is 20,000 polls: the title's key at 5 s, the doodling a minute long, the report's
// key 10 s later), and with the clock frozen the second run draws what the first drew.
TEST_F(EndToEndTest, UnattendedTheFlowGoesOnByItselfAndBeginsAgain) {
  const fs::path normal = Work("unattended-normal");
  const fs::path unattended = Work("unattended");
  ASSERT_EQ(RunMorvane("--headless --clock 21:09:14 --keys +99999,space,+1200000,space,+200000,"
                       "space --snapshot " +
                           normal.string(),
                       normal)
                .status,
            0);
  // Two runs and the third's title.
  const testing::ProgramRun run = RunMorvane(
      "--headless --screensaver --screensaver-minutes 1 --clock 21:09:14 --keys "
      "+3050000 --snapshot " +
          unattended.string(),
      unattended);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "morvane: key script ended\n");
  const PixelStore title = Load(normal / "wait-1.png");
  const PixelStore report = Load(normal / "wait-2.png");
  EXPECT_TRUE(SamePicture(title, ExpectedTitle(), normal, "normal-title"));
  const std::pair<const char*, const PixelStore*> expected[] = {
      {"wait-1", &title},  {"wait-2", &report}, {"wait-3", &title},
      {"wait-4", &report}, {"wait-5", &title},  {"exit", &title}};
  for (const auto& [name, picture] : expected) {
    EXPECT_TRUE(
        SamePicture(Load(unattended / (std::string(name) + ".png")), *picture, unattended, name));
  }
  EXPECT_FALSE(fs::exists(unattended / "wait-6.png"));
}

}  // namespace
}  // namespace morvane
