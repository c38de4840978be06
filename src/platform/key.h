// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace morvane {

// One key as the PC keyboard firmware queues it: a character code and a scan code.
// Extended keys have character code 0, or 224 for the enhanced keyboard's separate
// cursor block.
struct Key {
  std::uint8_t char_code = 0;  // the character; 0 or 224 for an extended key
  std::uint8_t scan_code = 0;  // which key, and for some keys with which shift (F1 59, Shift+F1 84)

  friend bool operator==(const Key&, const Key&) = default;
};

}  // namespace morvane
