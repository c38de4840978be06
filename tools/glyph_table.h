// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Turns a GNU Unifont .hex file into the 8x16 glyphs of the PC character set (code page
// 437) and writes them out as C++ source. Standard library only: make_glyphs is built
// before anything else and uses nothing of the project.
//
// A .hex line is "CODE:BITS": CODE the code point in hex, BITS 32 hex digits for an 8x16
// glyph (16 rows of one byte from the top, bit 7 the leftmost pixel) or 64 hex digits for
// a 16x16 one. Every character the table needs is 8 wide in Unifont, so a 16-wide glyph
// for one of them is refused rather than squeezed: it means the file is not the font the
// table was made for. 16-wide glyphs of other code points are ignored.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace morvane::glyph_tool {

using GlyphRows = std::array<std::uint8_t, 16>;
using GlyphTable = std::array<GlyphRows, 256>;

// The Unicode character that each byte value of code page 437 shows. Byte 0x00 shows
// nothing and is never looked up in the font.
inline constexpr std::array<char32_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0x00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 0x08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 0x10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 0x18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 0x20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 0x28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 0x30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 0x38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 0x40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 0x48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 0x50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 0x58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 0x60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 0x68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 0x70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 0x78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 0x88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 0xC8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 0xD8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 0xE8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 0xF8
};

// "U+263A" for 0x263A.
inline std::string CodePointName(char32_t code_point) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code_point));
  return text;
}

namespace detail {

inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of a run of hex digits, or nothing if it is empty, too long or not hex.
inline std::optional<std::uint32_t> ParseCodePoint(std::string_view digits) {
  if (digits.empty() || digits.size() > 6) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return value;
}

inline std::string LineName(std::size_t line_number) {
  return "line " + std::to_string(line_number);
}

}  // namespace detail

// Reads a Unifont .hex font from `in` and fills `table` with the glyph of each byte's
// character. False, with a one-line `error`, if the font lacks one of the characters, has
// one of them 16 wide or malformed or twice, draws anything for the space (0x20) or the
// no-break space (0xFF), or has a line that is not "CODE:BITS". `table` is only changed on
// success.
inline bool ConvertUnifont(std::istream& in, GlyphTable& table, std::string& error) {
  std::map<char32_t, int> byte_of;  // code point -> the byte that shows it
  for (int byte = 1; byte < 256; ++byte) byte_of.emplace(kCp437[byte], byte);

  GlyphTable glyphs{};
  std::array<std::size_t, 256> found_on_line{};  // 0 = not found yet
  std::string line;
  std::size_t line_number = 0;
  while (std::getline(in, line)) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;

    const std::size_t colon = line.find(':');
    const std::optional<std::uint32_t> code_point =
        colon == std::string::npos
            ? std::nullopt
            : detail::ParseCodePoint(std::string_view(line).substr(0, colon));
    if (!code_point) {
      error = detail::LineName(line_number) + ": not a CODE:BITS line";
      return false;
    }
    const auto wanted = byte_of.find(static_cast<char32_t>(*code_point));
    if (wanted == byte_of.end()) continue;

    const int byte = wanted->second;
    const std::string name = CodePointName(wanted->first);
    const std::string_view bits = std::string_view(line).substr(colon + 1);
    if (found_on_line[byte] != 0) {
      error = name + " appears twice, on lines " + std::to_string(found_on_line[byte]) + " and " +
              std::to_string(line_number);
      return false;
    }
    if (bits.size() == 64) {
      error = name + " (" + detail::LineName(line_number) +
              ") is 16 pixels wide; only 8x16 glyphs can be used";
      return false;
    }
    if (bits.size() != 32) {
      error = name + " (" + detail::LineName(line_number) + ") has " + std::to_string(bits.size()) +
              " hex digits instead of 32";
      return false;
    }
    for (std::size_t row = 0; row < 16; ++row) {
      const int high = detail::HexDigit(bits[2 * row]);
      const int low = detail::HexDigit(bits[2 * row + 1]);
      if (high < 0 || low < 0) {
        error = name + " (" + detail::LineName(line_number) + ") has a character that is not hex";
        return false;
      }
      glyphs[byte][row] = static_cast<std::uint8_t>(high * 16 + low);
    }
    found_on_line[byte] = line_number;
  }
  if (in.bad()) {
    error = "reading failed after " + detail::LineName(line_number);
    return false;
  }

  char byte_text[16];
  for (int byte = 1; byte < 256; ++byte) {
    std::snprintf(byte_text, sizeof byte_text, "0x%02X", byte);
    if (found_on_line[byte] == 0) {
      error = CodePointName(kCp437[byte]) + " (byte " + byte_text + ") is not in the font";
      return false;
    }
  }
  for (int byte : {0x20, 0xFF}) {
    if (glyphs[byte] != GlyphRows{}) {
      std::snprintf(byte_text, sizeof byte_text, "0x%02X", byte);
      error = CodePointName(kCp437[byte]) + " (byte " + byte_text + ") is not blank in the font";
      return false;
    }
  }
  table = glyphs;
  return true;
}

// C++ source that defines morvane::kGlyphs (declared in screen/glyphs.h) as `table`.
// `font_name` is named in the opening comment.
inline std::string GlyphSource(const GlyphTable& table, std::string_view font_name) {
  std::string source =
      "// SPDX-License-Identifier: GPL-2.0-or-later\n"
      "// Generated by make_glyphs from GNU Unifont (";
  source += font_name;
  source +=
      "); do not edit.\n"
      "// The glyphs are GNU Unifont's, under the font's own licence: GPL-2.0-or-later with\n"
      "// the GNU font embedding exception.\n"
      "\n"
      "#include \"screen/glyphs.h\"\n"
      "\n"
      "namespace morvane {\n"
      "\n"
      "const std::array<Glyph, 256> kGlyphs = {{\n";
  char text[16];
  for (int byte = 0; byte < 256; ++byte) {
    source += "    {{";
    for (std::size_t row = 0; row < 16; ++row) {
      std::snprintf(text, sizeof text, row == 0 ? "0x%02X" : ",0x%02X", table[byte][row]);
      source += text;
    }
    std::snprintf(text, sizeof text, "0x%02X", byte);
    source += "}},  // ";
    source += text;
    if (byte != 0) {
      source += ' ';
      source += CodePointName(kCp437[byte]);
    }
    source += '\n';
  }
  source +=
      "}};\n"
      "\n"
      "}  // namespace morvane\n";
  return source;
}

}  // namespace morvane::glyph_tool
