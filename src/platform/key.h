// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace morvane {

// One key as the PC keyboard firmware queues it: a character code and a scan code.
// Extended keys have character code 0, or 224 for the enhanced keyboard's separate
// cursor block.
struct Key {
  std::uint8_t char_code = 0;
  std::uint8_t scan_code = 0;

  friend bool operator==(const Key&, const Key&) = default;
};

}  // namespace morvane
