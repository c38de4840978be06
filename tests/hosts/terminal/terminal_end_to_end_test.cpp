// SPDX-License-Identifier: GPL-2.0-or-later
// The program in a terminal: tmux's, of a fixed size, typed to with send-keys and read back
// with capture-pane. What it shows is compared cell by cell with the picture the headless
// host draws for the same clock and keys, in half blocks by the block rule.
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "hosts/terminal/block_picture.h"
#include "hosts/terminal/terminal_colors.h"
#include "platform/capture/png_file.h"
#include "screen/default_palette.h"
#include "support/program_run.h"
#include "tmux_terminal.h"

namespace morvane {
namespace {

using testing::FreshFolder;
using testing::ScreenCells;
using testing::TmuxTerminal;
namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char* kClock = "12:00:00";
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

// The shell command run in the terminal: the terminal's settings before and after the
// program, and how the program ended, in files of `folder`.
std::string Command(const fs::path& folder, const std::string& environment,
                    const std::string& arguments) {
  const std::string f = "'" + folder.string() + "'";
  return "cd " + f + "; stty -g > " + f + "/before; " + kNoDisplay + " " + environment +
         " '" MORVANE_BINARY "' --clock " + kClock + " " + arguments + " 2> " + f +
         "/err; echo $? > " + f + "/status; stty -g > " + f + "/after";
}

// The headless picture at the first key wait (the title) and the second (the report) for
// this key script.
struct HeadlessPictures {
  std::unique_ptr<PixelStore> title = std::make_unique<PixelStore>();
  std::unique_ptr<PixelStore> report = std::make_unique<PixelStore>();
};
HeadlessPictures DrawHeadless(const std::string& keys, const fs::path& folder) {
  fs::create_directories(folder);
  const testing::ProgramRun run =
      testing::RunProgram({MORVANE_BINARY, "--headless", "--clock", kClock, "--keys", keys,
                           "--snapshot", folder.string()},
                          folder, testing::WithoutStartVariables());
  EXPECT_EQ(run.status, 0) << run.err;
  HeadlessPictures pictures;
  Palette palette;
  std::string error;
  EXPECT_TRUE(ReadIndexedPng(folder / "wait-1.png", *pictures.title, palette, error)) << error;
  EXPECT_TRUE(ReadIndexedPng(folder / "wait-2.png", *pictures.report, palette, error)) << error;
  return pictures;
}

// The colours of the terminal's cells, -1 where a cell shows no half block in colours of
// the palette.
using CellGrid = std::vector<std::vector<std::array<int, 2>>>;

int ColorNumberOf(int shown) {
  for (int color = 0; color < 16; ++color) {
    const Rgb rgb = DefaultPalette[color];
    // 0 to 15 are the ANSI colours, which the 256-colour choice never takes.
    if (shown == AnsiOf(color) || shown == Nearest256(rgb) ||
        shown == (0x1000000 | rgb.red << 16 | rgb.green << 8 | rgb.blue)) {
      return color;
    }
  }
  return -1;
}

CellGrid ShownCells(const ScreenCells& screen, int columns, int rows) {
  CellGrid grid(rows, std::vector<std::array<int, 2>>(columns, {-1, -1}));
  for (int row = 0; row < rows && row < static_cast<int>(screen.size()); ++row) {
    for (int column = 0; column < columns && column < static_cast<int>(screen[row].size());
         ++column) {
      const testing::ScreenCell& cell = screen[row][column];
      const int fg = ColorNumberOf(cell.foreground);
      const int bg = ColorNumberOf(cell.background);
      switch (cell.character) {
        case U' ':
          grid[row][column] = {bg, bg};
          break;
        case U'\u2580':
          grid[row][column] = {fg, bg};
          break;
        case U'\u2584':
          grid[row][column] = {bg, fg};
          break;
        case U'\u2588':
          grid[row][column] = {fg, fg};
          break;
        default:
          break;
      }
    }
  }
  return grid;
}

// The picture in half blocks, centred on black, as a terminal of this size should show it.
CellGrid ExpectedCells(const PixelStore& store, int columns, int rows) {
  CellGrid grid(rows, std::vector<std::array<int, 2>>(columns, {0, 0}));
  const BlockLayout layout = FitBlocks(columns, rows);
  for (int row = 0; row < layout.rows; ++row) {
    for (int column = 0; column < layout.columns; ++column) {
      const CellColors cell = CellOf(store, layout, column, row);
      grid[layout.top + row][layout.left + column] = {cell.top, cell.bottom};
    }
  }
  return grid;
}

// The cells that differ, the first few named.
std::string Differences(const CellGrid& shown, const CellGrid& expected) {
  int count = 0;
  std::string named;
  for (std::size_t row = 0; row < expected.size(); ++row) {
    for (std::size_t column = 0; column < expected[row].size(); ++column) {
      if (shown[row][column] == expected[row][column]) continue;
      if (++count <= 5) {
        named += " (" + std::to_string(row) + "," + std::to_string(column) +
                 "): " + std::to_string(shown[row][column][0]) + "/" +
                 std::to_string(shown[row][column][1]) + " for " +
                 std::to_string(expected[row][column][0]) + "/" +
                 std::to_string(expected[row][column][1]);
      }
    }
  }
  return count == 0 ? "" : std::to_string(count) + " cells differ:" + named;
}

// Waits until the terminal shows the picture; the differences left at the limit otherwise.
std::string WaitForPicture(const TmuxTerminal& terminal, const PixelStore& picture, int columns,
                           int rows) {
  const CellGrid expected = ExpectedCells(picture, columns, rows);
  std::string differences = "nothing captured";
  terminal.WaitFor([&](const ScreenCells& screen) {
    differences = Differences(ShownCells(screen, columns, rows), expected);
    return differences.empty();
  });
  return differences;
}

bool ShowsHalfBlocks(const ScreenCells& screen) {
  for (const auto& row : screen)
    for (const testing::ScreenCell& cell : row)
      if (cell.character == U'\u2580' || cell.character == U'\u2584') return true;
  return false;
}

// The doodling's passes, from the --stats line.
std::uint64_t Passes(const std::string& stats) {
  const std::size_t at = stats.find("passes: ");
  return at == std::string::npos ? 0 : std::stoull(stats.substr(at + 8));
}

TEST(TerminalEndToEndTest, TitleDoodlingReportAndEndAsTheHeadlessHostDrawsThem) {
  constexpr int kColumns = 160;
  constexpr int kRows = 60;
  const fs::path folder = FreshFolder("terminal", "whole_run");
  // No --terminal: with no display in reach and a terminal on both sides, it is chosen.
  const TmuxTerminal terminal("whole", kColumns, kRows,
                              Command(folder, "-u COLORTERM TERM=tmux-256color", "--stats"));
  const HeadlessPictures title = DrawHeadless("space,space,space", folder / "title");
  EXPECT_EQ(WaitForPicture(terminal, *title.title, kColumns, kRows), "") << "the title";
  EXPECT_EQ(terminal.Show("alternate_on"), "1");

  terminal.SendKeys({"Space"});
  std::this_thread::sleep_for(milliseconds(300));
  terminal.SendKeys({"Space"});
  // The report stands still: once two captures a frame apart agree, it is whole.
  ScreenCells report;
  ASSERT_TRUE(terminal.WaitFor([&](const ScreenCells& screen) {
    const bool still = screen == report;
    report = screen;
    std::this_thread::sleep_for(milliseconds(100));
    return still;
  }));
  terminal.SendKeys({"Space"});
  ASSERT_TRUE(WaitForFile(folder / "after")) << "the program did not end";
  EXPECT_EQ(ReadFile(folder / "status"), "0\n");
  EXPECT_EQ(ReadFile(folder / "after"), ReadFile(folder / "before"));
  EXPECT_EQ(terminal.Show("alternate_on"), "0");
  EXPECT_FALSE(ShowsHalfBlocks(terminal.Capture())) << "the shell's screen is back";

  const std::uint64_t passes = Passes(ReadFile(folder / "err"));
  ASSERT_GT(passes, 1000u) << ReadFile(folder / "err");
  const HeadlessPictures same_run =
      DrawHeadless("space,+" + std::to_string(passes) + ",space,space", folder / "report");
  EXPECT_EQ(Differences(ShownCells(report, kColumns, kRows),
                        ExpectedCells(*same_run.report, kColumns, kRows)),
            "")
      << "the report after " << passes << " passes";
}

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
  const std::array<int, 2> frame =
      ExpectedCells(*pictures.report, kColumns, kRows)[layout.top][middle];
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

// How many cells change while the doodling goes on for a while.
int CellsChangedMeanwhile(const TmuxTerminal& terminal) {
  std::this_thread::sleep_for(milliseconds(300));
  const ScreenCells before = terminal.Capture();
  std::this_thread::sleep_for(milliseconds(600));
  return CellsThatDiffer(before, terminal.Capture());
}

TEST(TerminalEndToEndTest, ThePaceKeysAndTheScreenshotKeyWorkAsInTheWindow) {
  const fs::path folder = FreshFolder("terminal", "own_keys");
  const TmuxTerminal terminal("keys", 160, 60, Command(folder, "TERM=tmux-256color", "--terminal"));
  ASSERT_TRUE(terminal.WaitFor(ShowsHalfBlocks));
  terminal.SendKeys({"Space"});
  EXPECT_GT(CellsChangedMeanwhile(terminal), 100) << "at full speed the trail sweeps along";
  // Ctrl+Alt+Minus as xterm sends it (Esc, then Ctrl+_), 30 times: from tens of millions of
  // passes a second down to a few hundred at most.
  for (int i = 0; i < 30; ++i) terminal.SendKeys({"-H", "1b", "1f"});
  EXPECT_LT(CellsChangedMeanwhile(terminal), 10) << "halved 30 times, the trail creeps";
  // Ctrl+Alt+= through modifyOtherKeys, 30 times: full speed again.
  for (int i = 0; i < 30; ++i) terminal.SendKeys({"-l", "\x1b[27;7;61~"});
  EXPECT_GT(CellsChangedMeanwhile(terminal), 100) << "doubled back to full speed";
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

// Each way a run can end, and the exit status the shell sees for it.
struct EndCase {
  const char* name;
  const char* environment;
  const char* keys;  // typed at the title, when the end is by keys
  int signal;        // sent at the title, when the end is by a signal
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
  if (end.keys != nullptr || end.signal != 0) {
    ASSERT_TRUE(terminal.WaitFor(ShowsHalfBlocks)) << "the title never showed";
  }
  if (end.keys != nullptr) terminal.SendKeys({end.keys, "Space"});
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
        EndCase{"ctrl_c", "TERM=tmux-256color", "C-c", 0, "0"},
        EndCase{"sigterm", "TERM=tmux-256color", nullptr, SIGTERM, "0"},
        EndCase{"sighup", "TERM=tmux-256color", nullptr, SIGHUP, "0"},
        // A crash: the terminal is given back and the signal kills the process after all.
        EndCase{"sigsegv", "TERM=tmux-256color", nullptr, SIGSEGV, "139", "1"},
        EndCase{"sigabrt", "TERM=tmux-256color", nullptr, SIGABRT, "134"},
        // Run-time error 5: a terminal that cannot place its cursor shows no picture.
        EndCase{"error_5", "TERM=dumb", nullptr, 0, "1"}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// The program in a terminal of the test's own (a pseudo-terminal) that answers the
// questions at start as a terminal with pixel graphics does; everything written is kept.
struct PixelTerminalRun {
  std::string written;
  int status = -1;
};
// Keys are typed once `frame_end` follows the first clearing of the screen.
PixelTerminalRun RunInPixelTerminal(const std::string& answer,
                                    const std::string& frame_end = "\x1b\\") {
  PixelTerminalRun run;
  // 80x30 cells of 16x32 pixels: room for the picture at its own size.
  winsize size{30, 80, 1280, 960};
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
  if (pid == 0) {
    const char* argv[] = {MORVANE_BINARY, "--terminal", "--clock", kClock, nullptr};
    const char* envp[] = {"TERM=xterm-256color", nullptr};
    execve(argv[0], const_cast<char**>(argv), const_cast<char**>(envp));
    _exit(127);
  }
  if (pid < 0) return run;
  bool answered = false;
  bool keys_typed = false;
  const auto until = std::chrono::steady_clock::now() + seconds(20);
  while (std::chrono::steady_clock::now() < until) {
    pollfd in{terminal, POLLIN, 0};
    if (poll(&in, 1, 50) > 0) {
      char bytes[65536];
      const ssize_t got = read(terminal, bytes, sizeof bytes);
      if (got <= 0) break;  // the program has ended and closed the terminal
      run.written.append(bytes, static_cast<std::size_t>(got));
    }
    if (!answered && run.written.find("\x1b[c") != std::string::npos) {
      answered =
          write(terminal, answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    }
    // Once the first picture is out: start, stop and end.
    if (answered && !keys_typed &&
        run.written.find(frame_end, run.written.find("\x1b[2J")) != std::string::npos) {
      std::this_thread::sleep_for(milliseconds(200));
      keys_typed = write(terminal, "   ", 3) == 3;
    }
  }
  int raw = 0;
  if (waitpid(pid, &raw, 0) == pid && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  close(terminal);
  return run;
}

// The first whole string (DCS or APC) that starts with `start`, from the escape to the ST.
std::string FirstString(const std::string& written, const std::string& start) {
  const std::size_t at = written.find(start);
  if (at == std::string::npos) return "";
  const std::size_t end = written.find("\x1b\\", at);
  return end == std::string::npos ? "" : written.substr(at, end + 2 - at);
}

std::string Base64Decoded(const std::string& text) {
  static const std::string kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (const char c : text) {
    const std::size_t digit = kDigits.find(c);
    if (digit == std::string::npos) continue;
    bits = bits << 6 | static_cast<unsigned>(digit);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>(bits >> count & 0xff);
    }
  }
  return bytes;
}

TEST(TerminalPixelGraphicsTest, SixelShowsThePicturePixelForPixel) {
  const fs::path folder = FreshFolder("terminal", "sixel");
  const HeadlessPictures headless = DrawHeadless("space,space,space", folder / "headless");
  // A VT340-like terminal: DA1 names attribute 4.
  const PixelTerminalRun run = RunInPixelTerminal("\x1b[?63;4;22c");
  EXPECT_EQ(run.status, 0);
  const std::string sixel = FirstString(run.written, "\x1bP");
  ASSERT_FALSE(sixel.empty()) << "no sixel image was written";
  { std::ofstream(folder / "title.six", std::ios::binary) << sixel; }
  const testing::ProgramRun decoded =
      testing::RunProgram({MORVANE_SIXEL2PNG, "-i", (folder / "title.six").string(), "-o",
                           (folder / "title.png").string()},
                          folder, {}, seconds(30));
  ASSERT_EQ(decoded.status, 0) << decoded.err;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (folder / "title.png").c_str()));
  image.format = PNG_FORMAT_RGB;
  ASSERT_EQ(image.width, 640u);
  ASSERT_EQ(image.height, 480u);
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  // Sixel gives colours in whole percents: each component within 1 of the palette's.
  int wrong = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const Rgb want = DefaultPalette[headless.title->At(x, y)];
      const png_byte* got = &rgb[(y * 640 + x) * 3];
      if (std::abs(got[0] - want.red) > 1 || std::abs(got[1] - want.green) > 1 ||
          std::abs(got[2] - want.blue) > 1) {
        ++wrong;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels unlike the headless title; see " << folder / "title.png";
  EXPECT_TRUE(run.written.ends_with("\x1b[?1049l")) << "the main screen is given back";
}

TEST(TerminalPixelGraphicsTest, KittyShowsThePicturePixelForPixelAndTakesItAway) {
  const fs::path folder = FreshFolder("terminal", "kitty");
  const HeadlessPictures headless = DrawHeadless("space,space,space", folder / "headless");
  const PixelTerminalRun run = RunInPixelTerminal("\x1b_Gi=31;OK\x1b\\\x1b[?62;c");
  EXPECT_EQ(run.status, 0);
  // The chunks of the first image, up to the one that says no more follow.
  std::string payload;
  for (std::size_t at = run.written.find("\x1b_Ga=T"); at != std::string::npos;) {
    const std::size_t data = run.written.find(';', at) + 1;
    const std::size_t end = run.written.find("\x1b\\", data);
    ASSERT_NE(end, std::string::npos);
    payload += run.written.substr(data, end - data);
    if (run.written.substr(at, data - at).find("m=0") != std::string::npos) break;
    at = run.written.find("\x1b_G", end);
  }
  ASSERT_FALSE(payload.empty()) << "no kitty image was written";
  { std::ofstream(folder / "title.png", std::ios::binary) << Base64Decoded(payload); }
  auto shown = std::make_unique<PixelStore>();
  Palette palette;
  std::string error;
  ASSERT_TRUE(ReadIndexedPng(folder / "title.png", *shown, palette, error)) << error;
  EXPECT_EQ(palette, DefaultPalette);
  EXPECT_TRUE(shown->pixels == headless.title->pixels) << "see " << folder / "title.png";
  EXPECT_NE(run.written.find("\x1b_Ga=d,d=A"), std::string::npos) << "the images are taken away";
  EXPECT_TRUE(run.written.ends_with("\x1b[?1049l"));
}

TEST(TerminalSynchronisedUpdateTest, WhereTheTerminalKnowsMode2026FramesAreSynchronisedUpdates) {
  const PixelTerminalRun run = RunInPixelTerminal("\x1b[?2026;2$y\x1b[?62;c", "\x1b[?2026l");
  EXPECT_EQ(run.status, 0);
  const std::size_t begins = run.written.find("\x1b[?2026h");
  const std::size_t first_cell = run.written.find("\u2580");
  const std::size_t ends = run.written.find("\x1b[?2026l");
  ASSERT_NE(begins, std::string::npos);
  EXPECT_LT(begins, first_cell);
  EXPECT_LT(first_cell, ends) << "the half blocks of the title within the update";
}

}  // namespace
}  // namespace morvane
