// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/terminal_input.h"

#include <algorithm>
#include <array>
#include <utility>

namespace morvane {

namespace {

using P = KeyPosition;
using Kind = TerminalEvent::Kind;

constexpr char kEsc = '\x1b';

TerminalEvent Press(KeyPosition position, char32_t typed = 0, KeyModifiers modifiers = {}) {
  return {Kind::kPress, position, typed, modifiers};
}

KeyPosition Offset(KeyPosition first, int by) {
  return static_cast<KeyPosition>(static_cast<int>(first) + by);
}

// The US keyboard's punctuation: the key, its unshifted and its shifted character.
struct Punctuation {
  KeyPosition position;
  char unshifted;
  char shifted;
};
constexpr std::array<Punctuation, 11> kPunctuation = {{
    {P::kMinus, '-', '_'},
    {P::kEquals, '=', '+'},
    {P::kLeftBracket, '[', '{'},
    {P::kRightBracket, ']', '}'},
    {P::kSemicolon, ';', ':'},
    {P::kQuote, '\'', '"'},
    {P::kBackquote, '`', '~'},
    {P::kBackslash, '\\', '|'},
    {P::kComma, ',', '<'},
    {P::kPeriod, '.', '>'},
    {P::kSlash, '/', '?'},
}};
// The characters of Shift with the digit keys 1 to 9 and 0.
constexpr std::string_view kShiftedDigits = "!@#$%^&*()";

KeyPosition DigitKey(int digit) {
  return digit == 0 ? P::k0 : Offset(P::k1, digit - 1);
}

// The press that types one character or control code; nothing for the control codes that
// stand for no key.
std::optional<TerminalEvent> PressOfCharacter(char32_t c) {
  const KeyModifiers ctrl{.ctrl = true};
  const KeyModifiers shift{.shift = true};
  if (c >= 'a' && c <= 'z') return Press(Offset(P::kA, static_cast<int>(c - 'a')), c);
  if (c >= 'A' && c <= 'Z') {
    return Press(Offset(P::kA, static_cast<int>(c - 'A')), c - 'A' + 'a', shift);
  }
  if (c >= '0' && c <= '9') return Press(DigitKey(static_cast<int>(c - '0')), c);
  if (const std::size_t at = kShiftedDigits.find(static_cast<char>(c));
      c < 0x80 && at != std::string_view::npos) {
    const int digit = static_cast<int>((at + 1) % 10);
    return Press(DigitKey(digit), static_cast<char32_t>('0' + digit), shift);
  }
  for (const Punctuation& key : kPunctuation) {
    if (c == static_cast<char32_t>(key.unshifted)) return Press(key.position, c);
    if (c == static_cast<char32_t>(key.shifted)) {
      return Press(key.position, static_cast<char32_t>(key.unshifted), shift);
    }
  }
  switch (c) {
    case ' ':
      return Press(P::kSpace);
    case 0x00:  // Ctrl+Space (and Ctrl+@)
      return Press(P::kSpace, 0, ctrl);
    case 0x03:  // Ctrl+C, the terminal's break key
      return Press(P::kPause, 0, ctrl);
    case 0x08:  // Backspace on terminals that send ^H for it
    case 0x7f:
      return Press(P::kBackspace);
    case '\t':
      return Press(P::kTab);
    case '\r':
      return Press(P::kEnter);
    case 0x1a:
      return TerminalEvent{Kind::kSuspend};
    case kEsc:
      return Press(P::kEscape);
    case 0x1c:
      return Press(P::kBackslash, '\\', ctrl);
    case 0x1d:
      return Press(P::kRightBracket, ']', ctrl);
    case 0x1e:  // Ctrl+^
      return Press(P::k6, '6', ctrl);
    case 0x1f:  // Ctrl+_
      return Press(P::kMinus, '-', ctrl);
    default:
      break;
  }
  if (c >= 0x01 && c <= 0x1a)
    return Press(Offset(P::kA, static_cast<int>(c - 1)), c - 1 + 'a', ctrl);
  // Beyond US ASCII: a key whose place is not known, typing the character; none for the
  // C1 controls and the private-use code points (which terminals use for keys of their own).
  const bool private_use = (c >= 0xe000 && c <= 0xf8ff) || c >= 0xf0000;
  if (c >= 0xa0 && !private_use) return Press(P::kNone, c);
  return std::nullopt;
}

// The xterm modifier parameter (1 + a bit each for Shift, Alt, Ctrl and Meta).
KeyModifiers ModifiersOf(int parameter) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return {.shift = (bits & 1) != 0, .ctrl = (bits & 4) != 0, .alt = (bits & (2 | 8)) != 0};
}

KeyModifiers Combined(KeyModifiers a, KeyModifiers b) {
  return {.shift = a.shift || b.shift, .ctrl = a.ctrl || b.ctrl, .alt = a.alt || b.alt};
}

// What a final byte names by itself (CSI or SS3 with it).
KeyPosition PositionOfFinal(char final) {
  switch (final) {
    case 'A':
      return P::kUp;
    case 'B':
      return P::kDown;
    case 'C':
      return P::kRight;
    case 'D':
      return P::kLeft;
    case 'H':
      return P::kHome;
    case 'F':
      return P::kEnd;
    case 'E':  // the pad's 5 without Num Lock
      return P::kPad5;
    case 'P':
      return P::kF1;
    case 'Q':
      return P::kF2;
    case 'R':
      return P::kF3;
    case 'S':
      return P::kF4;
    case 'M':  // SS3 M: the pad's Enter in application mode
      return P::kPadEnter;
    default:
      return P::kNone;
  }
}

// The key of "CSI n ~".
KeyPosition PositionOfTilde(int n) {
  switch (n) {
    case 1:
    case 7:
      return P::kHome;
    case 2:
      return P::kInsert;
    case 3:
      return P::kDelete;
    case 4:
    case 8:
      return P::kEnd;
    case 5:
      return P::kPageUp;
    case 6:
      return P::kPageDown;
    default:
      break;
  }
  if (n >= 11 && n <= 15) return Offset(P::kF1, n - 11);
  if (n >= 17 && n <= 21) return Offset(P::kF6, n - 17);
  if (n == 23 || n == 24) return Offset(P::kF11, n - 23);
  return P::kNone;
}

std::optional<TerminalEvent> WithModifiers(std::optional<TerminalEvent> event,
                                           KeyModifiers modifiers) {
  if (event && event->kind == Kind::kPress) {
    event->modifiers = Combined(event->modifiers, modifiers);
  }
  return event;
}

std::optional<TerminalEvent> KeyWithModifiers(KeyPosition position, KeyModifiers modifiers) {
  if (position == P::kNone) return std::nullopt;
  return Press(position, 0, modifiers);
}

// The bytes that begin a string (DCS, OSC, APC, PM, SOS) after Esc.
bool IntroducesString(unsigned char byte) {
  return byte == 'P' || byte == ']' || byte == '_' || byte == '^' || byte == 'X';
}

// The length in UTF-8 of a character whose first byte this is; 0 for a byte that cannot
// begin one (a continuation byte, or one no valid character begins with).
int Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 0;
}

