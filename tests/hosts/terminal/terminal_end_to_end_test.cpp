// SPDX-License-Identifier: GPL-2.0-or-later
// The program in a terminal: tmux's, of a fixed size, typed to with send-keys and read back
// with capture-pane. What it shows is compared cell by cell with the picture the headless
// host draws for the same clock and keys, by the rules of the cells (expected_cells.h).
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <memory>
#include <thread>

#include "expected_cells.h"
#include "hosts/terminal/block_picture.h"
#include "support/png_reading.h"
#include "support/program_run.h"
#include "tmux_terminal.h"

namespace morvane {
namespace {

using testing::At;
using testing::CellGrid;
using testing::Differences;
using testing::DrawHeadless;
using testing::ExpectedCells;
using testing::FreshFolder;
using testing::HeadlessPictures;
using testing::kClock;
using testing::Passes;
using testing::ReadIndexedPng;
using testing::ScreenCells;
using testing::ShownCells;
using testing::ShowsHalfBlocks;
using testing::TextGridRow;
using testing::TmuxTerminal;
namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The host's choice of the terminal is made with no display in reach.
constexpr const char* kNoDisplay =
    "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SSH_CONNECTION -u VGA -u CGASNOWCHK "
    "-u HERC -u 87 -u 101KEY";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits for the file to be written (the shell writes "after" last).
bool WaitForFile(const fs::path& path, milliseconds limit = seconds(20)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!fs::exists(path) || ReadFile(path).empty()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(milliseconds(50));
  }
  return true;
}

// The screen once it stands still: `looks` captures in a row, `apart` or more apart, the
// same; nothing at the limit. A frame goes out at the loop's attention points, so the screen
// stands still only once it has been so for longer than the loop's longest time between
// two of them (however loaded the machine, that is the pace's, not the machine's).
ScreenCells StillScreen(const TmuxTerminal& terminal, int looks = 3,
                        milliseconds apart = milliseconds(200)) {
  ScreenCells last;
  int same = 0;
  const bool still = terminal.WaitFor([&](const ScreenCells& screen) {
    same = screen == last ? same + 1 : 0;
    last = screen;
    if (same < looks - 1) std::this_thread::sleep_for(apart);
    return same >= looks - 1;
  });
  return still ? last : ScreenCells{};
}

// The shell command run in the terminal: the terminal's settings before and after the
// program, and how the program ended, in files of `folder`.
std::string Command(const fs::path& folder, const std::string& environment,
                    const std::string& arguments) {
  const std::string f = "'" + folder.string() + "'";
  return "cd " + f + "; ulimit -c 0; stty -g > " + f + "/before; " + kNoDisplay + " " +
         environment + " '" MORVANE_BINARY "' --clock " + kClock + " " + arguments + " 2> " + f +
         "/err; echo $? > " + f + "/status; stty -g > " + f + "/after";
}

// Waits until the terminal shows the picture; the differences left at the limit otherwise.
std::string WaitForPicture(const TmuxTerminal& terminal, const PixelStore& picture, int columns,
                           int rows, bool ascii = false) {
  const CellGrid expected = ExpectedCells(picture, columns, rows, ascii);
  std::string differences = "nothing captured";
  terminal.WaitFor([&](const ScreenCells& screen) {
    differences = Differences(ShownCells(screen, columns, rows), expected);
    return differences.empty();
  });
  return differences;
}

struct TerminalSize {
  int columns;
  int rows;
};

class TerminalRunTest : public ::testing::TestWithParam<TerminalSize> {};

TEST_P(TerminalRunTest, TitleDoodlingReportAndEndAsTheHeadlessHostDrawsThemWithTheTextAsText) {
  const int columns = GetParam().columns;
  const int rows = GetParam().rows;
  const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
  const fs::path folder = FreshFolder("terminal", "whole_run_" + size);
  // No --terminal: with no display in reach and a terminal on both sides, it is chosen.
  const TmuxTerminal terminal("whole" + size, columns, rows,
                              Command(folder, "-u COLORTERM TERM=tmux-256color", "--stats"));
  const HeadlessPictures title = DrawHeadless("space,space,space", folder / "title");
  EXPECT_EQ(WaitForPicture(terminal, *title.title, columns, rows), "") << "the title";
  EXPECT_EQ(terminal.Show("alternate_on"), "1");
  const ScreenCells title_screen = terminal.Capture();
  EXPECT_EQ(TextGridRow(title_screen, columns, rows, 2),
            At(20, "This is MORVANE, and that's all it does."));
  EXPECT_EQ(TextGridRow(title_screen, columns, rows, 21), At(28, "PRESS ANY KEY TO CONTINUE"));

  terminal.SendKeys({"Space"});
  // The status line, readable while the doodle goes on.
  std::string status_line;
  EXPECT_TRUE(terminal.WaitFor([&](const ScreenCells& screen) {
    status_line = TextGridRow(screen, columns, rows, 29);
    return status_line.starts_with(At(12, "TIME BEGAN:  12:00:00       Doodling Color:  "));
  })) << status_line;
  terminal.SendKeys({"Space"});
  const ScreenCells report = StillScreen(terminal);
  ASSERT_FALSE(report.empty()) << "the report never stood still";
  const std::string count_line = TextGridRow(report, columns, rows, 28);
  EXPECT_TRUE(count_line.ends_with(" Pixels have been doodled on your screen.  PRESS ANY KEY"))
      << count_line;
  EXPECT_EQ(TextGridRow(report, columns, rows, 29),
            At(12, "TIME BEGAN:  12:00:00       TIME ENDED:  12:00:00"));
  terminal.SendKeys({"Space"});
  ASSERT_TRUE(WaitForFile(folder / "after")) << "the program did not end";
  EXPECT_EQ(ReadFile(folder / "status"), "0\n");
  EXPECT_EQ(ReadFile(folder / "after"), ReadFile(folder / "before"));
  EXPECT_TRUE(
      terminal.WaitFor([&](const ScreenCells&) { return terminal.Show("alternate_on") == "0"; }));
  EXPECT_FALSE(ShowsHalfBlocks(terminal.Capture())) << "the shell's screen is back";

  const std::uint64_t passes = Passes(ReadFile(folder / "err"));
  ASSERT_GT(passes, 1000u) << ReadFile(folder / "err");
  const HeadlessPictures same_run =
      DrawHeadless("space,+" + std::to_string(passes) + ",space,space", folder / "report");
  EXPECT_EQ(Differences(ShownCells(report, columns, rows),
                        ExpectedCells(*same_run.report, columns, rows)),
            "")
      << "the report after " << passes << " passes";
}

// Where the text grid falls on whole cells: one cell a character, and two by two.
INSTANTIATE_TEST_SUITE_P(TextGridOnCells, TerminalRunTest,
                         ::testing::Values(TerminalSize{80, 30}, TerminalSize{160, 60}),
                         [](const ::testing::TestParamInfo<TerminalSize>& info) {
                           return std::to_string(info.param.columns) + "x" +
                                  std::to_string(info.param.rows);
                         });

// Unattended, the title's wait ends by itself after its five seconds and the doodling
// begins; then any key ends the run, as a screensaver ends, and the terminal is given back.
TEST(TerminalEndToEndTest, UnattendedTheTitleGoesOnByItselfAndAnyKeyEndsIt) {
  constexpr int kColumns = 80;
  constexpr int kRows = 24;
  const fs::path folder = FreshFolder("terminal", "unattended");
  const TmuxTerminal terminal("unattended", kColumns, kRows,
                              Command(folder, "TERM=tmux-256color", "--terminal --screensaver"));
  const HeadlessPictures pictures = DrawHeadless("space,+1,space,space", folder / "headless");
  EXPECT_EQ(WaitForPicture(terminal, *pictures.title, kColumns, kRows), "") << "the title";
  const auto title_seen = std::chrono::steady_clock::now();
  // The frame of the doodling screen, in the picture's top row of cells.
  const BlockLayout layout = FitBlocks(kColumns, kRows);
  const int middle = layout.left + layout.columns / 2;
  const auto frame = ExpectedCells(*pictures.report, kColumns, kRows)[layout.top][middle];
  ASSERT_TRUE(terminal.WaitFor([&](const ScreenCells& screen) {
    return ShownCells(screen, kColumns, kRows)[layout.top][middle] == frame;
  })) << "the doodling never began";
  EXPECT_GT(std::chrono::steady_clock::now() - title_seen, seconds(3)) << "the title's wait";
  terminal.SendKeys({"x"});
  ASSERT_TRUE(WaitForFile(folder / "after")) << "the key did not end it";
  EXPECT_EQ(ReadFile(folder / "status"), "0\n") << ReadFile(folder / "err");
  EXPECT_EQ(ReadFile(folder / "after"), ReadFile(folder / "before"));
  EXPECT_EQ(terminal.Show("alternate_on"), "0");
}

TEST(TerminalEndToEndTest, ResizedTheTerminalIsRefittedAndAfterASuspendRedrawn) {
  const fs::path folder = FreshFolder("terminal", "resize_suspend");
  // An interactive shell, whose job control stops the program on Ctrl+Z and brings it
  // back with fg; 24-bit colours this time, and --terminal asked for.
  const TmuxTerminal terminal("resize", 160, 60, "env PS1='$ ' bash --norc --noprofile -i");
  // In a subshell, so that the shell sees one job stop and go on.
  terminal.SendKeys(
      {"-l", "(" + Command(folder, "COLORTERM=truecolor TERM=tmux-256color", "--terminal") + ")"});
  terminal.SendKeys({"Enter"});
  const HeadlessPictures pictures = DrawHeadless("space,space,space", folder / "headless");
  EXPECT_EQ(WaitForPicture(terminal, *pictures.title, 160, 60), "");
  terminal.Resize(100, 40);
  EXPECT_EQ(WaitForPicture(terminal, *pictures.title, 100, 40), "") << "refitted";

  terminal.SendKeys({"C-z"});
  EXPECT_TRUE(terminal.WaitFor([&](const ScreenCells&) {
    return terminal.Show("alternate_on") == "0" && terminal.Show("cursor_flag") == "1";
  })) << "suspended, the shell has its screen and cursor back";
  terminal.SendKeys({"-l", "fg"});
  terminal.SendKeys({"Enter"});
  EXPECT_EQ(WaitForPicture(terminal, *pictures.title, 100, 40), "") << "redrawn on resuming";
  EXPECT_EQ(terminal.Show("alternate_on"), "1");

  terminal.SendKeys({"Space", "Space", "Space"});
  ASSERT_TRUE(WaitForFile(folder / "after"));
  EXPECT_EQ(ReadFile(folder / "status"), "0\n");
  EXPECT_EQ(ReadFile(folder / "after"), ReadFile(folder / "before"));
}

int CellsThatDiffer(const ScreenCells& a, const ScreenCells& b) {
  int count = 0;
  for (std::size_t row = 0; row < std::max(a.size(), b.size()); ++row) {
    for (std::size_t column = 0; column < 160; ++column) {
      const bool in_a = row < a.size() && column < a[row].size();
      const bool in_b = row < b.size() && column < b[row].size();
      if (in_a != in_b || (in_a && !(a[row][column] == b[row][column]))) ++count;
    }
  }
  return count;
}

// Whether the trail sweeps along: more than 100 cells change, within the usual limit.
bool TrailSweeps(const TmuxTerminal& terminal) {
  const ScreenCells before = terminal.Capture();
  return terminal.WaitFor(
      [&](const ScreenCells& screen) { return CellsThatDiffer(before, screen) > 100; });
}

// How many cells change over 0.6 s once the screen stands still: a trail that creeps
// changes next to none, whatever the load. Halved 30 times, the loop makes a pass a second,
// and what the terminal had not yet taken of the frames before goes out a terminal's buffer
// at each: the screen stands still once it has been so for over 1.5 s.
int CellsChangedOnceStill(const TmuxTerminal& terminal) {
  const ScreenCells before = StillScreen(terminal, 8, milliseconds(250));
  if (before.empty()) return -1;
  const auto from = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - from < milliseconds(600)) {
    std::this_thread::sleep_for(milliseconds(50));
  }
  return CellsThatDiffer(before, terminal.Capture());
}

