// SPDX-License-Identifier: GPL-2.0-or-later
// Drives the text console with any sequence of cursor moves, texts, line ends and blanks on a
// screen with graphics drawn on it, and after every step compares the screen with a plain
// model of it: the cursor on the grid where the model has it, each printed cell holding its
// glyph in the text colour, each scroll moving the picture exactly one text row (16 pixel
// rows) up with an empty row below, every pixel a colour number 0 to 15, and run-time errors
// 5 and 15 for exactly the arguments outside their ranges. The pixel store is an allocation
// of its own, so that AddressSanitizer sees any write beyond it.
//
// The input, read from the front (missing bytes read as 0): the frame colour, then steps,
// each a byte whose value modulo 9 picks the operation, followed by its arguments:
//   0 MoveCursor   flags, row, column: with flag bit 0 (row) or 1 (column) a byte (see
//                  Position); otherwise 16 bits, signed with flag bit 2 (row) or 3 (column)
//   1 PrintText    length (a byte below 240, else 16 bits modulo 32,751), pattern length
//                  (1 + byte modulo 64), the pattern's bytes; the text repeats the pattern
//   2 EndLine
//   3 Blanks       flags (bit 0: a 32-bit count, else 16 bits modulo 32,755 less 2); the
//                  blanks are printed
//   4 SetTextColor 32 bits
//   5 FillBox, 6 DrawBox: four coordinates and a 32-bit colour
//   7 PlotPixel    two coordinates and a 32-bit colour
//   8 ClearScreen
// A coordinate is a byte modulo 3 and then: 16 bits modulo 2,840 less 40, in quarters;
// 16 bits signed; or the 32 bits of a float. Numbers are little-endian.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "screen/default_palette.h"
#include "screen/glyphs.h"
#include "support/test_rig.h"