bool IsContinuation(unsigned char byte) {
  return (byte & 0xc0) == 0x80;
}

// The first character of the bytes in UTF-8, or nothing when they do not begin with a
// whole, valid one.
std::optional<char32_t> FirstCharacter(const unsigned char* bytes, std::size_t size) {
  if (size == 0) return std::nullopt;
  const int length = Utf8Length(bytes[0]);
  if (length == 0 || static_cast<std::size_t>(length) > size) return std::nullopt;
  if (length == 1) return bytes[0];
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t c = bytes[0] & (0x7f >> length);
  for (int i = 1; i < length; ++i) {
    if (!IsContinuation(bytes[i])) return std::nullopt;
    c = c << 6 | (bytes[i] & 0x3f);
  }
  if (c < kLeast[length] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return std::nullopt;
  return c;
}

constexpr std::string_view kPasteEnd = "\x1b[201~";

}  // namespace

void TerminalInput::Feed(std::string_view bytes, Clock::time_point now) {
  if (bytes.empty()) return;
  // What has been read goes before the buffer grows, so that it holds no more than the
  // bytes still to read (and a feed of any size costs its own length).
  if (read_ == pending_.size()) {
    pending_.clear();
    read_ = 0;
  } else if (read_ > 4096 && read_ > pending_.size() / 2) {
    pending_.erase(0, read_);
    read_ = 0;
  }
  pending_.append(bytes);
  last_byte_at_ = now;
}

