// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "../../tools/glyph_table.h"
#include "screen/glyphs.h"

namespace morvane {
namespace {

using glyph_tool::ConvertUnifont;
using glyph_tool::GlyphRows;
using glyph_tool::GlyphTable;

// What each byte shows, written out as the characters themselves so that a slip in the
// tool's table of code points shows up as a mismatch here.
constexpr std::u32string_view kControlSymbols = U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr std::u32string_view kUpperHalf =
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫"
    U"╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

char32_t ExpectedCodePoint(int byte) {
  if (byte < 0x20) return kControlSymbols.at(byte - 1);
  if (byte < 0x7F) return static_cast<char32_t>(byte);
  if (byte == 0x7F) return U'⌂';
  return kUpperHalf.at(byte - 0x80);
}

// A glyph that tells which code point it was made for: the code point in rows 0-2 and a
// different value in each further row, so swapped rows or bits do not go unnoticed.
GlyphRows MarkerGlyph(char32_t code_point) {
  GlyphRows rows{};
  rows[0] = static_cast<std::uint8_t>(code_point >> 16);
  rows[1] = static_cast<std::uint8_t>(code_point >> 8);
  rows[2] = static_cast<std::uint8_t>(code_point);
  for (int row = 3; row < 16; ++row) rows[row] = static_cast<std::uint8_t>(row * 0x11);
  return rows;
}

std::string HexBits(const GlyphRows& rows) {
  std::string bits;
  char text[4];
  for (std::uint8_t row : rows) {
    std::snprintf(text, sizeof text, "%02X", row);
    bits += text;
  }
  return bits;
}

// A small .hex font: a marker glyph for every character the table needs, blank space and
// no-break space, plus a few 16-wide glyphs the table does not need, as the real font has.
struct HexFont {
  std::map<char32_t, std::string> bits;

  HexFont() {
    for (int byte = 1; byte < 256; ++byte) {
      const char32_t code_point = ExpectedCodePoint(byte);
      bits[code_point] = HexBits(MarkerGlyph(code_point));
    }
    bits[U' '] = bits[U'\u00A0'] = std::string(32, '0');
    bits[0x0000] = std::string(64, 'A');
    bits[0x4E00] = std::string(64, '1');
  }