namespace morvane {
namespace {

constexpr int kRows = 30;
constexpr int kColumns = 80;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kWidth = PixelStore::kWidth;
constexpr int kHeight = PixelStore::kHeight;

#define FUZZ_CHECK(condition, ...)                                                    \
  do {                                                                                \
    if (!(condition)) {                                                               \
      std::fprintf(stderr, "text console: %s failed at step %d: ", #condition, step); \
      std::fprintf(stderr, __VA_ARGS__);                                              \
      std::fputc('\n', stderr);                                                       \
      std::abort();                                                                   \
    }                                                                                 \
  } while (false)

// The model is the oracle, not code under test: its branches would only slow the fuzzer.
#define ORACLE __attribute__((no_sanitize("coverage")))

// One run's platform, with the pixel store on the heap by itself.
struct Rig {
  static KeyScript NoKeys() {
    KeyScript script;
    script.end_at = Keyboard::kNever;
    return script;
  }

  testing::RecordingProcess process;
  std::unique_ptr<PixelStore> store = std::make_unique<PixelStore>();
  RunStats record;
  HostClock clock{43'200'000};
  Environment environment = [](const std::string&) { return std::optional<std::string>(); };
  HeadlessHost host{NoKeys(), process};
  Keyboard keyboard{host, record};
  Platform platform{*store, host, keyboard, clock, environment, process, record};
  TextCursor cursor;
  GraphicsScreen screen{platform, cursor};
  TextConsole console{platform, screen, cursor};

  template <typename Body>
  int ExitStatusOf(Body&& body) {
    return testing::ExitStatusOf(std::forward<Body>(body));
  }
};

// What the screen should look like. The pixel rows are kept in a ring, so that a scroll
// turns the ring by 16 rows and clears the rows that come round to the bottom.
class Model {
 public:
  struct Cursor {
    int row = 1;
    int column = 1;
    bool owed_scroll = false;  // the last text filled the bottom-right cell
  };

  ORACLE void TakePicture(const PixelStore& store) {
    top_ = 0;
    for (int y = 0; y < kHeight; ++y) std::memcpy(rows_[y].data(), store.Row(y), kWidth);
  }

  // The first pixel row that differs from the store, or -1.
  ORACLE int FirstDifference(const PixelStore& store) const {
    for (int y = 0; y < kHeight; ++y)
      if (std::memcmp(rows_[(top_ + y) % kHeight].data(), store.Row(y), kWidth) != 0) return y;
    return -1;
  }

  ORACLE void Print(const std::string& text, std::uint8_t ink) {
    if (cursor.owed_scroll) {
      if (text.empty()) return;
      Scroll();
      cursor.owed_scroll = false;
    } else if (text.size() <= kColumns && cursor.column - 1 + text.size() > kColumns) {
      // A text that fits on a row but not in what is left of this one starts a new row.
      NewRow();
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
      Paint(static_cast<unsigned char>(text[i]), ink);
      if (cursor.column < kColumns) {
        ++cursor.column;
      } else if (cursor.row < kRows) {
        cursor.column = 1;
        ++cursor.row;
      } else if (i + 1 < text.size()) {
        cursor.column = 1;
        Scroll();
      } else {
        cursor.column = 1;
        cursor.owed_scroll = true;
      }
    }
  }

  ORACLE void EndLine() {
    if (cursor.owed_scroll) {
      Scroll();
      cursor.owed_scroll = false;
    }
    NewRow();
  }

  Cursor cursor;

 private:
  ORACLE void NewRow() {
    cursor.column = 1;
    if (cursor.row < kRows) {
      ++cursor.row;
    } else {
      Scroll();
    }
  }

  ORACLE void Scroll() {
    for (int i = 0; i < kCellHeight; ++i) {
      rows_[top_].fill(0);
      top_ = (top_ + 1) % kHeight;
    }
  }

  ORACLE void Paint(unsigned char character, std::uint8_t ink) {
    const Glyph& glyph = kGlyphs[character];
    for (int y = 0; y < kCellHeight; ++y) {
      std::uint8_t* row = rows_[(top_ + (cursor.row - 1) * kCellHeight + y) % kHeight].data();
      for (int x = 0; x < kCellWidth; ++x)
        row[(cursor.column - 1) * kCellWidth + x] = (glyph[y] >> (7 - x)) & 1 ? ink : 0;
    }
  }

  std::vector<std::array<std::uint8_t, kWidth>> rows_ =
      std::vector<std::array<std::uint8_t, kWidth>>(kHeight);
  int top_ = 0;
};

// True when every pixel is a colour number 0 to 15.
ORACLE bool AllColorNumbers(const PixelStore& store) {
  std::uint64_t high_bits = 0;
  for (std::size_t i = 0; i < store.pixels.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, store.pixels.data() + i, sizeof word);
    high_bits |= word;
  }
  return (high_bits & 0xF0F0F0F0F0F0F0F0ULL) == 0;
}

// Reads the input from the front; past its end every byte reads as 0.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t Bits16() {
    const std::uint16_t low = Byte();
    return static_cast<std::uint16_t>(low | Byte() << 8);
  }
  std::uint32_t Bits32() {
    const std::uint32_t low = Bits16();
    return low | static_cast<std::uint32_t>(Bits16()) << 16;
  }
  int Int32() { return static_cast<int>(Bits32()); }
  std::string Bytes(std::size_t count) {
    count = std::min(count, size_ - std::min(at_, size_));
    std::string bytes(reinterpret_cast<const char*>(data_) + at_, count);
    at_ += count;
    return bytes;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A coordinate for the drawing operations: mostly on or near the screen, sometimes any
// float at all (huge, infinite, not a number).
float Coordinate(Reader& in) {
  switch (in.Byte() % 3) {
    case 0:
      return (in.Bits16() % 2840 - 40) / 4.0f;
    case 1:
      return static_cast<float>(static_cast<std::int16_t>(in.Bits16()));
    default: {
      const std::uint32_t bits = in.Bits32();
      float value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
  }
}

// A cursor position. With bit 0 of the flags one byte: below 128, a value from 2 before the
// grid to 3 beyond it; from 128, one of the values at its edges. Otherwise 16 bits, read as
// signed with bit 2.
int Position(Reader& in, unsigned flags, int last) {
  if (flags & 1) {
    const int byte = in.Byte();
    if (byte < 128) return byte % (last + 6) - 2;
    const int edges[] = {0, 1, 2, last - 1, last, last + 1, -1, 256 + byte % 2};
    return edges[byte % 8];
  }
  const std::uint16_t bits = in.Bits16();
  return flags & 4 ? static_cast<std::int16_t>(bits) : bits;
}

// Graphics under the text: the doodling screen's frame, the title panel and a scatter of
// pixels in every colour, so that a scroll by the wrong distance shows.
void DrawBackground(Rig& rig, std::uint8_t frame_color) {
  rig.screen.SetGraphicsMode(12);
  rig.screen.FillBox(0, 0, 639, 449, frame_color);
  rig.screen.FillBox(10, 10, 629, 439, 0);
  rig.screen.FillBox(0, 90, 639, 233, 7);
  rig.screen.DrawBox(0, 90, 639, 233, 15);
  std::uint32_t state = frame_color + 1u;
  for (int i = 0; i < 4000; ++i) {
    state = state * 134'775'813u + 1u;
    rig.screen.PlotPixel(static_cast<float>(state % 640), static_cast<float>((state >> 10) % 480),
                         static_cast<int>(state >> 28));
  }
}

}  // namespace
}  // namespace morvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace morvane;
  Reader in(bytes, size);
  Rig rig;
  Model model;
  int step = 0;
  DrawBackground(rig, in.Byte());
  model.TakePicture(*rig.store);

