// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/palette.h"
#include "platform/platform.h"
#include "screen/text_cursor.h"

namespace morvane {

// The 640x480 16-colour graphics screen: its mode, palette, colours, view port and the
// graphics current position, and the drawing operations on its pixels.
class GraphicsScreen {
 public:
  enum class Mode { kText, kGraphics };
  struct ViewPort {
    std::int16_t left = 0, top = 0, right = 639, bottom = 479;
  };
  struct Point {
    std::int16_t x = 320, y = 240;
  };

  // Decides at start, once, whether the display can show the mode (DisplayCheck).
  GraphicsScreen(Platform& platform, TextCursor& cursor);

  // Selects the 640x480 16-colour mode (number 12) and resets the state; run-time
  // error 5 for any other number or when the display cannot show it.
  void SetGraphicsMode(int mode);
  // The text colour and the draw colour become the colour's low four bits.
  void SetTextColor(int color);
  // Fills the rectangle spanned by the two corners, edges included, within the view port.
  void FillBox(float x1, float y1, float x2, float y2, int color);
  // Draws the four edges of that rectangle, each clipped to the view port by itself.
  void DrawBox(float x1, float y1, float x2, float y2, int color);
  // Sets the pixel at (x, y) when it lies in the view port.
  void PlotPixel(float x, float y, int color) {
    const long px = std::lrint(x);  // to nearest, halves to even
    const long py = std::lrint(y);
    // The view port lies within the 16-bit range, so a point inside it always fits.
    if (px >= view_port_.left && px <= view_port_.right && py >= view_port_.top &&
        py <= view_port_.bottom) {
      last_point_ = {static_cast<std::int16_t>(px), static_cast<std::int16_t>(py)};
      store_.pixels[py * PixelStore::kWidth + px] = ColorNumber(color & 15);
    } else if (FitsInt16(px) && FitsInt16(py)) {
      last_point_ = {static_cast<std::int16_t>(px), static_cast<std::int16_t>(py)};
    }
  }
  // PlotPixel for a point in whole numbers, as the walker's always is: the same pixel and
  // graphics position, without the two conversions, and the view port as one unsigned
  // compare an axis.
  void PlotWholePixel(int x, int y, int color) {
    if (Within(x, view_port_.left, view_port_.right) &&
        Within(y, view_port_.top, view_port_.bottom)) {
      last_point_ = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
      store_.pixels[y * PixelStore::kWidth + x] = ColorNumber(color & 15);
    } else if (FitsInt16(x) && FitsInt16(y)) {
      last_point_ = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    }
  }
  // Whether the view port holds every point of the rectangle (left <= right, top <= bottom).
  bool ViewPortHolds(int left, int top, int right, int bottom) const {
    return left >= view_port_.left && right <= view_port_.right && top >= view_port_.top &&
           bottom <= view_port_.bottom;
  }
  // A colour as the picture holds it: its low four bits.
  static ColorNumber PixelColor(int color) { return ColorNumber(color & 15); }
  // PlotWholePixel for a point that the view port is known to hold, in a colour made
  // beforehand (a loop that plots many pixels in one colour makes it once).
  void PlotPixelInside(int x, int y, ColorNumber color) {
    last_point_ = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    store_.pixels[y * PixelStore::kWidth + x] = color;
  }
  // Every pixel of the view port becomes 0; the graphics position and the text cursor
  // are homed.
  void ClearScreen();

  Mode mode() const { return mode_; }
  const Palette& palette() const { return palette_; }
  std::uint8_t text_color() const { return text_color_; }
  std::uint8_t draw_color() const { return draw_color_; }
  Point last_point() const { return last_point_; }
  PixelStore& store() { return store_; }

 private:
  static bool FitsInt16(long v) { return v >= -32768 && v <= 32767; }
  // low <= v <= high (low <= high), as one compare: below low, v - low wraps past the top.
  static bool Within(int v, int low, int high) {
    return static_cast<unsigned>(v) - static_cast<unsigned>(low) <=
           static_cast<unsigned>(high) - static_cast<unsigned>(low);
  }
  // Rounds a corner and makes it the graphics position; false when it does not fit.
  bool ConvertPoint(float x, float y, long& px, long& py);
  void HorizontalRun(long y, long x1, long x2, std::uint8_t color);
  void VerticalRun(long x, long y1, long y2, std::uint8_t color);

  Platform& platform_;
  PixelStore& store_;
  TextCursor& cursor_;
  bool display_can_show_ = false;
  std::string display_problem_;
  Mode mode_ = Mode::kText;
  Palette palette_{};
  std::uint8_t text_color_ = 15;
  std::uint8_t draw_color_ = 15;
  ViewPort view_port_;
  Point last_point_;
};

}  // namespace morvane
