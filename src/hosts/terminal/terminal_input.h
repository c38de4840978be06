// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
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

  friend bool operator==(const TerminalEvent&, const TerminalEvent&) = default;
};

// Reads what an xterm-like terminal sends (characters, control bytes, and the escape
// sequences of the cursor, editing and function keys with their modifiers) as presses of a
// US PC keyboard. A terminal sends a key's character, not its place, so a shifted character
// reads as its key with Shift, a control byte as its letter with Ctrl, and a character no
// US key types as a press of no known place that types it. Ctrl+C reads as Ctrl+Break (Ctrl
// with Pause). A lone Esc is told from the start of a sequence by time: it counts as Esc
// once `kEscapeWait` has passed with nothing after it.
//
// What stands for no key is dropped on the way, however long: the terminal's answers to
// questions (CSI sequences with a private marker or intermediates, and the strings APC, OSC,
// DCS, PM and SOS up to their ST or BEL), whenever they come, and sequences of keys no PC
// has. A bracketed paste is one press, of its first character, made once the paste is
// whole (or has paused for `kPasteWait`); the rest of it is dropped.
//
// The bytes are read one at a time by a machine of a few states, whatever their number or
// how they are split between reads: nothing of them is kept but the bytes not yet read.
class TerminalInput {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kEscapeWait{40};
  // A paste comes as fast as the terminal sends it; a pause this long ends it, so that a
  // terminal that never sends the paste's end holds the keyboard no longer.
  static constexpr std::chrono::milliseconds kPasteWait{1000};

  // Bytes read from the terminal at `now`.
  void Feed(std::string_view bytes, Clock::time_point now);
  // The next event, or nothing when the bytes read so far make none yet.
  std::optional<TerminalEvent> Next(Clock::time_point now);
  // When what has been read of a sequence (an Esc, a sequence begun, a paste) counts as
  // all there is of it; nothing when no sequence is begun.
  std::optional<Clock::time_point> Deadline() const;
  // Whether a bracketed paste has begun and not yet ended.
  bool InPaste() const { return state_ == State::kPaste; }

 private:
  enum class State {
    kGround,         // between keys
    kEscape,         // after Esc (Esc after Esc keeps it here, with Alt)
    kCsi,            // after "Esc ["
    kLinuxFunction,  // after "Esc [ [" (the Linux console's F1 to F5)
    kSs3,            // after "Esc O"
    kCharacter,      // inside a character in UTF-8
    kStringStart,    // after Esc and a string's introducer (P ] _ ^ X): Alt with it, or a string
    kString,         // inside a string, up to its ST or BEL
    kStringEscape,   // after Esc inside a string
    kPaste,          // inside a bracketed paste
  };
  // What one byte did: whether it was taken (a byte not taken is read again, in the state
  // it left), and the event it completed, if any.
  struct Step {
    bool taken = true;
    std::optional<TerminalEvent> event;
  };

  Step Read(unsigned char byte);
  Step ReadInCsi(unsigned char byte);
  Step ReadInPaste(unsigned char byte);
  // What the state stands for when nothing more has come in time.
  std::optional<TerminalEvent> Expire();
  // The event of a key completed now, with Alt where an Esc came before it; the machine
  // goes back to kGround.
  Step Complete(std::optional<TerminalEvent> event);

  std::string pending_;  // bytes fed and not yet read, from `read_` on
  std::size_t read_ = 0;
  Clock::time_point last_byte_at_{};
  State state_ = State::kGround;
  bool alt_ = false;  // an Esc came before the key being read
  // kCsi: the numbers of the parameters (0 where left out; only the first few count),
  // whether any byte came after "Esc [", and whether the sequence cannot be a key's
  // (a private marker, other parameter bytes, intermediates).
  std::array<int, 4> numbers_{};
  std::size_t number_count_ = 1;
  bool csi_begun_ = false;
  bool csi_intermediates_ = false;
  bool csi_not_a_key_ = false;
  // kSs3: the modifier digit, -1 until one comes.
  int ss3_digit_ = -1;
  // kCharacter: the code point so far and the continuation bytes still to come.
  char32_t character_ = 0;
  int character_left_ = 0;
  char32_t character_least_ = 0;  // the smallest code point of its length (no overlong form)
  // kStringStart: the introducer, a key with Alt if nothing follows in time.
  char string_introducer_ = 0;
  // kPaste: its first bytes, how many bytes of it have come, and how much of its end
  // ("Esc [ 201 ~") the last bytes match.
  std::array<unsigned char, 4> paste_head_{};
  std::uint64_t paste_bytes_ = 0;
  std::size_t paste_end_matched_ = 0;
};

}  // namespace morvane
