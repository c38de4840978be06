// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/changed_rect.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace morvane {
namespace {

TEST(ChangedRectTest, IsTheSmallestRectangleAroundEveryChangedPixel) {
  struct Case {
    std::vector<std::pair<int, int>> changed;
    PixelRect rect;
  } cases[] = {
      {{{0, 0}}, {0, 0, 1, 1}},
      {{{639, 479}}, {639, 479, 1, 1}},
      {{{639, 0}, {0, 479}}, kWholePicture},
      // The left edge comes from a lower row than the top one, the right from the top one.
      {{{30, 5}, {10, 20}, {25, 9}}, {10, 5, 21, 16}},
      {{{320, 100}, {320, 300}}, {320, 100, 1, 201}},
  };
  const auto before = std::make_unique<PixelStore>();
  before->Fill(3);
  for (const Case& c : cases) {
    auto after = std::make_unique<PixelStore>(*before);
    for (const auto& [x, y] : c.changed) after->Set(x, y, 12);
    EXPECT_EQ(ChangedRect(*before, *after), c.rect) << c.changed.size() << " pixels";
  }
  EXPECT_EQ(ChangedRect(*before, *before), std::nullopt);
}

}  // namespace
}  // namespace morvane
