// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/scaled_painter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace morvane {
namespace {

// Checks that repainting only the changed parts of a picture gives the same output as painting it
// whole, at several output sizes. Each round paints a pattern in full, changes a few pixels while
// recording them in a PictureChange, and paints the bands made from that record over the old
// output. ShowsPicture then works out every output pixel on its own and compares. Output starts
// out black, so the bars around the picture are checked as well.
constexpr std::uint32_t kBlack = 0xFF000000u;

// A picture with a different colour number in most neighbouring pixels.
std::unique_ptr<PixelStore> Pattern(int seed) {
  auto picture = std::make_unique<PixelStore>();
  // The colour steps by 7 across and by 3 down, modulo 16, so direct neighbours differ and a
  // picture painted one pixel off is noticed.
  for (int y = 0; y < PixelStore::kHeight; ++y)
    for (int x = 0; x < PixelStore::kWidth; ++x) picture->Set(x, y, (x * 7 + y * 3 + seed) & 15);
  return picture;
}

struct Output {
  int width, height;
  std::vector<std::uint32_t> pixels;

  Output(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, kBlack) {}
  std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(pixels.data()); }
  int pitch() const { return width * 4; }
};

ScaledPainter PainterFor(int width, int height) {
  ScaledPainter painter;
  std::array<std::uint32_t, 16> colours{};
  // Colour n is painted as n + 1, so colour 0 differs from the black of the bars.
  for (std::uint32_t i = 0; i < 16; ++i) colours[i] = 0xFF000000u | (i + 1);
  painter.SetColours(colours);
  painter.Resize(width, height);
  return painter;
}

// Every output pixel of the area shows the picture pixel it falls on; all else is black.
::testing::AssertionResult ShowsPicture(const Output& out, const PixelStore& picture,
                                        const PictureArea& area) {
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const bool inside =
          x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
      std::uint32_t want = kBlack;
      if (inside) {
        // The division rounds down. In an area 1280 wide, columns 0 and 1 show picture column 0;
        // in one 400 wide, columns 1 and 2 show 1 and 3, and picture column 2 is skipped.
        const int px = (x - area.x) * PixelStore::kWidth / area.width;
        const int py = (y - area.y) * PixelStore::kHeight / area.height;
        want = 0xFF000000u | (picture.At(px, py) + 1u);
      }
      const std::uint32_t got = out.pixels[static_cast<std::size_t>(y) * out.width + x];
      if (got != want) {
        return ::testing::AssertionFailure() << "output pixel (" << x << ", " << y << ") is "
                                             << std::hex << got << " not " << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Painting only what changed leaves the output as painting everything would, at whole
// scales and at a size smaller than the picture.
TEST(ScaledPainterTest, PaintingTheChangedBandsEqualsPaintingTheWhole) {
  const struct {
    int width, height;
  } sizes[] = {{640, 480}, {1280, 960}, {1000, 700}, {500, 300}, {1920, 1080}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
    const ScaledPainter painter = PainterFor(size.width, size.height);
    Output out(size.width, size.height);
    const auto before = Pattern(0);
    painter.Paint(*before, {0, 0, PixelStore::kWidth, PixelStore::kHeight}, out.data(),
                  out.pitch());
    ASSERT_TRUE(ShowsPicture(out, *before, painter.area()));

    auto after = std::make_unique<PixelStore>(*before);
    auto change = std::make_unique<PictureChange>();
    const struct {
      int x, y;
    } changed[] = {{0, 0}, {639, 479}, {320, 240}, {321, 244}, {5, 100}, {600, 101}};
    for (const auto& at : changed) {
      // Adding one modulo 16 gives a different colour, with 15 going to 0, so a change that is not
      // painted shows up.
      after->Set(at.x, at.y, (after->At(at.x, at.y) + 1) & 15);
      RowChange& row = (*change)[static_cast<std::size_t>(at.y)];
      row.left = std::min<std::int16_t>(row.left, static_cast<std::int16_t>(at.x));
      row.right = std::max<std::int16_t>(row.right, static_cast<std::int16_t>(at.x));
    }
    const std::vector<Rect> bands = ChangedBands(*change);
    // Rows 0 and 479 make the other two bands. The unchanged rows 241 to 243 are bridged.
    ASSERT_EQ(bands.size(), 4u) << "rows 100 and 101 and rows 240 and 244 make one band each";
    // Bands run from top to bottom, and right and bottom lie one past the end: columns 5 to 600,
    // rows 100 and 101.
    EXPECT_EQ(bands[1], (Rect{5, 100, 601, 102}));
    // The output still holds the earlier picture, so whatever the bands miss keeps its old colour
    // and fails the check below.
    for (const Rect& band : bands) painter.Paint(*after, band, out.data(), out.pitch());
    EXPECT_TRUE(ShowsPicture(out, *after, painter.area()));
  }
}

TEST(ScaledPainterTest, NoChangeMakesNoBands) {
  const auto change = std::make_unique<PictureChange>();
  EXPECT_TRUE(ChangedBands(*change).empty());
}

}  // namespace
}  // namespace morvane