TEST(TerminalEndToEndTest, ThePaceKeysAndTheScreenshotKeyWorkAsInTheWindow) {
  const fs::path folder = FreshFolder("terminal", "own_keys");
  const TmuxTerminal terminal("keys", 160, 60, Command(folder, "TERM=tmux-256color", "--terminal"));
  ASSERT_TRUE(terminal.WaitFor(ShowsHalfBlocks));
  terminal.SendKeys({"Space"});
  EXPECT_TRUE(TrailSweeps(terminal)) << "at full speed the trail sweeps along";
  // Ctrl+Alt+Minus as xterm sends it (Esc, then Ctrl+_), 30 times: from tens of millions of
  // passes a second down to a few hundred at most.
  for (int i = 0; i < 30; ++i) terminal.SendKeys({"-H", "1b", "1f"});
  const int changed = CellsChangedOnceStill(terminal);
  EXPECT_GE(changed, 0) << "the screen never stood still";
  EXPECT_LT(changed, 10) << "halved 30 times, the trail creeps";
  // Ctrl+Alt+= through modifyOtherKeys, 30 times: full speed again.
  for (int i = 0; i < 30; ++i) terminal.SendKeys({"-l", "\x1b[27;7;61~"});
  EXPECT_TRUE(TrailSweeps(terminal)) << "doubled back to full speed";
  // Ctrl+Alt+S: the picture as a file in the current folder.
  terminal.SendKeys({"-H", "1b", "13"});
  terminal.SendKeys({"Space", "Space"});
  ASSERT_TRUE(WaitForFile(folder / "after"));
  EXPECT_EQ(ReadFile(folder / "status"), "0\n");
  int screenshots = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (!entry.path().filename().string().starts_with("morvane-")) continue;
    auto picture = std::make_unique<PixelStore>();
    Palette palette;
    std::string error;
    EXPECT_TRUE(ReadIndexedPng(entry.path(), *picture, palette, error)) << error;
    ++screenshots;
  }
  EXPECT_EQ(screenshots, 1);
}

