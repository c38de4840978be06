// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/terminal_colors.h"

#include <array>

namespace morvane {

namespace {

// The six levels of each component in the 256-colour palette's cube.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// Takes 16 to 255 only: a smaller index would make the cube offset negative. The offset is read as
// three base-6 digits, red first: 208 gives 192, digits 5, 2, 0, so 255, 135, 0.
Rgb Entry256(int index) {
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  const int cube = index - 16;
  return {static_cast<std::uint8_t>(kCubeLevels[cube / 36]),
          static_cast<std::uint8_t>(kCubeLevels[cube / 6 % 6]),
          static_cast<std::uint8_t>(kCubeLevels[cube % 6])};
}

// The squared distance, without the root, since only the order of distances matters.
int Distance(Rgb a, Rgb b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

}  // namespace

// COLORTERM outranks has_256_colors, and its value must match exactly, case included.
ColorDepth ChooseColorDepth(const Environment& environment, bool has_256_colors) {
  const std::optional<std::string> colorterm = environment("COLORTERM");
  if (colorterm && (*colorterm == "truecolor" || *colorterm == "24bit")) return ColorDepth::kDirect;
  return has_256_colors ? ColorDepth::k256 : ColorDepth::kAnsi16;
}

int Nearest256(Rgb rgb) {
  int best = 16;
  for (int index = 17; index < 256; ++index) {
    // Strictly nearer, so a tie keeps the lower index: 4, 4, 4 is as far from entry 16 as from 232
    // and gives 16.
    if (Distance(Entry256(index), rgb) < Distance(Entry256(best), rgb)) best = index;
  }
  return best;
}

int AnsiOf(int color_number) {
  // Blue and red trade places, and so do cyan and yellow (brown).
  static constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
  // Bits above the low four are dropped; bit 3, the bright half, passes through unchanged, so 9
  // becomes 4 + 8 = 12.
  const int color = color_number & 15;
  return kAnsi[color & 7] + (color & 8);
}

void AppendColor(std::string& out, ColorDepth depth, const Palette& palette, int color_number,
                 bool background) {
  const Rgb rgb = palette[color_number & 15];
  switch (depth) {
    // The palette's colour is not used here: the terminal's own 16 colours show, whatever the
    // palette holds.
    case ColorDepth::kAnsi16: {
      const int ansi = AnsiOf(color_number);
      // ANSI 12 gives 90 + 4 = 94 as foreground and 104 as background.
      out += std::to_string((ansi < 8 ? 30 : 90) + (background ? 10 : 0) + (ansi & 7));
      break;
    }
    case ColorDepth::k256:
      out += background ? "48;5;" : "38;5;";
      out += std::to_string(Nearest256(rgb));
      break;
    case ColorDepth::kDirect:
      out += background ? "48;2;" : "38;2;";
      out += std::to_string(rgb.red) + ';' + std::to_string(rgb.green) + ';' +
             std::to_string(rgb.blue);
      break;
  }
}

}  // namespace morvane
