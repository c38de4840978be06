// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The program's icon: a tile with rounded corners on a transparent ground, framed in the
// program's light blue, black inside, and a thick trail that winds out from the middle of the
// field in three of the program's colours. The trail keeps to a grid of three strokes a side
// with black between them, so that it reads at 16 pixels.
//
// Every edge lies on a whole pixel at each size: the design is laid out on 16 units a side,
// and a size that is a multiple of 16 makes a unit a whole number of pixels; 24 pixels has a
// layout of its own, fitted by hand. Only the tile's rounded corners are shaded. Standard
// library and the program's palette only.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "screen/default_palette.h"

namespace morvane::tool {

// Where the icon's parts lie at one size, in pixels, from the outside in.
struct IconLayout {
  int size = 0;    // the icon is size x size pixels
  int margin = 0;  // transparent ground around the tile
  int radius = 0;  // of the tile's corners (the field's are `frame` less)
  int frame = 0;   // the coloured band
  int gap = 0;     // black between the frame and the trail's outer strokes
  int stroke = 0;  // the trail's width
  int space = 0;   // black between two parallel strokes of the trail

  // The left (or top) edge of the trail's stroke in column (or row) 0, 1 or 2.
  int StrokeAt(int index) const { return margin + frame + gap + index * (stroke + space); }
};

// The layout at `size` pixels; nothing for a size the icon is not drawn at (one that is
// neither 24 nor a positive multiple of 16).
inline std::optional<IconLayout> LayoutFor(int size) {
  if (size == 24) return IconLayout{24, 1, 3, 1, 1, 4, 3};
  if (size < 16 || size % 16 != 0) return std::nullopt;
  const int unit = size / 16;
  return IconLayout{size, unit, 2 * unit, unit, unit, 2 * unit, 2 * unit};
}

// A rectangle with rounded corners (square ones with radius 0), filled with one colour.
struct IconShape {
  int left = 0;
  int top = 0;
  int right = 0;   // one past the last pixel
  int bottom = 0;  // one past the last pixel
  int radius = 0;
  Rgb colour;
};

// The trail, as the grid points it passes (column, row) and the colour number of the stroke
// that leads to each point from the one before: from the middle, where the program's point
// starts, up and along the top in yellow; down the right-hand side in light red; back along
// the bottom and up the left-hand side in light cyan. It changes colour where it turns at the
// edge of its area, as the program's trail does when it bounces.
struct TrailPoint {
  int column = 0;
  int row = 0;
  int colour = 0;
};
inline constexpr TrailPoint kTrail[] = {{1, 1, 0},  {1, 0, 14}, {2, 0, 14},
                                        {2, 2, 12}, {0, 2, 11}, {0, 1, 11}};
inline constexpr int kFrameColour = 9;  // light blue
inline constexpr int kFieldColour = 0;  // black

// The icon's shapes at this layout, in the order they are painted, each over the ones before.
inline std::vector<IconShape> IconShapes(const IconLayout& layout,
                                         std::span<const TrailPoint> trail = kTrail) {
  const int s = layout.size;
  const int m = layout.margin;
  const int f = layout.frame;
  std::vector<IconShape> shapes = {
      {m, m, s - m, s - m, layout.radius, DefaultPalette[kFrameColour]},
      {m + f, m + f, s - m - f, s - m - f, std::max(0, layout.radius - f),
       DefaultPalette[kFieldColour]}};
  for (std::size_t i = 1; i < trail.size(); ++i) {
    const int x0 = layout.StrokeAt(trail[i - 1].column);
    const int y0 = layout.StrokeAt(trail[i - 1].row);
    const int x1 = layout.StrokeAt(trail[i].column);
    const int y1 = layout.StrokeAt(trail[i].row);
    shapes.push_back({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + layout.stroke,
                      std::max(y0, y1) + layout.stroke, 0, DefaultPalette[trail[i].colour]});
  }
  return shapes;
}

// A picture of 8-bit red, green, blue and alpha (not premultiplied), row by row from the top.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4