TEST(TerminalEndToEndTest, WhereTheTerminalHasOnlySixteenColoursTheyAreTheAnsiOnes) {
  const fs::path folder = FreshFolder("terminal", "sixteen_colours");
  // The Linux console, as libchafa knows it, has no 256-colour palette.
  const TmuxTerminal terminal("sixteen", 80, 24,
                              Command(folder, "-u COLORTERM TERM=linux", "--terminal"));
  const HeadlessPictures pictures = DrawHeadless("space,space,space", folder / "headless");
  EXPECT_EQ(WaitForPicture(terminal, *pictures.title, 80, 24), "");
  int beyond_sixteen = 0;
  for (const auto& row : terminal.Capture()) {
    for (const testing::ScreenCell& cell : row) {
      if (cell.foreground >= 16 || cell.background >= 16) ++beyond_sixteen;
    }
  }
  EXPECT_EQ(beyond_sixteen, 0) << "cells in colours past the 16 ANSI ones";
  terminal.SendKeys({"Space", "Space", "Space"});
  ASSERT_TRUE(WaitForFile(folder / "after"));
  EXPECT_EQ(ReadFile(folder / "status"), "0\n");
}

TEST(TerminalEndToEndTest, WithAsciiSymbolsOnlyBlanksAndTheTextAreWritten) {
  const fs::path folder = FreshFolder("terminal", "ascii");
  const HeadlessPictures pictures = DrawHeadless("space,space,space", folder / "headless");
  for (const TerminalSize size : {TerminalSize{160, 60}, TerminalSize{80, 24}}) {
    const std::string name = "ascii" + std::to_string(size.columns);
    const TmuxTerminal terminal(
        name, size.columns, size.rows,
        Command(folder, "TERM=tmux-256color", "--terminal --terminal-symbols ascii"));
    EXPECT_EQ(WaitForPicture(terminal, *pictures.title, size.columns, size.rows, true), "")
        << size.columns << "x" << size.rows;
    int beyond_ascii = 0;
    for (const auto& row : terminal.Capture()) {
      for (const testing::ScreenCell& cell : row) beyond_ascii += cell.character >= 0x80;
    }
    EXPECT_EQ(beyond_ascii, 0) << "cells beyond US ASCII at " << size.columns << "x" << size.rows;
    terminal.SendKeys({"Space", "Space", "Space"});
    ASSERT_TRUE(WaitForFile(folder / "after"));
    EXPECT_EQ(ReadFile(folder / "status"), "0\n");
    fs::remove(folder / "after");
  }
}

