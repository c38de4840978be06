// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/terminal_colors.h"

#include <gtest/gtest.h>

#include <map>

#include "screen/default_palette.h"

namespace morvane {
namespace {

// Checks how a colour depth is chosen from environment variables and how a palette colour is
// written as SGR parameters at each depth. The environment is a function over a map, so the
// variables really set on the machine play no part. The map is captured by copy, so the function
// outlives the temporary passed in, and a name not in it gives nullopt.
Environment With(const std::map<std::string, std::string>& variables) {
  return [variables](const std::string& name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

// The flag decides only where COLORTERM is unset or holds an unknown value such as "yes": true
// gives 256 colours, false 16.
TEST(TerminalColorsTest, TheDepthTheTerminalSaysItHas) {
  EXPECT_EQ(ChooseColorDepth(With({{"COLORTERM", "truecolor"}}), false), ColorDepth::kDirect);
  EXPECT_EQ(ChooseColorDepth(With({{"COLORTERM", "24bit"}}), true), ColorDepth::kDirect);
  EXPECT_EQ(ChooseColorDepth(With({{"COLORTERM", "yes"}}), true), ColorDepth::k256);
  EXPECT_EQ(ChooseColorDepth(With({}), true), ColorDepth::k256);
  EXPECT_EQ(ChooseColorDepth(With({}), false), ColorDepth::kAnsi16);
}

TEST(TerminalColorsTest, EachPaletteColourInEachDepth) {
  struct Case {
    int color;
    const char* direct;
    const char* palette256;
    const char* ansi;
  };
  // 0xAA is nearest the cube's level 175 (index 3), 0x55 its 95 (index 1).
  const Case cases[] = {
      {0, "38;2;0;0;0", "38;5;16", "30"},        {1, "38;2;0;0;170", "38;5;19", "34"},
      {4, "38;2;170;0;0", "38;5;124", "31"},     {6, "38;2;170;85;0", "38;5;130", "33"},
      {7, "38;2;170;170;170", "38;5;248", "37"},  // the grey ramp is nearer than the cube
      {8, "38;2;85;85;85", "38;5;240", "90"},    {9, "38;2;85;85;255", "38;5;63", "94"},
      {14, "38;2;255;255;85", "38;5;227", "93"}, {15, "38;2;255;255;255", "38;5;231", "97"},
  };
  for (const Case& c : cases) {
    std::string direct, palette256, ansi, background;
    AppendColor(direct, ColorDepth::kDirect, DefaultPalette, c.color, false);
    // A cube colour is 16 + 36r + 6g + b: colour 6 has indices 3, 1, 0, so 16 + 108 + 6 = 130.
    AppendColor(palette256, ColorDepth::k256, DefaultPalette, c.color, false);
    // The palette has blue as 1 and red as 4, ANSI the reverse, so colour 1 becomes 34 and 4
    // becomes 31.
    AppendColor(ansi, ColorDepth::kAnsi16, DefaultPalette, c.color, false);
    EXPECT_EQ(direct, c.direct) << c.color;
    EXPECT_EQ(palette256, c.palette256) << c.color;
    EXPECT_EQ(ansi, c.ansi) << c.color;
  }
  std::string background;
  // Colour 12 is bright red, and bright backgrounds start at 100, hence 101.
  AppendColor(background, ColorDepth::kAnsi16, DefaultPalette, 12, true);
  EXPECT_EQ(background, "101");
  background.clear();
  AppendColor(background, ColorDepth::k256, DefaultPalette, 12, true);
  EXPECT_EQ(background, "48;5;203");
}

}  // namespace
}  // namespace morvane
