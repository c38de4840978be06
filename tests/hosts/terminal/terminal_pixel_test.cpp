// SPDX-License-Identifier: GPL-2.0-or-later
// The program in a terminal of the test's own (a pseudo-terminal) that answers the questions
// the terminal host asks at start as a terminal with pixel graphics (sixel, kitty) does, or
// late, or not at all. Sixel images are decoded with libsixel's sixel2png, kitty's PNG
// images with the program's own reader.
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <memory>

#include "expected_cells.h"
#include "pseudo_terminal.h"
#include "screen/default_palette.h"
#include "support/png_reading.h"
#include "support/program_run.h"

namespace morvane {
namespace {

using testing::DrawHeadless;
using testing::FreshFolder;
using testing::HeadlessPictures;
using testing::kClock;
using testing::ReadIndexedPng;
namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The program in a terminal of the test's own (a pseudo-terminal) that answers the
// questions at start as a terminal with pixel graphics does; everything written is kept.
struct PixelTerminalRun {
  std::string written;
  int status = -1;
};
// Keys are typed once `frame_end` follows the first clearing of the screen.
PixelTerminalRun RunInPixelTerminal(const std::string& answer,
                                    const std::string& frame_end = "\x1b\\",
                                    winsize size = {30, 80, 1280, 960}) {
  // By default 80x30 cells of 16x32 pixels: room for the picture at its own size.
  testing::PseudoTerminal terminal({MORVANE_BINARY, "--terminal", "--clock", kClock},
                                   {"TERM=xterm-256color"}, size);
  PixelTerminalRun run;
  bool answered = false;
  bool keys_typed = false;
  const auto until = std::chrono::steady_clock::now() + seconds(20);
  while (std::chrono::steady_clock::now() < until) {
    if (terminal.Read(1 << 16, milliseconds(50)) < 0) break;
    const std::string& written = terminal.written();
    if (!answered && written.find("\x1b[c") != std::string::npos) {
      terminal.Type(answer);
      answered = true;
    }
    // Once the first picture is out: start, stop and end.
    if (answered && !keys_typed &&
        written.find(frame_end, written.find("\x1b[2J")) != std::string::npos) {
      terminal.Type("   ");
      keys_typed = true;
    }
  }
  run.status = terminal.Finish();
  run.written = terminal.written();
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

// A terminal window, and the whole factor the picture is shown at in it.
struct PixelWindow {
  const char* name;
  winsize size;  // rows, columns, width and height in pixels
  int scale;
  const char* cursor;  // where the image begins (its top-left cell, in the middle)
};

class TerminalPixelGraphicsTest : public ::testing::TestWithParam<PixelWindow> {};

TEST_P(TerminalPixelGraphicsTest, SixelShowsThePicturePixelForPixelAtTheLargestWholeFactor) {
  const PixelWindow& window = GetParam();
  const fs::path folder = FreshFolder("terminal_sixel", window.name);
  const HeadlessPictures headless = DrawHeadless("space,space,space", folder / "headless");
  // A VT340-like terminal: DA1 names attribute 4.
  const PixelTerminalRun run = RunInPixelTerminal("\x1b[?63;4;22c", "\x1b\\", window.size);
  EXPECT_EQ(run.status, 0);
  const std::string sixel = FirstString(run.written, "\x1bP");
  ASSERT_FALSE(sixel.empty()) << "no sixel image was written";
  const std::size_t at = run.written.find(sixel);
  EXPECT_TRUE(run.written.substr(0, at).ends_with(window.cursor)) << "placed in the middle";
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
  const int scale = window.scale;
  ASSERT_EQ(image.width, 640u * scale);
  ASSERT_EQ(image.height, 480u * scale);
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  // Sixel gives colours in whole percents: each component within 1 of the palette's.
  int wrong = 0;
  for (int y = 0; y < 480 * scale; ++y) {
    for (int x = 0; x < 640 * scale; ++x) {
      const Rgb want = DefaultPalette[headless.title->At(x / scale, y / scale)];
      const png_byte* got = &rgb[(static_cast<std::size_t>(y) * 640 * scale + x) * 3];
      if (std::abs(got[0] - want.red) > 1 || std::abs(got[1] - want.green) > 1 ||
          std::abs(got[2] - want.blue) > 1) {
        ++wrong;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels unlike the headless title; see " << folder / "title.png";
  EXPECT_TRUE(run.written.ends_with("\x1b[?1049l")) << "the main screen is given back";
}

TEST_P(TerminalPixelGraphicsTest, KittyShowsThePicturePixelForPixelScaledByItsPlacement) {
  const PixelWindow& window = GetParam();
  const fs::path folder = FreshFolder("terminal_kitty", window.name);
  const HeadlessPictures headless = DrawHeadless("space,space,space", folder / "headless");
  const PixelTerminalRun run =
      RunInPixelTerminal("\x1b_Gi=31;OK\x1b\\\x1b[?62;c", "\x1b\\", window.size);
  EXPECT_EQ(run.status, 0);
  // The chunks of the first image, up to the one that says no more follow.
  const std::size_t first = run.written.find("\x1b_Ga=T");
  ASSERT_NE(first, std::string::npos) << "no kitty image was written";
  EXPECT_TRUE(run.written.substr(0, first).ends_with(window.cursor)) << "placed in the middle";
  const std::string control = run.written.substr(first, run.written.find(';', first) - first);
  const int columns = window.size.ws_xpixel / window.size.ws_col;
  const int rows = window.size.ws_ypixel / window.size.ws_row;
  if (window.scale == 1) {
    EXPECT_EQ(control.find(",c="), std::string::npos) << "at its own size: " << control;
  } else {
    // The placement's size in cells: the picture's at the scale.
    EXPECT_NE(control.find(",c=" + std::to_string(640 * window.scale / columns) +
                           ",r=" + std::to_string(480 * window.scale / rows) + ","),
              std::string::npos)
        << control;
  }
  std::string payload;
  for (std::size_t at = first; at != std::string::npos;) {
    const std::size_t data = run.written.find(';', at) + 1;
    const std::size_t end = run.written.find("\x1b\\", data);
    ASSERT_NE(end, std::string::npos);
    payload += run.written.substr(data, end - data);
    if (run.written.substr(at, data - at).find("m=0") != std::string::npos) break;
    at = run.written.find("\x1b_G", end);
  }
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

INSTANTIATE_TEST_SUITE_P(
    Windows, TerminalPixelGraphicsTest,
    ::testing::Values(
        // 80x30 cells of 16x32 pixels: twice the picture would reach the last row.
        PixelWindow{"own_size", {30, 80, 1280, 960}, 1, "\x1b[8;21H"},
        // 100x40 cells of 20x30 pixels, 2000x1200: twice the picture, 64x32 cells.
        PixelWindow{"twice", {40, 100, 2000, 1200}, 2, "\x1b[4;19H"}),
    [](const ::testing::TestParamInfo<PixelWindow>& info) { return std::string(info.param.name); });

// Reads until `text` has been written since `from`; false if the program ends first or the
// limit passes.
bool WaitForWritten(testing::PseudoTerminal& terminal, const std::string& text, std::size_t from) {
  const auto until = std::chrono::steady_clock::now() + seconds(20);
  while (terminal.written().find(text, from) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= until) return false;
    if (terminal.Read(1 << 16, milliseconds(20)) < 0) return false;
  }
  return true;
}

TEST(TerminalAnswersTest, AnswersThatComeAfterTheWaitForThemAreNoKeys) {
  testing::PseudoTerminal terminal({MORVANE_BINARY, "--terminal", "--clock", kClock},
                                   {"TERM=xterm-256color"}, {30, 80, 1280, 960});
  ASSERT_TRUE(WaitForWritten(terminal, "\x1b[c", 0)) << "the questions were never asked";
  // No answer in time: the title is drawn without them, in half blocks and text.
  ASSERT_TRUE(WaitForWritten(terminal, "This is MORVANE", 0)) << "the title never came";
  // Then every answer at once, and others a terminal may send unasked, and a key.
  terminal.Type(
      "\x1b_Gi=31;OK\x1b\\\x1b[?2026;2$y\x1b[?62;4;22c\x1b]11;rgb:0000/0000/0000\x1b\\"
      "\x1bP>|terminal 1.0\x1b\\\x1b[4;960;1280t ");
  // The status line's label (its blanks may be left out where the cells were blank already).
  ASSERT_TRUE(WaitForWritten(terminal, "Doodling", 0))
      << "the key after the answers did not start the doodle";
  // Had the answers been keys, they would have ended the doodle and the report by now.
  const std::size_t stopped_at = terminal.written().size();
  EXPECT_EQ(terminal.written().find("Pixels"), std::string::npos)
      << "the answers were read as keys";
  terminal.Type(" ");
  EXPECT_TRUE(WaitForWritten(terminal, "Pixels", stopped_at));
  terminal.Type(" ");
  EXPECT_EQ(terminal.Finish(), 0);
}

TEST(TerminalPixelFramesTest, AnImageThatStandsStillIsSentOnce) {
  testing::PseudoTerminal terminal({MORVANE_BINARY, "--terminal", "--clock", kClock},
                                   {"TERM=xterm-256color"}, {30, 80, 1280, 960});
  ASSERT_TRUE(WaitForWritten(terminal, "\x1b[c", 0));
  terminal.Type("\x1b_Gi=31;OK\x1b\\\x1b[?62;c");
  ASSERT_TRUE(WaitForWritten(terminal, "\x1b_Ga=T", 0)) << "no kitty image was written";
  // Half a second of the title, fifteen frame intervals: the image went out once.
  const auto until = std::chrono::steady_clock::now() + milliseconds(500);
  while (std::chrono::steady_clock::now() < until) terminal.Read(1 << 16, milliseconds(10));
  const std::string& written = terminal.written();
  const std::size_t first = written.find("\x1b_Ga=T");
  EXPECT_EQ(written.find("\x1b_Ga=T", first + 1), std::string::npos) << "sent again";
  terminal.Type("   ");
  EXPECT_EQ(terminal.Finish(), 0);
}

TEST(TerminalSynchronisedUpdateTest, WhereTheTerminalKnowsMode2026FramesAreSynchronisedUpdates) {
  const PixelTerminalRun run = RunInPixelTerminal("\x1b[?2026;2$y\x1b[?62;c", "\x1b[?2026l");
  EXPECT_EQ(run.status, 0);
  const std::size_t begins = run.written.find("\x1b[?2026h");
  // The title's first line, as characters in an 80x30 terminal, and its panel's edge.
  const std::size_t title_line = run.written.find("This is MORVANE");
  const std::size_t first_cell = run.written.find("\u2584");
  const std::size_t ends = run.written.find("\x1b[?2026l");
  ASSERT_NE(begins, std::string::npos);
  EXPECT_LT(begins, std::min(title_line, first_cell));
  EXPECT_LT(std::max(title_line, first_cell), ends) << "the title's cells within the update";
}

}  // namespace
}  // namespace morvane
