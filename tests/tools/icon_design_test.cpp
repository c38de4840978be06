// SPDX-License-Identifier: GPL-2.0-or-later
#include "../../tools/icon_design.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

namespace morvane::tool {
namespace {

// Every size the build draws.
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 192, 256, 512};

using Colour = std::tuple<int, int, int>;

Colour ColourAt(const RgbaPicture& icon, int x, int y) {
  const std::uint8_t* p = icon.At(x, y);
  return {p[0], p[1], p[2]};
}

Colour PaletteColour(int number) {
  const Rgb& rgb = DefaultPalette[number];
  return {rgb.red, rgb.green, rgb.blue};
}

bool Opaque(const RgbaPicture& icon, int x, int y) {
  return icon.At(x, y)[3] == 255;
}

// Whether (x, y) lies in one of the tile's four rounded corners, the only place where a
// pixel may be covered in part.
bool InCorner(const IconLayout& layout, int x, int y) {
  const int near = layout.margin + layout.radius;
  const int far = layout.size - near;
  return (x < near || x >= far) && (y < near || y >= far);
}

TEST(IconDesignTest, AtEverySizeTheGroundIsClearAndEveryEdgeAWholePixel) {
  const std::set<Colour> allowed = {PaletteColour(kFrameColour), PaletteColour(kFieldColour),
                                    PaletteColour(14), PaletteColour(12), PaletteColour(11)};
  for (const int size : kSizes) {
    SCOPED_TRACE(size);
    const IconLayout layout = *LayoutFor(size);
    const RgbaPicture icon = DrawIcon(layout);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    int stray = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const std::uint8_t alpha = icon.At(x, y)[3];
        const bool ground = x < layout.margin || y < layout.margin || x >= size - layout.margin ||
                            y >= size - layout.margin;
        const bool whole = ground ? alpha == 0
                                  : InCorner(layout, x, y) ||
                                        (alpha == 255 && allowed.count(ColourAt(icon, x, y)) == 1);
        if (!whole && ++stray <= 3) ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
      }
    }
    EXPECT_EQ(stray, 0);
    // The corners are rounded: the tile's corner pixel is less than half covered, the middle
    // of its edge wholly.
    EXPECT_LT(icon.At(layout.margin, layout.margin)[3], 128);
    EXPECT_EQ(icon.At(size / 2, layout.margin)[3], 255);
  }
}

TEST(IconDesignTest, AtEverySizeTheFrameIsEvenAndTheTrailThickAndClearOfIt) {
  const Colour frame = PaletteColour(kFrameColour);
  const Colour black = PaletteColour(kFieldColour);
  for (const int size : kSizes) {
    SCOPED_TRACE(size);
    const IconLayout layout = *LayoutFor(size);
    const RgbaPicture icon = DrawIcon(layout);
    const int mid = size / 2;
    // The frame is as wide on every side, and the tile sits in the middle.
    for (int i = 0; i < layout.frame; ++i) {
      EXPECT_EQ(ColourAt(icon, layout.margin + i, mid), frame);
      EXPECT_EQ(ColourAt(icon, size - 1 - layout.margin - i, mid), frame);
      EXPECT_EQ(ColourAt(icon, mid, layout.margin + i), frame);
      EXPECT_EQ(ColourAt(icon, mid, size - 1 - layout.margin - i), frame);
    }
    EXPECT_NE(ColourAt(icon, layout.margin + layout.frame, mid), frame);
    // Every pixel of the trail lies in a square of trail as wide as a stroke (no thin line
    // anywhere), and none of it touches the frame.
    const auto is_trail = [&](int x, int y) {
      const Colour c = ColourAt(icon, x, y);
      return Opaque(icon, x, y) && !InCorner(layout, x, y) && c != frame && c != black;
    };
    // How many pixels of the trail (or of `marks`) lie above and left of (x, y), counting
    // from 1 (a summed-area table, one larger than the icon on each axis).
    const auto sums = [size](auto counts) {
      std::vector<int> table((size + 1) * (size + 1), 0);
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
          table[(y + 1) * (size + 1) + x + 1] = counts(x, y) + table[y * (size + 1) + x + 1] +
                                                table[(y + 1) * (size + 1) + x] -
                                                table[y * (size + 1) + x];
        }
      }
      return table;
    };
    // The count in the square of side `w` whose top left corner is (x, y).
    const auto in_square = [size](const std::vector<int>& table, int x, int y, int w) {
      const int x0 = std::max(0, x), y0 = std::max(0, y);
      const int x1 = std::min(size, x + w), y1 = std::min(size, y + w);
      return table[y1 * (size + 1) + x1] - table[y0 * (size + 1) + x1] -
             table[y1 * (size + 1) + x0] + table[y0 * (size + 1) + x0];
    };
    const int w = layout.stroke;
    const std::vector<int> trail = sums([&](int x, int y) { return is_trail(x, y) ? 1 : 0; });
    // The squares of trail: marked at their top left corners.
    const std::vector<int> squares =
        sums([&](int x, int y) { return in_square(trail, x, y, w) == w * w ? 1 : 0; });
    int thin = 0;
    int touching = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (!is_trail(x, y)) continue;
        if (in_square(squares, x - w + 1, y - w + 1, w) == 0) ++thin;
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          if (ColourAt(icon, x + dx, y + dy) == frame) ++touching;
        }
      }
    }
    EXPECT_EQ(thin, 0);
    EXPECT_EQ(touching, 0);
  }
}

TEST(IconDesignTest, IsDrawnOnlyAtSizesWhoseEdgesFallOnWholePixels) {
  for (const int size : {0, -16, 8, 20, 25, 40, 100}) {
    EXPECT_FALSE(LayoutFor(size)) << size;
  }
  for (const int size : kSizes) {
    ASSERT_TRUE(LayoutFor(size)) << size;
    const IconLayout l = *LayoutFor(size);
    EXPECT_EQ(2 * (l.margin + l.frame + l.gap) + 3 * l.stroke + 2 * l.space, size) << size;
    EXPECT_GE(l.space, 2) << size;
  }
}

}  // namespace
}  // namespace morvane::tool
