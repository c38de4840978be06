// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keyboard/key_translation.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/pc_keyboard/pc_character_set.h"
#include "platform/pc_keyboard/pc_keys.h"

namespace morvane {

namespace {

using P = KeyPosition;

// The US keyboard's punctuation keys by their unshifted character.
constexpr std::array<std::pair<char, std::string_view>, 11> kPunctuation = {{
    {'-', "minus"},
    {'=', "equals"},
    {'[', "lbracket"},
    {']', "rbracket"},
    {';', "semicolon"},
    {'\'', "quote"},
    {'`', "backquote"},
    {'\\', "backslash"},
    {',', "comma"},
    {'.', "period"},
    {'/', "slash"},
}};

// The key name (pc_keys) of a US unshifted character, or the empty name.
std::string_view NameOfCharacter(char32_t typed) {
  // The returned views point into static text, so they outlive the call.
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
  static constexpr std::string_view kDigits = "0123456789";
  // Only lower-case letters match, as these are the unshifted characters: 'c' gives offset 2 and
  // the name "c", while 'C' matches nothing and ends as the empty name.
  if (typed >= 'a' && typed <= 'z') return kLetters.substr(typed - 'a', 1);
  if (typed >= '0' && typed <= '9') return kDigits.substr(typed - '0', 1);
  for (const auto& [character, name] : kPunctuation) {
    if (typed == static_cast<char32_t>(character)) return name;
  }
  return {};
}

// The name of the US key in this place of the typing area, or the empty name for a key
// outside it.
std::string_view NameOfTypingKey(KeyPosition position) {
  // Relies on kA to kZ standing together in alphabetical order; kC is 2 past kA and so gives 'c'.
  if (position >= P::kA && position <= P::kZ) {
    return NameOfCharacter(
        U'a' + static_cast<char32_t>(static_cast<int>(position) - static_cast<int>(P::kA)));
  }
  // Zero is not part of this run, since it is looked up by the switch below.
  if (position >= P::k1 && position <= P::k9) {
    return NameOfCharacter(
        U'1' + static_cast<char32_t>(static_cast<int>(position) - static_cast<int>(P::k1)));
  }
  switch (position) {
    case P::k0:
      return "0";
    case P::kMinus:
      return "minus";
    case P::kEquals:
      return "equals";
    case P::kLeftBracket:
      return "lbracket";
    case P::kRightBracket:
      return "rbracket";
    case P::kSemicolon:
      return "semicolon";
    case P::kQuote:
      return "quote";
    case P::kBackquote:
      return "backquote";
    case P::kBackslash:
      return "backslash";
    case P::kComma:
      return "comma";
    case P::kPeriod:
      return "period";
    case P::kSlash:
      return "slash";
    // The two ISO keys also end here with no name; TranslateKey admits them to the typing area
    // itself.
    default:
      return {};
  }
}

// Keys outside the typing area, by their place alone.
std::string_view NameOfOtherKey(KeyPosition position) {
  static constexpr std::array<std::string_view, 12> kFunctionKeys = {
      "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
  // The place less kF1 is the index, so kF1 to kF12 must stand together in number order: kF10
  // gives 9, "f10".
  if (position >= P::kF1 && position <= P::kF12) {
    return kFunctionKeys[static_cast<std::size_t>(static_cast<int>(position) -
                                                  static_cast<int>(P::kF1))];
  }
  switch (position) {
    case P::kSpace:
      return "space";
    case P::kEnter:
      return "enter";
    case P::kEscape:
      return "esc";
    case P::kTab:
      return "tab";
    case P::kBackspace:
      return "backspace";
    case P::kInsert:
      return "ins";
    case P::kDelete:
      return "del";
    case P::kHome:
      return "home";
    case P::kEnd:
      return "end";
    case P::kPageUp:
      return "pgup";
    case P::kPageDown:
      return "pgdn";
    case P::kUp:
      return "up";
    case P::kDown:
      return "down";
    case P::kLeft:
      return "left";
    case P::kRight:
      return "right";
    default:
      return {};
  }
}

std::optional<PadKey> PadKeyOf(KeyPosition position) {
  if (position >= P::kPad0 && position <= P::kPadEnter) {
    // The positions and the pad keys stand in the same order.
    return static_cast<PadKey>(static_cast<int>(position) - static_cast<int>(P::kPad0));
  }
  return std::nullopt;
}
// These checks pin the point to 10 and Enter to 15, so a key added to or taken from only one of
// the two enumerations stops the build instead of shifting the cast in PadKeyOf.
static_assert(static_cast<int>(P::kPadEnter) - static_cast<int>(P::kPad0) ==
              static_cast<int>(PadKey::kEnter));
static_assert(static_cast<int>(P::kPadPoint) - static_cast<int>(P::kPad0) ==
              static_cast<int>(PadKey::kPoint));

// The digits have one-character names too, so the length alone does not tell a letter.
bool IsLetter(std::string_view name) {
  return name.size() == 1 && name[0] >= 'a' && name[0] <= 'z';
}

// The one modifier that counts; Caps Lock turns Shift the other way for letters.
KeyModifier ModifierOf(KeyModifiers modifiers, bool letter) {
  if (modifiers.alt) return KeyModifier::kAlt;
  if (modifiers.ctrl) return KeyModifier::kCtrl;
  // For a letter, Shift and Caps Lock together cancel out and give the plain form; for a digit
  // caps stays false, so Shift+1 is '!' whatever Caps Lock says.
  const bool caps = letter && modifiers.caps_lock;
  return modifiers.shift != caps ? KeyModifier::kShift : KeyModifier::kNone;
}

}  // namespace

std::optional<Key> TranslateKey(KeyPosition position, char32_t typed, KeyModifiers modifiers) {
  if (position == P::kNone) {
    // Neither a place nor a character is known, so there is nothing to choose a key by.
    if (typed == 0) return std::nullopt;
    if (const std::string_view name = NameOfCharacter(typed); !name.empty()) {
      return KeyFor(name, ModifierOf(modifiers, IsLetter(name)));
    }
    // As a character typed by its number: its code in the PC's set, scan code 0.
    return Key{PcCharacterOf(typed).value_or(static_cast<std::uint8_t>('?')), 0};
  }
  // The pad is settled by place before the typed character is looked at; otherwise the key would
  // find no name below and queue nothing. Caps Lock has no say here, hence the false.
  if (const std::optional<PadKey> pad = PadKeyOf(position)) {
    return PadKeyFor(*pad, ModifierOf(modifiers, false), modifiers.num_lock);
  }
  std::string_view name = NameOfTypingKey(position);
  // The ISO keys have no US name for their place but do type characters, so they count as typing
  // keys. If their character is not a US unshifted one, the name stays empty and the press queues
  // nothing.
  const bool in_typing_area =
      !name.empty() || position == P::kIsoBackslash || position == P::kIsoHash;
  if (in_typing_area) {
    // The character wins over the place: a key at kZ that types 'y' becomes "y", while one at
    // kSemicolon that types U+00F6 keeps "semicolon".
    if (const std::string_view typed_name = NameOfCharacter(typed); !typed_name.empty()) {
      name = typed_name;
    }
  } else {
    name = NameOfOtherKey(position);
  }
  if (name.empty()) return std::nullopt;
  // The letter test uses the final name, so Caps Lock follows the character and not the place.
  // KeyFor may still give nothing, as for Ctrl+1.
  return KeyFor(name, ModifierOf(modifiers, IsLetter(name)));
}

bool IsBreakPress(KeyPosition position, KeyModifiers modifiers) {
  return modifiers.ctrl && (position == P::kPause || position == P::kScrollLock);
}

std::optional<int> AltPadDigit(KeyPosition position, KeyModifiers modifiers) {
  if (!modifiers.alt) return std::nullopt;
  const std::optional<PadKey> pad = PadKeyOf(position);
  // The digits come first in PadKey, so anything above k9 is the point or an operator key.
  if (!pad || *pad > PadKey::k9) return std::nullopt;
  return static_cast<int>(*pad) - static_cast<int>(PadKey::k0);
}

// A range test, so the modifier and lock places must stay together in KeyPosition. Scroll Lock
// closes the range, which means Ctrl+Scroll Lock satisfies both this and IsBreakPress.
bool IsModifierKey(KeyPosition position) {
  return position >= P::kLeftShift && position <= P::kScrollLock;
}

bool IsAltKey(KeyPosition position) {
  return position == P::kLeftAlt || position == P::kRightAlt;
}

// TranslateKey gives a key for the same press, so a caller that wants the switch to win has to ask
// here first.
bool IsFullScreenSwitch(KeyPosition position, KeyModifiers modifiers) {
  return modifiers.alt && (position == P::kEnter || position == P::kPadEnter);
}

}  // namespace morvane
