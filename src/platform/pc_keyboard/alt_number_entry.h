// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "platform/key.h"

namespace morvane {

// Typing a character by its decimal number: while Alt is held, each digit on the numeric
// pad adds to a number kept in a byte (so 256 is 0); when Alt is let go, the keyboard
// queues that character with scan code 0, or nothing when the number is 0. Any other key
// pressed meanwhile starts the number afresh.
class AltNumberEntry {
 public:
  // A pad digit (0 to 9) typed with Alt held.
  void Digit(int digit) { value_ = static_cast<std::uint8_t>(value_ * 10 + digit); }
  // Alt is let go: the typed character, if any; the entry starts afresh.
  std::optional<Key> AltReleased() {
    const std::uint8_t value = value_;
    value_ = 0;
    if (value == 0) return std::nullopt;
    return Key{value, 0};
  }
  // Forgets the digits.
  void Cancel() { value_ = 0; }

 private:
  std::uint8_t value_ = 0;
};

}  // namespace morvane