std::optional<TerminalEvent> TerminalInput::Next(Clock::time_point now) {
  while (read_ < pending_.size()) {
    const Step step = Read(static_cast<unsigned char>(pending_[read_]));
    if (step.taken) ++read_;
    if (step.event) return step.event;
  }
  pending_.clear();
  read_ = 0;
  if (const std::optional<Clock::time_point> deadline = Deadline(); deadline && now >= *deadline) {
    return Expire();
  }
  return std::nullopt;
}

std::optional<TerminalInput::Clock::time_point> TerminalInput::Deadline() const {
  if (state_ == State::kGround) return std::nullopt;
  return last_byte_at_ + (state_ == State::kPaste ? kPasteWait : kEscapeWait);
}

TerminalInput::Step TerminalInput::Complete(std::optional<TerminalEvent> event) {
  const bool alt = alt_;
  state_ = State::kGround;
  alt_ = false;
  return {true, alt ? WithModifiers(event, {.alt = true}) : event};
}

TerminalInput::Step TerminalInput::Read(unsigned char byte) {
  switch (state_) {
    case State::kGround:
      if (byte == kEsc) {
        state_ = State::kEscape;
        return {};
      }
      if (byte >= 0x80) {
        const int length = Utf8Length(byte);
        if (length == 0) {  // no character begins so: dropped
          alt_ = false;
          return {};
        }
        character_left_ = length - 1;
        character_ = byte & (0x7f >> length);
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        character_least_ = kLeast[length];
        state_ = State::kCharacter;
        return {};
      }
      return Complete(PressOfCharacter(byte));

    case State::kEscape:
      if (byte == kEsc) {
        // Esc before a key is that key with Alt, and before Esc, Alt with what follows.
        alt_ = true;
        return {};
      }
      if (byte == '[') {
        state_ = State::kCsi;
        numbers_.fill(0);
        number_count_ = 1;
        csi_begun_ = false;
        csi_intermediates_ = false;
        csi_not_a_key_ = false;
        return {};
      }
      if (byte == 'O') {
        state_ = State::kSs3;
        ss3_digit_ = -1;
        return {};
      }
      if (IntroducesString(byte)) {
        state_ = State::kStringStart;
        string_introducer_ = static_cast<char>(byte);
        return {};
      }
      // Any other byte begins a key of its own, read with Alt.
      state_ = State::kGround;
      alt_ = true;
      return {false, std::nullopt};

    case State::kCsi:
      return ReadInCsi(byte);

    case State::kLinuxFunction:
      // Esc [ [ A to E; anything else there is dropped with it.
      return Complete(byte >= 'A' && byte <= 'E' ? std::optional(Press(Offset(P::kF1, byte - 'A')))
                                                 : std::nullopt);

    case State::kSs3:
      if (byte >= '0' && byte <= '9') {
        ss3_digit_ = byte - '0';
        return {};
      }
      return Complete(KeyWithModifiers(PositionOfFinal(static_cast<char>(byte)),
                                       ss3_digit_ >= 0 ? ModifiersOf(ss3_digit_) : KeyModifiers{}));

    case State::kCharacter: {
      if (!IsContinuation(byte)) {
        // Broken off: what came of it is dropped, and the byte read afresh.
        state_ = State::kGround;
        alt_ = false;
        return {false, std::nullopt};
      }
      character_ = character_ << 6 | (byte & 0x3f);
      if (--character_left_ > 0) return {};
      const char32_t c = character_;
      const bool valid = c >= character_least_ && c <= 0x10ffff && !(c >= 0xd800 && c <= 0xdfff);
      return Complete(valid ? PressOfCharacter(c) : std::nullopt);
    }

    case State::kStringStart:
      // More came at once: a string, an answer of the terminal's, not Alt with a key.
      state_ = State::kString;
      alt_ = false;
      return {false, std::nullopt};

    case State::kString:
      if (byte == 0x07 || byte == 0x18 || byte == 0x1a) {
        // BEL ends an OSC string (and is taken to end any); CAN and SUB cancel one.
        state_ = State::kGround;
      } else if (byte == kEsc) {
        state_ = State::kStringEscape;
      }
      return {};

    case State::kStringEscape:
      if (byte == '\\') {  // ST
        state_ = State::kGround;
        return {};
      }
      // Esc and anything else ends the string as well, and begins a sequence of its own.
      state_ = State::kEscape;
      return {false, std::nullopt};

    case State::kPaste:
      return ReadInPaste(byte);
  }
  return {};
}