  std::string Text() const {
    std::string text;
    for (const auto& [code_point, hex] : bits) {
      char key[16];
      std::snprintf(key, sizeof key, "%04X:", static_cast<unsigned>(code_point));
      text += key + hex + "\n";
    }
    return text;
  }
};

bool Convert(const std::string& text, GlyphTable& table, std::string& error) {
  std::istringstream in(text);
  return ConvertUnifont(in, table, error);
}

TEST(MakeGlyphsTest, PutsEachCharacterOnItsByte) {
  GlyphTable table{};
  std::string error;
  ASSERT_TRUE(Convert(HexFont().Text(), table, error)) << error;

  for (int byte = 1; byte < 256; ++byte) {
    if (byte == 0x20 || byte == 0xFF) continue;
    EXPECT_EQ(table[byte], MarkerGlyph(ExpectedCodePoint(byte))) << "byte " << byte;
  }
  // 0x00 is empty even though the font has a (16-wide) glyph for U+0000.
  for (int byte : {0x00, 0x20, 0xFF}) EXPECT_EQ(table[byte], GlyphRows{}) << "byte " << byte;
}

TEST(MakeGlyphsTest, AcceptsLowercaseHexCrLfAndBlankLines) {
  HexFont font;
  font.bits[U'A'] = "0000000018242442427e424242420000";
  std::string text = "\n";
  text += font.Text();
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
    text.insert(at, 1, '\r');
  }
  GlyphTable table{};
  std::string error;
  ASSERT_TRUE(Convert(text, table, error)) << error;
  EXPECT_EQ(table['A'], (GlyphRows{0x00, 0x00, 0x00, 0x00, 0x18, 0x24, 0x24, 0x42, 0x42, 0x7E, 0x42,
                                   0x42, 0x42, 0x42, 0x00, 0x00}));
}

TEST(MakeGlyphsTest, RefusesFontsItCannotUse) {
  struct Case {
    const char* what;
    void (*spoil)(HexFont&);
    const char* named;  // must appear in the error
  };
  const Case cases[] = {
      {"missing house", [](HexFont& f) { f.bits.erase(U'⌂'); }, "U+2302"},
      {"missing letter", [](HexFont& f) { f.bits.erase(U'A'); }, "U+0041"},
      {"missing no-break space", [](HexFont& f) { f.bits.erase(U'\u00A0'); }, "U+00A0"},
      {"16-wide full block", [](HexFont& f) { f.bits[U'█'] = std::string(64, 'F'); }, "U+2588"},
      {"short glyph", [](HexFont& f) { f.bits[U'A'].pop_back(); }, "U+0041"},
      {"not hex", [](HexFont& f) { f.bits[U'A'][5] = 'G'; }, "U+0041"},
      {"space drawn", [](HexFont& f) { f.bits[U' '][31] = '1'; }, "U+0020"},
      {"no-break space drawn", [](HexFont& f) { f.bits[U'\u00A0'][0] = '8'; }, "U+00A0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HexFont font;
    c.spoil(font);
    GlyphTable table{};
    table[0x41][0] = 0x5A;
    const GlyphTable before = table;
    std::string error;
    EXPECT_FALSE(Convert(font.Text(), table, error));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(table, before);
  }
}

TEST(MakeGlyphsTest, RefusesMalformedAndRepeatedLines) {
  const std::string text = HexFont().Text();
  struct Case {
    std::string text;
    const char* named;
  };
  const Case cases[] = {
      {std::string("not a glyph\n").append(text), "line 1:"},
      {std::string("\n12345678:00\n").append(text), "line 2:"},
      {text + "0041:" + std::string(32, '0') + "\n", "U+0041"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    GlyphTable table{};
    std::string error;
    EXPECT_FALSE(Convert(c.text, table, error));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

TEST(MakeGlyphsTest, GeneratedSourceOpensWithLicenceAndHeader) {
  const std::string source = glyph_tool::GlyphSource(GlyphTable{}, "unifont.hex");
  EXPECT_EQ(source.rfind("// SPDX-License-Identifier: GPL-2.0-or-later\n", 0), 0u);
  EXPECT_NE(source.find("GNU Unifont"), std::string::npos);
  EXPECT_NE(source.find("font embedding exception"), std::string::npos);
  EXPECT_NE(source.find("#include \"screen/glyphs.h\"\n"), std::string::npos);
}

// The table built into the program, against the font it was made from.
TEST(GlyphTableTest, MatchesTheFont) {
  std::ifstream font(MORVANE_UNIFONT_HEX);
  ASSERT_TRUE(font) << MORVANE_UNIFONT_HEX;
  GlyphTable table{};
  std::string error;
  ASSERT_TRUE(ConvertUnifont(font, table, error)) << error;
  for (int byte = 0; byte < 256; ++byte) EXPECT_EQ(kGlyphs[byte], table[byte]) << "byte " << byte;

  EXPECT_NE(kGlyphs['A'], Glyph{});
  for (int byte : {0x00, 0x20, 0xFF}) EXPECT_EQ(kGlyphs[byte], Glyph{}) << "byte " << byte;

  // The block characters fix the row order (top first) and the bit order (bit 7 left).
  struct Block {
    int byte;
    std::uint8_t top, bottom;  // rows 0-7 and rows 8-15
  };
  for (const Block& block :
       {Block{0xDB, 0xFF, 0xFF}, Block{0xDC, 0x00, 0xFF}, Block{0xDF, 0xFF, 0x00},
        Block{0xDD, 0xF0, 0xF0}, Block{0xDE, 0x0F, 0x0F}}) {
    for (int row = 0; row < 16; ++row) {
      EXPECT_EQ(kGlyphs[block.byte][row], row < 8 ? block.top : block.bottom)
          << "byte " << block.byte << " row " << row;
    }
  }
}

}  // namespace
}  // namespace morvane
