// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/page/page_keys.h"

#include <optional>
#include <utility>

namespace morvane {

namespace {

using P = KeyPosition;

KeyPosition Offset(KeyPosition first, int by) {
  return static_cast<KeyPosition>(static_cast<int>(first) + by);
}

// A single digit of a name's end ("Digit7", "F12"): the number, when the rest is `prefix`
// and the number lies in [low, high].
std::optional<int> NumberAfter(std::string_view code, std::string_view prefix, int low, int high) {
  if (code.size() <= prefix.size() || code.substr(0, prefix.size()) != prefix) return std::nullopt;
  int value = 0;
  for (const char c : code.substr(prefix.size())) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (code.size() - prefix.size() > 1 && code[prefix.size()] == '0') return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// The keys with a name of their own. The ISO keyboard's key beside Enter reports
// "Backslash", as the US key in its place does.
constexpr std::pair<std::string_view, KeyPosition> kNamedKeys[] = {
    {"Minus", P::kMinus},
    {"Equal", P::kEquals},
    {"BracketLeft", P::kLeftBracket},
    {"BracketRight", P::kRightBracket},
    {"Semicolon", P::kSemicolon},
    {"Quote", P::kQuote},
    {"Backquote", P::kBackquote},
    {"Backslash", P::kBackslash},
    {"Comma", P::kComma},
    {"Period", P::kPeriod},
    {"Slash", P::kSlash},
    {"IntlBackslash", P::kIsoBackslash},
    {"Space", P::kSpace},
    {"Enter", P::kEnter},
    {"Escape", P::kEscape},
    {"Tab", P::kTab},
    {"Backspace", P::kBackspace},
    {"Insert", P::kInsert},
    {"Delete", P::kDelete},
    {"Home", P::kHome},
    {"End", P::kEnd},
    {"PageUp", P::kPageUp},
    {"PageDown", P::kPageDown},
    {"ArrowUp", P::kUp},
    {"ArrowDown", P::kDown},
    {"ArrowLeft", P::kLeft},
    {"ArrowRight", P::kRight},
    {"NumpadDecimal", P::kPadPoint},
    {"NumpadDivide", P::kPadSlash},
    {"NumpadMultiply", P::kPadStar},
    {"NumpadSubtract", P::kPadMinus},
    {"NumpadAdd", P::kPadPlus},
    {"NumpadEnter", P::kPadEnter},
    {"ShiftLeft", P::kLeftShift},
    {"ShiftRight", P::kRightShift},
    {"ControlLeft", P::kLeftCtrl},
    {"ControlRight", P::kRightCtrl},
    {"AltLeft", P::kLeftAlt},
    {"AltRight", P::kRightAlt},
    {"MetaLeft", P::kLeftSystem},
    {"MetaRight", P::kRightSystem},
    {"OSLeft", P::kLeftSystem},  // the older browsers' names of the system keys
    {"OSRight", P::kRightSystem},
    {"CapsLock", P::kCapsLock},
    {"NumLock", P::kNumLock},
    {"ScrollLock", P::kScrollLock},
    {"PrintScreen", P::kPrintScreen},
    {"Pause", P::kPause},
    {"ContextMenu", P::kMenu},
};

// The one code point of a UTF-8 text, or nothing when the text is not exactly one.
std::optional<char32_t> OneCodePoint(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    length = 1;
    value = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (text.size() != length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  return value;
}

}  // namespace

KeyPosition PositionOfCode(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    return Offset(P::kA, code[3] - 'A');
  }
  // The positions run 1..9, 0, as on the keyboard.
  if (const auto digit = NumberAfter(code, "Digit", 0, 9)) {
    return *digit == 0 ? P::k0 : Offset(P::k1, *digit - 1);
  }
  if (const auto number = NumberAfter(code, "F", 1, 12)) return Offset(P::kF1, *number - 1);
  if (const auto digit = NumberAfter(code, "Numpad", 0, 9)) {
    return *digit == 0 ? P::kPad0 : Offset(P::kPad1, *digit - 1);
  }
  for (const auto& [name, position] : kNamedKeys) {
    if (name == code) return position;
  }
  return P::kNone;
}

KeyModifiers ModifiersOfPage(unsigned bits, KeyPosition position, std::string_view key) {
  KeyModifiers modifiers{.shift = (bits & kPageShift) != 0,
                         .ctrl = (bits & kPageCtrl) != 0,
                         .alt = (bits & kPageAlt) != 0,
                         .caps_lock = (bits & kPageCapsLock) != 0,
                         .num_lock = (bits & kPageNumLock) != 0};
  const bool pad_digit_key =
      (position >= P::kPad0 && position <= P::kPad9) || position == P::kPadPoint;
  // The key types a digit or the decimal sign only with Num Lock on (and Shift up).
  if (pad_digit_key && key.size() == 1 && !modifiers.shift &&
      ((key[0] >= '0' && key[0] <= '9') || key[0] == '.' || key[0] == ',')) {
    modifiers.num_lock = true;
  }
  return modifiers;
}

char32_t TypedCharacterOf(std::string_view key, KeyModifiers modifiers) {
  const std::optional<char32_t> typed = OneCodePoint(key);
  if (!typed) return 0;
  if (*typed >= U'A' && *typed <= U'Z') return *typed - U'A' + U'a';
  if (modifiers.shift) return 0;
  return *typed;
}

}  // namespace morvane