TEST(TerminalEndToEndTest, CharactersBeyondUsAsciiAreKeysAsWell) {
  const fs::path folder = FreshFolder("terminal", "any_character");
  const TmuxTerminal terminal("any", 80, 24, Command(folder, "TERM=tmux-256color", "--terminal"));
  ASSERT_TRUE(terminal.WaitFor(ShowsHalfBlocks)) << "the title never showed";
  const ScreenCells title = terminal.Capture();
  terminal.SendKeys({"-l", "\u00e9"});  // e acute: the doodle starts
  ASSERT_TRUE(terminal.WaitFor([&](const ScreenCells& screen) { return screen != title; }));
  terminal.SendKeys({"-l", "\u20ac"});  // the euro sign, which the PC's set lacks: the report
  terminal.SendKeys({"-l", "\u00df"});  // sharp s: the end
  ASSERT_TRUE(WaitForFile(folder / "after")) << "the program did not end";
  EXPECT_EQ(ReadFile(folder / "status"), "0\n") << ReadFile(folder / "err");
}

TEST(TerminalEndToEndTest, WithoutATerminalItIsRunTimeError5) {
  const fs::path folder = FreshFolder("terminal", "no_terminal");
  // Standard input /dev/null, standard output a pipe.
  const testing::ProgramRun run = testing::RunProgram({MORVANE_BINARY, "--terminal"}, folder,
                                                      {{"TERM", "xterm-256color"}}, seconds(30));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "morvane: standard input and standard output are not both a terminal\nError 5\n");
  EXPECT_EQ(run.out, "") << "nothing is written where no terminal is";
}

