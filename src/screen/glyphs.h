// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace morvane {

// One 8x16 glyph: 16 rows from the top, bit 7 of each byte the leftmost pixel.
using Glyph = std::array<std::uint8_t, 16>;

// The PC character set (code page 437), all 256 byte values, from GNU Unifont.
extern const std::array<Glyph, 256> kGlyphs;

}  // namespace morvane
