// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/graphics_screen.h"

#include <algorithm>

#include "runtime/program_end.h"
#include "screen/default_palette.h"
#include "screen/start_environment.h"

namespace morvane {

namespace {

constexpr int kVgaHighResolutionMode = 12;
constexpr int kIllegalFunctionCall = 5;

}  // namespace

GraphicsScreen::GraphicsScreen(Platform& platform, TextCursor& cursor)
    : platform_(platform), store_(platform.store), cursor_(cursor) {
  // "VGA" and "CGASNOWCHK" speak of video BIOS reports and CGA modes that this host does
  // not have; they are read by the same rule and change nothing here. What decides is
  // whether the host can show a 640x480 16-colour picture at all.
  (void)StartEnvironment::Read(platform.environment);
  display_can_show_ = platform.host.CanShowPicture(display_problem_);
}

void GraphicsScreen::SetGraphicsMode(int mode) {
  if (mode != kVgaHighResolutionMode || !display_can_show_) {
    if (!display_can_show_) platform_.process.WriteError("morvane: " + display_problem_ + "\n");
    StopWithError(platform_, kIllegalFunctionCall);
  }
  if (mode_ != Mode::kGraphics) {
    mode_ = Mode::kGraphics;
    store_.Fill(0);
    palette_ = DefaultPalette;
    cursor_.Home();
    platform_.host.ShowPicture(store_, palette_);
  }
  view_port_ = ViewPort{};
  last_point_ = Point{};
  text_color_ = 15;
  draw_color_ = 15;
}

void GraphicsScreen::SetTextColor(int color) {
  text_color_ = static_cast<std::uint8_t>(color & 15);
  draw_color_ = text_color_;
}

bool GraphicsScreen::ConvertPoint(float x, float y, long& px, long& py) {
  px = std::lrint(x);
  py = std::lrint(y);
  if (!FitsInt16(px) || !FitsInt16(py)) return false;
  last_point_ = {static_cast<std::int16_t>(px), static_cast<std::int16_t>(py)};
  return true;
}

void GraphicsScreen::HorizontalRun(long y, long x1, long x2, std::uint8_t color) {
  if (y < view_port_.top || y > view_port_.bottom) return;
  const long left = std::max<long>(std::min(x1, x2), view_port_.left);
  const long right = std::min<long>(std::max(x1, x2), view_port_.right);
  if (left > right) return;
  ColorNumber* row = store_.Row(static_cast<int>(y));
  std::fill(row + left, row + right + 1, ColorNumber(color));
}

void GraphicsScreen::VerticalRun(long x, long y1, long y2, std::uint8_t color) {
  if (x < view_port_.left || x > view_port_.right) return;
  const long top = std::max<long>(std::min(y1, y2), view_port_.top);
  const long bottom = std::min<long>(std::max(y1, y2), view_port_.bottom);
  for (long y = top; y <= bottom; ++y)
    store_.pixels[y * PixelStore::kWidth + x] = ColorNumber(color);
}

void GraphicsScreen::FillBox(float x1, float y1, float x2, float y2, int color) {
  long ax, ay, bx, by;
  // A corner that does not fit a 16-bit coordinate draws nothing.
  if (!ConvertPoint(x1, y1, ax, ay) || !ConvertPoint(x2, y2, bx, by)) return;
  const long left = std::min(ax, bx);
  long right = std::max(ax, bx);
  long top = std::min(ay, by);
  long bottom = std::max(ay, by);
  // A box whose left edge lies left of the view port draws nothing at all, as on the
  // original system; so does one wholly outside it.
  if (left < view_port_.left || left > view_port_.right) return;
  if (bottom < view_port_.top || top > view_port_.bottom) return;
  top = std::max<long>(top, view_port_.top);
  bottom = std::min<long>(bottom, view_port_.bottom);
  right = std::min<long>(right, view_port_.right);
  for (long y = top; y <= bottom; ++y) HorizontalRun(y, left, right, color & 15);
}

void GraphicsScreen::DrawBox(float x1, float y1, float x2, float y2, int color) {
  long ax, ay, bx, by;
  if (!ConvertPoint(x1, y1, ax, ay) || !ConvertPoint(x2, y2, bx, by)) return;
  const auto c = static_cast<std::uint8_t>(color & 15);
  HorizontalRun(ay, ax, bx, c);
  VerticalRun(bx, ay, by, c);
  HorizontalRun(by, ax, bx, c);
  VerticalRun(ax, ay, by, c);
}

void GraphicsScreen::ClearScreen() {
  for (long y = view_port_.top; y <= view_port_.bottom; ++y)
    HorizontalRun(y, view_port_.left, view_port_.right, 0);
  last_point_ = {
      static_cast<std::int16_t>(view_port_.left + (view_port_.right - view_port_.left + 1) / 2),
      static_cast<std::int16_t>(view_port_.top + (view_port_.bottom - view_port_.top + 1) / 2)};
  cursor_.Home();
}

}  // namespace morvane
