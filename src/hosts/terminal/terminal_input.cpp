// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/terminal_input.h"

#include <array>
#include <vector>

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

// The press that types one character or control code below 128; nothing for a character
// no key of the US keyboard types.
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

struct Parsed {
  std::size_t length = 0;  // bytes taken; 0 while more are needed
  std::optional<TerminalEvent> event;
};

constexpr Parsed kNeedMore{};

Parsed Dropped(std::size_t length) {
  return {length, std::nullopt};
}

Parsed Taken(std::size_t length, std::optional<TerminalEvent> event) {
  return {length, event};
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

// "ESC [" followed by the parameters, intermediates and final byte at `s`.
Parsed ParseCsi(std::string_view s, bool timed_out) {
  if (s.size() < 3)
    return timed_out ? Taken(2, WithModifiers(PressOfCharacter('['), {.alt = true})) : kNeedMore;
  if (s[2] == '[') {  // the Linux console's F1 to F5: ESC [ [ A to E
    if (s.size() < 4) return timed_out ? Dropped(3) : kNeedMore;
    if (s[3] >= 'A' && s[3] <= 'E') return Taken(4, Press(Offset(P::kF1, s[3] - 'A')));
    return Dropped(4);
  }
  std::size_t end = 2;
  while (end < s.size() && s[end] >= 0x30 && s[end] <= 0x3f) ++end;
  const std::size_t parameters_end = end;
  while (end < s.size() && s[end] >= 0x20 && s[end] <= 0x2f) ++end;
  if (end == s.size()) return timed_out ? Dropped(end) : kNeedMore;
  const char final = s[end];
  const std::size_t length = end + 1;
  if (final < 0x40 || final > 0x7e) return Dropped(end);  // broken off: drop what came
  const std::string_view parameters = s.substr(2, parameters_end - 2);
  if (parameters_end != end ||
      (!parameters.empty() && (parameters[0] < '0' || parameters[0] > ';')))
    return Dropped(length);  // intermediates or a private marker: an answer, not a key
  std::vector<int> numbers(1, 0);
  for (const char c : parameters) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 100000);
    } else {
      return Dropped(length);
    }
  }
  const auto number = [&numbers](std::size_t i, int otherwise) {
    return i < numbers.size() && numbers[i] != 0 ? numbers[i] : otherwise;
  };
  const KeyModifiers modifiers = ModifiersOf(number(1, 1));
  switch (final) {
    case '~':
      if (number(0, 0) == 27) {  // xterm's modifyOtherKeys: CSI 27 ; modifiers ; code ~
        return Taken(length, WithModifiers(PressOfCharacter(static_cast<char32_t>(number(2, 0))),
                                           modifiers));
      }
      return Taken(length, KeyWithModifiers(PositionOfTilde(number(0, 0)), modifiers));
    case 'u':  // CSI code ; modifiers u
      return Taken(length,
                   WithModifiers(PressOfCharacter(static_cast<char32_t>(number(0, 0))), modifiers));
    case 'Z':
      return Taken(length, Press(P::kTab, 0, Combined(modifiers, {.shift = true})));
    case 'M':  // not a key after CSI
      return Dropped(length);
    default:
      return Taken(length, KeyWithModifiers(PositionOfFinal(final), modifiers));
  }
}

// "ESC O", an optional modifier digit, and a final byte.
Parsed ParseSs3(std::string_view s, bool timed_out) {
  std::size_t end = 2;
  while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
  if (end == s.size()) {
    if (!timed_out) return kNeedMore;
    return end == 2 ? Taken(2, WithModifiers(PressOfCharacter('O'), {.alt = true})) : Dropped(end);
  }
  const KeyModifiers modifiers = end > 2 ? ModifiersOf(s[end - 1] - '0') : KeyModifiers{};
  return Taken(end + 1, KeyWithModifiers(PositionOfFinal(s[end]), modifiers));
}

// One character in UTF-8 at `s`: a character no key of the US keyboard types is dropped.
Parsed ParseCharacter(std::string_view s, bool timed_out) {
  const auto lead = static_cast<unsigned char>(s[0]);
  if (lead < 0x80) return Taken(1, PressOfCharacter(lead));
  const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
  std::size_t have = 1;
  while (have < length && have < s.size() && (static_cast<unsigned char>(s[have]) & 0xc0) == 0x80)
    ++have;
  if (have < length && have == s.size() && !timed_out) return kNeedMore;
  return Dropped(have);
}

Parsed Parse(std::string_view s, bool timed_out) {
  if (s[0] != kEsc) return ParseCharacter(s, timed_out);
  if (s.size() == 1) return timed_out ? Taken(1, Press(P::kEscape)) : kNeedMore;
  if (s[1] == '[') return ParseCsi(s, timed_out);
  if (s[1] == 'O') return ParseSs3(s, timed_out);
  // Esc before a key is that key with Alt (and before Esc, Alt with a sequence).
  const Parsed inner = Parse(s.substr(1), timed_out);
  if (inner.length == 0) return kNeedMore;
  return Taken(inner.length + 1, WithModifiers(inner.event, {.alt = true}));
}

}  // namespace

void TerminalInput::Feed(std::string_view bytes, Clock::time_point now) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  last_byte_at_ = now;
}

std::optional<TerminalEvent> TerminalInput::Next(Clock::time_point now) {
  const bool timed_out = now - last_byte_at_ >= kEscapeWait;
  while (!pending_.empty()) {
    const Parsed parsed = Parse(pending_, timed_out);
    if (parsed.length == 0) return std::nullopt;
    pending_.erase(0, parsed.length);
    if (parsed.event) return parsed.event;
  }
  return std::nullopt;
}

std::optional<TerminalInput::Clock::time_point> TerminalInput::EscapeDeadline() const {
  if (pending_.empty()) return std::nullopt;
  return last_byte_at_ + kEscapeWait;
}

}  // namespace morvane
