// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/text_console.h"

#include <gtest/gtest.h>

#include "screen/glyphs.h"
#include "support/test_rig.h"

namespace morvane {
namespace {

using testing::CountColor;
using testing::TestRig;

// Pixel rows of text row r start at 16 (r - 1).
constexpr int Top(int row) {
  return 16 * (row - 1);
}

// Puts the rig in mode 12 before a test body runs. The key script passes through the constructor
// so that a derived fixture can supply keys; the empty default lets TEST_F build this one without
// arguments.
class TextConsoleTest : public ::testing::Test {
 protected:
  explicit TextConsoleTest(const std::string& keys = "") : rig(keys) {
    rig.screen->SetGraphicsMode(12);
  }
  TextConsole& console() { return *rig.console; }
  const TextCursor& cursor() { return rig.cursor; }
  // Marks every pixel of a text row with a colour, so that a scroll can be traced.
  void PaintRow(int row, int color) {
    for (int y = Top(row); y < Top(row) + 16; ++y)
      std::fill(rig.store.Row(y), rig.store.Row(y) + 640, ColorNumber(color));
  }
  int RowColor(int row) { return rig.store.At(3, Top(row) + 15); }  // bottom glyph row is blank
  void ExpectCursor(int row, int column, bool pending = false) {
    EXPECT_EQ(cursor().cursor_row, row);
    EXPECT_EQ(cursor().cursor_column, column);
    EXPECT_EQ(cursor().wrap_pending, pending);
  }

