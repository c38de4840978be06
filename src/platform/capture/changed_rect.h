// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>

#include "platform/pixel_store.h"

namespace morvane {

// A rectangle of the picture: its top-left pixel and its size, both at least 1.
struct PixelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The whole 640x480 picture.
inline constexpr PixelRect kWholePicture{0, 0, PixelStore::kWidth, PixelStore::kHeight};

// The smallest rectangle that holds every pixel in which the two pictures differ;
// nothing when they are the same.
std::optional<PixelRect> ChangedRect(const PixelStore& before, const PixelStore& after);

}  // namespace morvane
