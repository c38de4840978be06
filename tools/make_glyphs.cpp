// SPDX-License-Identifier: GPL-2.0-or-later
// make_glyphs INPUT_UNIFONT_HEX OUTPUT_CPP
//
// Writes OUTPUT_CPP, the definition of the 8x16 glyph table of the PC character set, made
// from the GNU Unifont .hex file INPUT_UNIFONT_HEX. On any failure it prints one line to
// standard error and exits with status 1 (2 for bad usage); a file it could not finish
// writing is removed.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include "glyph_table.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "make_glyphs: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_glyphs INPUT_UNIFONT_HEX OUTPUT_CPP\n";
    return 2;
  }
  const std::filesystem::path input = argv[1];
  const std::filesystem::path output = argv[2];

  std::ifstream font(input);
  if (!font) return Fail(input.string() + ": cannot open");
  morvane::glyph_tool::GlyphTable table{};
  std::string error;
  if (!morvane::glyph_tool::ConvertUnifont(font, table, error)) {
    return Fail(input.string() + ": " + error);
  }

  const std::string source = morvane::glyph_tool::GlyphSource(table, input.filename().string());
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  if (out) {
    out << source;
    out.close();
  }
  if (!out) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(output, ignored)) std::filesystem::remove(output, ignored);
    return Fail(output.string() + ": cannot write");
  }
  return 0;
}