  TestRig rig;
};

TEST_F(TextConsoleTest, MoveCursorAcceptsTheGridAndRejectsTheRest) {
  console().MoveCursor(30, 80);
  ExpectCursor(30, 80);
  struct Case {
    int row, column;
  } bad[] = {{0, 1}, {31, 1}, {256, 1}, {1, 0}, {1, 81}, {-1, 5}, {32767, 32767}};
  for (const auto& c : bad) {
    // Each rejected position gets its own rig, so the recorded error comes from one call and the
    // cursor is known to stand at (7, 9) before it.
    TestRig fresh;
    fresh.screen->SetGraphicsMode(12);
    fresh.console->MoveCursor(7, 9);
    EXPECT_EQ(fresh.ExitStatusOf([&] { fresh.console->MoveCursor(c.row, c.column); }), 1);
    EXPECT_EQ(fresh.process.errors, "Error 5\n");
    EXPECT_EQ(fresh.cursor.cursor_row, 7);
    EXPECT_EQ(fresh.cursor.cursor_column, 9);
  }
}

// Column 13 starts at pixel 8 * 12 = 96 and row 8 at 112. The highest bit of a glyph byte is the
// leftmost pixel. Set bits take the text colour and clear bits are painted 0, so the two cells
// remove 2 * 8 * 16 = 256 grey pixels.
TEST_F(TextConsoleTest, ACharacterRepaintsItsWholeCell) {
  rig.screen->FillBox(0, 90, 639, 233, 7);
  rig.screen->SetTextColor(10);
  console().MoveCursor(8, 13);
  console().PrintText("AB");
  const Glyph& a = kGlyphs['A'];
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(rig.store.At(96 + x, 112 + y), (a[y] & (0x80 >> x)) ? 10 : 0);
  // Outside the two cells the grey panel is untouched.
  EXPECT_EQ(CountColor(rig.store, 0, 90, 639, 233, 7), 640 * 144 - 16 * 16);
  ExpectCursor(8, 15);
}

// Columns 75 to 80 leave six cells for ten characters. The text is not split: row 10 stays blank
// from pixel 592 on, and all ten go to row 11, with the cursor after them at column 11.
TEST_F(TextConsoleTest, AShortTextThatDoesNotFitStartsOnTheNextRow) {
  console().MoveCursor(10, 75);
  console().PrintText("0123456789");
  ExpectCursor(11, 11);
  EXPECT_EQ(CountColor(rig.store, 74 * 8, Top(10), 639, Top(10) + 15, 15), 0);
  EXPECT_GT(CountColor(rig.store, 0, Top(11), 79, Top(11) + 15, 15), 0);
}

TEST_F(TextConsoleTest, ATextEndingInColumn80WrapsAndEndLineLeavesAnEmptyRow) {
  console().MoveCursor(10, 71);
  console().PrintText("0123456789");
  ExpectCursor(11, 1);
  console().EndLine();
  ExpectCursor(12, 1);
}

// The 80th character fills the last cell. Instead of scrolling at once, which would push out the
// top row, the cursor waits at column 1 of the same row with the wrap pending.
TEST_F(TextConsoleTest, BottomRightCellOwesAScrollThatMoveCursorCancels) {
  PaintRow(1, 4);
  console().MoveCursor(30, 1);
  console().PrintText(Text(80, 'x'));
  ExpectCursor(30, 1, true);
  EXPECT_EQ(RowColor(1), 4) << "no scroll yet";
  console().MoveCursor(5, 5);
  ExpectCursor(5, 5, false);
  console().PrintText("");
  EXPECT_EQ(RowColor(1), 4);
}

// EndLine pays the owed scroll and then makes its own, so row 3 ends as row 1 and the line of x
// goes from row 30 to 28.
TEST_F(TextConsoleTest, OwedScrollThenEndLineScrollsTwice) {
  PaintRow(3, 4);
  console().MoveCursor(30, 1);
  console().PrintText(Text(80, 'x'));
  console().EndLine();
  ExpectCursor(30, 1);
  EXPECT_EQ(RowColor(1), 4) << "row 3 moved up two rows";
  EXPECT_EQ(CountColor(rig.store, 0, Top(29), 639, 479, 0), 640 * 32) << "rows 29, 30 empty";
}

TEST_F(TextConsoleTest, OwedScrollIsPaidByTheNextNonEmptyText) {
  PaintRow(2, 4);
  console().MoveCursor(30, 1);
  console().PrintText(Text(80, 'x'));
  console().PrintText("");
  ExpectCursor(30, 1, true);
  EXPECT_EQ(RowColor(2), 4) << "an empty text pays nothing";
  console().PrintText("yz");
  ExpectCursor(30, 3);
  EXPECT_EQ(RowColor(1), 4);
}

// 100 characters exceed a full row, so they are broken at the edge: 80 fill row 30, one scroll
// follows, and the other 20 cover pixels 0 to 159.
TEST_F(TextConsoleTest, ALongTextWrapsAndScrollsOnTheBottomRow) {
  PaintRow(2, 4);
  console().MoveCursor(30, 1);
  console().PrintText(Text(100, 'x'));
  ExpectCursor(30, 21);
  EXPECT_EQ(RowColor(1), 4) << "scrolled exactly once";
  EXPECT_GT(CountColor(rig.store, 0, Top(29), 639, Top(29) + 15, 15), 0) << "80 bytes moved up";
  EXPECT_GT(CountColor(rig.store, 0, Top(30), 159, 479, 15), 0);
  EXPECT_EQ(CountColor(rig.store, 160, Top(30), 639, 479, 15), 0);
}

TEST_F(TextConsoleTest, EndLineScrollsOnlyOnTheBottomRow) {
  PaintRow(2, 4);
  console().MoveCursor(29, 40);
  console().EndLine();
  ExpectCursor(30, 1);
  EXPECT_EQ(RowColor(2), 4);
  PaintRow(30, 5);
  console().EndLine();
  ExpectCursor(30, 1);
  EXPECT_EQ(RowColor(1), 4);
  EXPECT_EQ(RowColor(29), 5);
  EXPECT_EQ(CountColor(rig.store, 0, Top(30), 639, 479, 0), 640 * 16);
}

// Columns 57 to 75 are pixels 448 to 599. A cell is 8 * 16 = 128 pixels, so 19 cells lose colour 9
// and 61 keep it.
TEST_F(TextConsoleTest, BlanksEraseCells) {
  rig.screen->FillBox(0, 464, 639, 479, 9);
  console().MoveCursor(30, 57);
  console().PrintText(console().Blanks(19));
  ExpectCursor(30, 76);
  EXPECT_EQ(CountColor(rig.store, 56 * 8, 464, 75 * 8 - 1, 479, 0), 19 * 128);
  EXPECT_EQ(CountColor(rig.store, 0, 464, 639, 479, 9), (80 - 19) * 128);
  EXPECT_EQ(console().Blanks(0), "");
  EXPECT_EQ(rig.ExitStatusOf([&] { console().Blanks(32'751); }), 1);
  EXPECT_EQ(rig.process.errors, "Error 15\n");
}

// As signed values 0x80 would sort below 0x7f, so that case needs an unsigned comparison. The
// texts with a zero byte are built from lists because a plain literal would end at it; their
// second bytes, 59 and 72, must decide.
TEST(CompareTextTest, OrdersBytesUnsignedAndPrefixesFirst) {
  struct Case {
    Text a, b;
    std::strong_ordering expected;
  } cases[] = {
      {"", "", std::strong_ordering::equal},
      {"", "a", std::strong_ordering::less},
      {"ab", "a", std::strong_ordering::greater},
      {"\x80", "\x7f", std::strong_ordering::greater},
      {Text{'\0', ';'}, Text{'\0', 'H'}, std::strong_ordering::less},
      {"abc", "abd", std::strong_ordering::less},
  };
  for (const auto& c : cases) EXPECT_TRUE(CompareText(c.a, c.b) == c.expected) << c.a << "|" << c.b;
}

class PollKeyTest : public TextConsoleTest {
 protected:
  PollKeyTest() : TextConsoleTest("a,f1,ctrl+c,up") {}
};

// A plain key yields one byte, while f1 and up yield a zero byte followed by a second number. The
// poll after the last key ends the run with status 0 instead of returning an empty text.
TEST_F(PollKeyTest, TakesOneKeyAPollInOrder) {
  EXPECT_EQ(console().PollKey(), "a");
  EXPECT_EQ(console().PollKey(), Text({'\0', 59}));
  EXPECT_EQ(console().PollKey(), "\x03");
  EXPECT_EQ(console().PollKey(), Text({'\0', 72}));
  EXPECT_EQ(rig.ExitStatusOf([&] { console().PollKey(); }), 0) << "the script has ended";
  EXPECT_EQ(rig.process.errors, "morvane: key script ended\n");
}

TEST(PollKeyStandardTest, StandardFunctionsDropF11AndPlainTheCursorBlock) {
  TestRig rig("f11,up,a", 0, {{"101KEY", "no"}});
  rig.screen->SetGraphicsMode(12);
  EXPECT_EQ(rig.console->PollKey(), Text({'\0', 72}));
  EXPECT_EQ(rig.console->PollKey(), "a");
}

TEST(BreakRequestTest, PendsWithoutKeysAndEndsTheRunAtTheNextKey) {
  TestRig rig("ctrl+break,+5,b,c");
  rig.screen->SetGraphicsMode(12);
  // The script gives five polls without a key here. The break is noted during them but does not
  // end the run until b comes due.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rig.console->PollKey(), "");
  EXPECT_TRUE(rig.keyboard->break_requested());
  EXPECT_EQ(rig.ExitStatusOf([&] { rig.console->PollKey(); }), 0);
  EXPECT_FALSE(rig.keyboard->break_requested());
  EXPECT_TRUE(rig.keyboard->queue_empty()) << "waiting keys are discarded";
  EXPECT_EQ(rig.process.errors, "") << "no message";
}

// A poll without a key, a cursor move, a line end and Blanks all leave the request standing.
// PrintText acts on it before drawing.
TEST(BreakRequestTest, IsHonouredAtTheStartOfPrintTextOnly) {
  TestRig rig("ctrl+break,+100");
  rig.screen->SetGraphicsMode(12);
  EXPECT_EQ(rig.console->PollKey(), "");
  rig.console->MoveCursor(3, 3);
  rig.console->EndLine();
  (void)rig.console->Blanks(3);
  EXPECT_TRUE(rig.keyboard->break_requested());
  EXPECT_EQ(rig.ExitStatusOf([&] { rig.console->PrintText("x"); }), 0);
  EXPECT_EQ(CountColor(rig.store, 0, 0, 639, 479, 0), 640 * 480) << "nothing drawn";
}

}  // namespace
}  // namespace morvane
