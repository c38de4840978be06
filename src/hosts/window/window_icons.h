// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <span>

namespace morvane {

// The program's icon at one size, as make_icons drew it at build time for the window.
struct WindowIcon {
  int size = 0;                         // size x size pixels
  const std::uint32_t* argb = nullptr;  // 0xAARRGGBB, row by row from the top
};

// Every size the window carries, smallest first (made by make_icons).
std::span<const WindowIcon> WindowIcons();

}  // namespace morvane