  const std::uint8_t* At(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
};

// How much of pixel (x, y) the shape covers, from 0 to 1. Straight edges lie on whole
// pixels, so only a pixel in a rounded corner can be covered in part; it is measured at
// 16 x 16 points.
inline double Coverage(const IconShape& shape, int x, int y) {
  if (x < shape.left || x >= shape.right || y < shape.top || y >= shape.bottom) return 0.0;
  const int r = shape.radius;
  const bool in_corner_column = x < shape.left + r || x >= shape.right - r;
  const bool in_corner_row = y < shape.top + r || y >= shape.bottom - r;
  if (!in_corner_column || !in_corner_row) return 1.0;
  constexpr int kPoints = 16;
  int inside = 0;
  for (int j = 0; j < kPoints; ++j) {
    for (int i = 0; i < kPoints; ++i) {
      const double px = x + (i + 0.5) / kPoints;
      const double py = y + (j + 0.5) / kPoints;
      const double cx =
          std::clamp(px, static_cast<double>(shape.left + r), static_cast<double>(shape.right - r));
      const double cy =
          std::clamp(py, static_cast<double>(shape.top + r), static_cast<double>(shape.bottom - r));
      if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= static_cast<double>(r) * r) ++inside;
    }
  }
  return static_cast<double>(inside) / (kPoints * kPoints);
}

// The shapes painted on a transparent square of `s` pixels, each over the ones before.
inline RgbaPicture PaintShapes(int s, const std::vector<IconShape>& shapes) {
  RgbaPicture picture{s, s, std::vector<std::uint8_t>(static_cast<std::size_t>(s) * s * 4)};
  for (int y = 0; y < s; ++y) {
    for (int x = 0; x < s; ++x) {
      // Premultiplied by alpha while the shapes are laid over each other.
      double red = 0;
      double green = 0;
      double blue = 0;
      double alpha = 0;
      for (const IconShape& shape : shapes) {
        const double c = Coverage(shape, x, y);
        red = shape.colour.red * c + red * (1 - c);
        green = shape.colour.green * c + green * (1 - c);
        blue = shape.colour.blue * c + blue * (1 - c);
        alpha = c + alpha * (1 - c);
      }
      std::uint8_t* out = picture.rgba.data() + (static_cast<std::size_t>(y) * s + x) * 4;
      const double a = alpha > 0 ? alpha : 1;
      out[0] = static_cast<std::uint8_t>(std::lround(red / a));
      out[1] = static_cast<std::uint8_t>(std::lround(green / a));
      out[2] = static_cast<std::uint8_t>(std::lround(blue / a));
      out[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
    }
  }
  return picture;
}

// The icon drawn at this layout.
inline RgbaPicture DrawIcon(const IconLayout& layout) {
  return PaintShapes(layout.size, IconShapes(layout));
}

// "#rrggbb"
inline std::string HexColour(const Rgb& colour) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex = "#";
  for (const std::uint8_t c : {colour.red, colour.green, colour.blue}) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

// The scalable icon: the shapes of the 256-pixel layout as an SVG picture.
inline std::string IconSvg() {
  const IconLayout layout = *LayoutFor(256);
  const std::string size = std::to_string(layout.size);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- SPDX-License-Identifier: GPL-2.0-or-later -->\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      size + "\" height=\"" + size + "\" viewBox=\"0 0 " + size + " " + size + "\">\n";
  for (const IconShape& shape : IconShapes(layout)) {
    svg += "  <rect x=\"" + std::to_string(shape.left) + "\" y=\"" + std::to_string(shape.top) +
           "\" width=\"" + std::to_string(shape.right - shape.left) + "\" height=\"" +
           std::to_string(shape.bottom - shape.top) + "\"";
    if (shape.radius > 0) svg += " rx=\"" + std::to_string(shape.radius) + "\"";
    svg += " fill=\"" + HexColour(shape.colour) + "\"/>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace morvane::tool