  while (!in.AtEnd() && step < 64) {
    ++step;
    const TextCursor before = rig.cursor;
    int status = -1;
    bool graphics = false;
    const int operation = in.Byte() % 9;
    switch (operation) {
      case 0: {
        const std::uint8_t flags = in.Byte();
        const int row = Position(in, flags, kRows);
        const int column = Position(in, flags >> 1, kColumns);
        status = rig.ExitStatusOf([&] { rig.console.MoveCursor(row, column); });
        const bool on_grid = row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
        if (!on_grid) {
          FUZZ_CHECK(status == 1, "MoveCursor(%d, %d) ended with %d", row, column, status);
          FUZZ_CHECK(rig.process.errors == "Error 5\n", "MoveCursor(%d, %d) wrote '%s'", row,
                     column, rig.process.errors.c_str());
          FUZZ_CHECK(rig.cursor.cursor_row == before.cursor_row &&
                         rig.cursor.cursor_column == before.cursor_column &&
                         rig.cursor.wrap_pending == before.wrap_pending,
                     "a refused MoveCursor(%d, %d) moved the cursor", row, column);
          FUZZ_CHECK(model.FirstDifference(*rig.store) < 0, "a refused MoveCursor drew");
          return 0;  // the run has ended
        }
        model.cursor = {row, column, false};
        break;
      }
      case 1: {
        std::size_t length = in.Byte();
        if (length >= 240) length = in.Bits16() % (kMaxTextLength + 1);
        std::string pattern = in.Bytes(1 + in.Byte() % 64);
        if (pattern.empty()) pattern = "x";
        std::string text;
        text.reserve(length);
        while (text.size() < length)
          text.append(pattern, 0, std::min(pattern.size(), length - text.size()));
        const std::uint8_t ink = rig.screen.text_color();
        FUZZ_CHECK(ink < 16, "text colour %d", ink);
        status = rig.ExitStatusOf([&] { rig.console.PrintText(text); });
        model.Print(text, ink);
        break;
      }
      case 2:
        status = rig.ExitStatusOf([&] { rig.console.EndLine(); });
        model.EndLine();
        break;
      case 3: {
        const int count = in.Byte() & 1 ? in.Int32() : in.Bits16() % 32'755 - 2;
        Text blanks;
        status = rig.ExitStatusOf([&] { blanks = rig.console.Blanks(count); });
        if (count < 0 || count > static_cast<int>(kMaxTextLength)) {
          FUZZ_CHECK(status == 1, "Blanks(%d) ended with %d", count, status);
          FUZZ_CHECK(rig.process.errors == "Error 15\n", "Blanks(%d) wrote '%s'", count,
                     rig.process.errors.c_str());
          return 0;
        }
        FUZZ_CHECK(blanks == std::string(static_cast<std::size_t>(count), ' '),
                   "Blanks(%d) gave %zu bytes", count, blanks.size());
        const std::uint8_t ink = rig.screen.text_color();
        status = rig.ExitStatusOf([&] { rig.console.PrintText(blanks); });
        model.Print(blanks, ink);
        break;
      }
      case 4: {
        rig.screen.SetTextColor(in.Int32());
        break;
      }
      case 5:
      case 6: {
        const bool fill = operation == 5;
        const float x1 = Coordinate(in), y1 = Coordinate(in);
        const float x2 = Coordinate(in), y2 = Coordinate(in);
        const int color = in.Int32();
        if (fill) {
          rig.screen.FillBox(x1, y1, x2, y2, color);
        } else {
          rig.screen.DrawBox(x1, y1, x2, y2, color);
        }
        graphics = true;
        break;
      }
      case 7: {
        const float x = Coordinate(in), y = Coordinate(in);
        rig.screen.PlotPixel(x, y, in.Int32());
        graphics = true;
        break;
      }
      default:
        rig.screen.ClearScreen();
        model.cursor = {};
        graphics = true;
        break;
    }

    FUZZ_CHECK(status == -1, "the run ended with status %d: '%s'", status,
               rig.process.errors.c_str());
    FUZZ_CHECK(rig.process.errors.empty(), "wrote '%s'", rig.process.errors.c_str());
    const TextCursor& cursor = rig.cursor;
    FUZZ_CHECK(cursor.cursor_row >= 1 && cursor.cursor_row <= kRows && cursor.cursor_column >= 1 &&
                   cursor.cursor_column <= kColumns,
               "cursor off the grid at row %d, column %d", cursor.cursor_row, cursor.cursor_column);
    FUZZ_CHECK(cursor.cursor_row == model.cursor.row &&
                   cursor.cursor_column == model.cursor.column &&
                   cursor.wrap_pending == model.cursor.owed_scroll,
               "cursor at %d,%d%s, the model's at %d,%d%s", cursor.cursor_row, cursor.cursor_column,
               cursor.wrap_pending ? " owing a scroll" : "", model.cursor.row, model.cursor.column,
               model.cursor.owed_scroll ? " owing a scroll" : "");
    FUZZ_CHECK(AllColorNumbers(*rig.store), "a pixel is not a colour number 0 to 15");
    if (graphics) {
      model.TakePicture(*rig.store);
    } else {
      const int y = model.FirstDifference(*rig.store);
      FUZZ_CHECK(y < 0, "pixel row %d differs from the model", y);
    }
  }
  return 0;
}
