// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/changed_rect.h"

#include <algorithm>
#include <cstring>

namespace morvane {

// Finds the first and last differing rows by comparing whole rows, then widens the column range
// over the rows between them.
std::optional<PixelRect> ChangedRect(const PixelStore& before, const PixelStore& after) {
  constexpr int kWidth = PixelStore::kWidth;
  const auto row_differs = [&](int y) {
    return std::memcmp(before.Row(y), after.Row(y), kWidth) != 0;
  };
  int top = 0;
  while (top < PixelStore::kHeight && !row_differs(top)) ++top;
  if (top == PixelStore::kHeight) return std::nullopt;
  // A differing row exists, so this scan stops at top at the latest.
  int bottom = PixelStore::kHeight - 1;
  while (!row_differs(bottom)) --bottom;

  // Narrowed row by row: a row only needs looking at outside the columns found so far.
  int left = kWidth;
  // With left at kWidth and right at -1, the first row is searched from both sides without a
  // limit.
  int right = -1;
  for (int y = top; y <= bottom; ++y) {
    const ColorNumber* was = before.Row(y);
    const ColorNumber* is = after.Row(y);
    for (int x = 0; x < left; ++x) {
      if (was[x] != is[x]) {
        left = x;
        break;
      }
    }
    for (int x = kWidth - 1; x > right; --x) {
      if (was[x] != is[x]) {
        right = x;
        break;
      }
    }
  }
  // Both ends are inclusive: columns 10 to 12 make a width of 3.
  return PixelRect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace morvane
