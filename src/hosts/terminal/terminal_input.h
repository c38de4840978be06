// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc_keyboard/key_position.h"

namespace morvane {

// What the bytes that a terminal sends for one key mean.
struct TerminalEvent {
  enum class Kind {
    kPress,    // a key went down: `position`, `typed` (its unshifted character) and `modifiers`
    kSuspend,  // the terminal's suspend key (Ctrl+Z)
  };
  Kind kind = Kind::kPress;
  KeyPosition position = KeyPosition::kNone;
  char32_t typed = 0;
  KeyModifiers modifiers{};
};

// Reads what an xterm-like terminal sends (characters, control bytes, and the escape
// sequences of the cursor, editing and function keys with their modifiers) as presses of a
// US PC keyboard. A terminal sends a key's character, not its place, so a shifted character
// reads as its key with Shift, and a control byte as its letter with Ctrl. Ctrl+C reads as
// Ctrl+Break (Ctrl with Pause). A lone Esc is told from the start of a sequence by time:
// it counts as Esc once `kEscapeWait` has passed with nothing after it.
class TerminalInput {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kEscapeWait{40};

  // Bytes read from the terminal at `now`.
  void Feed(std::string_view bytes, Clock::time_point now);
  // The next event, or nothing when the bytes held so far make none yet. Sequences that
  // stand for no key (answers to queries, keys no PC has) are dropped on the way.
  std::optional<TerminalEvent> Next(Clock::time_point now);
  // When an Esc held back would count as Esc alone; nothing when none is held back.
  std::optional<Clock::time_point> EscapeDeadline() const;

 private:
  std::string pending_;
  Clock::time_point last_byte_at_{};
};

}  // namespace morvane