// The status the shell sees after a run that SIGINT ended, and Ctrl+C twice.
constexpr const char* kStatusAfterInterrupt = "130";

// Each way a run can end, and the exit status the shell sees for it.
struct EndCase {
  const char* name;
  const char* environment;
  std::vector<std::string> keys;  // typed at the title, when the end is by keys
  int signal;                     // sent at the title, when the end is by a signal
  const char* status;
  // The status in a sanitizer build, where AddressSanitizer takes SIGSEGV over: it reports
  // it and exits with 1 (after the terminal is given back all the same).
  const char* sanitized_status = nullptr;
};

class TerminalEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(TerminalEndTest, TheTerminalIsGivenBackAsFound) {
  const EndCase& end = GetParam();
  const fs::path folder = FreshFolder("terminal_end", end.name);
  const TmuxTerminal terminal(end.name, 80, 24, Command(folder, end.environment, "--terminal"));
  if (!end.keys.empty() || end.signal != 0) {
    ASSERT_TRUE(terminal.WaitFor(ShowsHalfBlocks)) << "the title never showed";
  }
  if (!end.keys.empty()) terminal.SendKeys(end.keys);
  if (end.signal != 0) {
    const std::optional<pid_t> program = terminal.Child();
    ASSERT_TRUE(program);
    kill(*program, end.signal);
  }
  ASSERT_TRUE(WaitForFile(folder / "after")) << "the program did not end";
  const char* status =
      testing::kSanitized && end.sanitized_status != nullptr ? end.sanitized_status : end.status;
  EXPECT_EQ(ReadFile(folder / "status"), std::string(status) + "\n") << ReadFile(folder / "err");
  EXPECT_EQ(ReadFile(folder / "after"), ReadFile(folder / "before"));
  EXPECT_EQ(terminal.Show("alternate_on"), "0");
}