TerminalInput::Step TerminalInput::ReadInCsi(unsigned char byte) {
  if (!csi_begun_ && byte == '[') {
    state_ = State::kLinuxFunction;
    return {};
  }
  csi_begun_ = true;
  if (byte >= 0x30 && byte <= 0x3f && !csi_intermediates_) {
    if (byte == ';') {
      if (number_count_ < numbers_.size()) numbers_[number_count_] = 0;
      ++number_count_;
    } else if (byte <= '9') {
      if (number_count_ <= numbers_.size()) {
        int& number = numbers_[number_count_ - 1];
        number = std::min(number * 10 + (byte - '0'), 100000);
      }
    } else {
      csi_not_a_key_ = true;  // a private marker (< = > ?) or ':': an answer, not a key
    }
    return {};
  }
  if (byte >= 0x20 && byte <= 0x2f) {
    csi_intermediates_ = true;
    csi_not_a_key_ = true;
    return {};
  }
  if (byte < 0x40 || byte > 0x7e) {
    // Broken off (a parameter after an intermediate, a control, a byte beyond ASCII): what
    // came of it is dropped, and the byte read afresh.
    state_ = State::kGround;
    alt_ = false;
    return {false, std::nullopt};
  }
  if (csi_not_a_key_) return Complete(std::nullopt);
  const auto number = [this](std::size_t i, int otherwise) {
    return i < number_count_ && i < numbers_.size() && numbers_[i] != 0 ? numbers_[i] : otherwise;
  };
  const KeyModifiers modifiers = ModifiersOf(number(1, 1));
  switch (byte) {
    case '~':
      if (number(0, 0) == 200) {  // a bracketed paste begins
        state_ = State::kPaste;
        alt_ = false;
        paste_bytes_ = 0;
        paste_end_matched_ = 0;
        return {};
      }
      if (number(0, 0) == 27) {  // xterm's modifyOtherKeys: CSI 27 ; modifiers ; code ~
        return Complete(
            WithModifiers(PressOfCharacter(static_cast<char32_t>(number(2, 0))), modifiers));
      }
      return Complete(KeyWithModifiers(PositionOfTilde(number(0, 0)), modifiers));
    case 'u':  // CSI code ; modifiers u
      return Complete(
          WithModifiers(PressOfCharacter(static_cast<char32_t>(number(0, 0))), modifiers));
    case 'Z':
      return Complete(Press(P::kTab, 0, Combined(modifiers, {.shift = true})));
    case 'M':  // not a key after CSI
      return Complete(std::nullopt);
    default:
      return Complete(KeyWithModifiers(PositionOfFinal(static_cast<char>(byte)), modifiers));
  }
}

TerminalInput::Step TerminalInput::ReadInPaste(unsigned char byte) {
  if (paste_bytes_ < paste_head_.size()) paste_head_[paste_bytes_] = byte;
  ++paste_bytes_;
  if (byte == static_cast<unsigned char>(kPasteEnd[paste_end_matched_])) {
    if (++paste_end_matched_ < kPasteEnd.size()) return {};
    return {true, Expire()};
  }
  paste_end_matched_ = byte == kEsc ? 1 : 0;
  return {};
}

std::optional<TerminalEvent> TerminalInput::Expire() {
  std::optional<TerminalEvent> event;
  switch (state_) {
    case State::kEscape:
      event = Press(P::kEscape);
      break;
    case State::kCsi:
      // "Esc [" alone is Alt with [; a sequence begun and broken off is dropped.
      if (!csi_begun_) {
        event = PressOfCharacter('[');
        alt_ = true;
      }
      break;
    case State::kSs3:
      if (ss3_digit_ < 0) {
        event = PressOfCharacter('O');
        alt_ = true;
      }
      break;
    case State::kStringStart:
      event = PressOfCharacter(static_cast<unsigned char>(string_introducer_));
      alt_ = true;
      break;
    case State::kPaste: {
      // The paste is one press, of its first character (its end is not part of it).
      const std::uint64_t body = paste_bytes_ - paste_end_matched_;
      const std::size_t head =
          static_cast<std::size_t>(std::min<std::uint64_t>(body, paste_head_.size()));
      if (const std::optional<char32_t> first = FirstCharacter(paste_head_.data(), head)) {
        event = PressOfCharacter(*first);
      }
      break;
    }
    case State::kGround:
    case State::kLinuxFunction:
    case State::kCharacter:
    case State::kString:
    case State::kStringEscape:
      break;  // what came of it is dropped
  }
  return Complete(event).event;
}

}  // namespace morvane