INSTANTIATE_TEST_SUITE_P(
    EveryEnd, TerminalEndTest,
    ::testing::Values(
        // Ctrl+C is the break: the next key ends the program.
        EndCase{"ctrl_c", "TERM=tmux-256color", {"C-c", "Space"}, 0, "0"},
        // Ctrl+C again before the break is acted on ends the run as SIGINT does.
        EndCase{"ctrl_c_twice", "TERM=tmux-256color", {"C-c", "C-c"}, 0, kStatusAfterInterrupt},
        EndCase{"sigint", "TERM=tmux-256color", {}, SIGINT, kStatusAfterInterrupt},
        // Every other signal that ends a process from outside ends the run through its normal
        // end too, and then the process by that signal (status 128 + N).
        EndCase{"sigterm", "TERM=tmux-256color", {}, SIGTERM, "143"},
        EndCase{"sighup", "TERM=tmux-256color", {}, SIGHUP, "129"},
        EndCase{"sigquit", "TERM=tmux-256color", {}, SIGQUIT, "131"},
        EndCase{"sigpipe", "TERM=tmux-256color", {}, SIGPIPE, "141"},
        EndCase{"sigusr1", "TERM=tmux-256color", {}, SIGUSR1, "138"},
        EndCase{"sigusr2", "TERM=tmux-256color", {}, SIGUSR2, "140"},
        EndCase{"sigalrm", "TERM=tmux-256color", {}, SIGALRM, "142"},
        // A crash: the terminal is given back and the signal kills the process after all.
        EndCase{"sigsegv", "TERM=tmux-256color", {}, SIGSEGV, "139", "1"},
        EndCase{"sigabrt", "TERM=tmux-256color", {}, SIGABRT, "134"},
        // Run-time error 5: a terminal that cannot place its cursor shows no picture.
        EndCase{"error_5", "TERM=dumb", {}, 0, "1"}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST(TerminalEndToEndTest, CtrlCTwiceEndsASlowDoodleAtOnceWithItsFilesComplete) {
  const fs::path folder = FreshFolder("terminal", "ctrl_c_twice");
  // At 30 passes a second the break alone would wait minutes for the next colour.
  const TmuxTerminal terminal(
      "twice", 80, 24,
      Command(folder, "TERM=tmux-256color",
              "--terminal --speed 30 --snapshot '" + (folder / "shots").string() + "'"));
  ASSERT_TRUE(terminal.WaitFor(ShowsHalfBlocks)) << "the title never showed";
  const ScreenCells title = terminal.Capture();
  terminal.SendKeys({"Space"});
  ASSERT_TRUE(terminal.WaitFor([&](const ScreenCells& screen) { return screen != title; }));
  terminal.SendKeys({"C-c"});
  terminal.SendKeys({"C-c"});
  ASSERT_TRUE(WaitForFile(folder / "after")) << "the program did not end";
  EXPECT_EQ(ReadFile(folder / "status"), std::string(kStatusAfterInterrupt) + "\n")
      << ReadFile(folder / "err");
  EXPECT_EQ(ReadFile(folder / "after"), ReadFile(folder / "before"));
  // tmux may read the program's last bytes after the shell has written its files.
  EXPECT_TRUE(terminal.WaitFor([&](const ScreenCells&) {
    return terminal.Show("alternate_on") == "0";
  })) << "the main screen is back";
  EXPECT_TRUE(fs::exists(folder / "shots" / "exit.png")) << "the end's picture was written";
  EXPECT_FALSE(fs::exists(folder / "shots" / "wait-2.png")) << "no report came first";
}

TEST(TerminalEndToEndTest, APasteDuringTheDoodleIsOneKeyAndLeavesNothingForTheShell) {
  const fs::path folder = FreshFolder("terminal", "paste");
  const TmuxTerminal terminal("paste", 80, 24, "env PS1='$ ' bash --norc --noprofile -i");
  terminal.SendKeys({"-l", Command(folder, "TERM=tmux-256color", "--terminal --speed 3000")});
  terminal.SendKeys({"Enter"});
  ASSERT_TRUE(terminal.WaitFor(ShowsHalfBlocks)) << "the title never showed";
  const ScreenCells title = terminal.Capture();
  terminal.SendKeys({"Space"});
  ASSERT_TRUE(terminal.WaitFor([&](const ScreenCells& screen) { return screen != title; }));
  // 20,000 characters of commands, which the shell would run if they reached it.
  const std::string line = "touch '" + (folder / "pasted").string() + "'\n";
  std::string pasted;
  while (pasted.size() < 20'000) pasted += line;
  terminal.Paste(pasted);
  // The paste stops the doodle as one key; one more key ends the run.
  ASSERT_FALSE(StillScreen(terminal).empty()) << "the report never stood still";
  EXPECT_FALSE(fs::exists(folder / "after")) << "the paste was more than one key";
  terminal.SendKeys({"Space"});
  ASSERT_TRUE(WaitForFile(folder / "after")) << "the program did not end";
  EXPECT_EQ(ReadFile(folder / "status"), "0\n") << ReadFile(folder / "err");
  // A command typed now comes after anything left of the paste: its line shows what that was.
  terminal.SendKeys({"-l", "echo the-shell-is-back"});
  terminal.SendKeys({"Enter"});
  std::string typed_line;
  ASSERT_TRUE(terminal.WaitFor([&](const ScreenCells& screen) {
    for (const auto& row : screen) {
      std::string text;
      for (const testing::ScreenCell& cell : row) {
        if (cell.character < 0x80) text += static_cast<char>(cell.character);
      }
      if (text.find("echo the-shell-is-back") != std::string::npos) typed_line = text;
      if (text.rfind("the-shell-is-back", 0) == 0) return true;
    }
    return false;
  }));
  while (!typed_line.empty() && typed_line.back() == ' ') typed_line.pop_back();
  EXPECT_EQ(typed_line, "$ echo the-shell-is-back") << "the command line held more";
  EXPECT_FALSE(fs::exists(folder / "pasted")) << "the shell ran a pasted line";
}

}  // namespace
}  // namespace morvane
