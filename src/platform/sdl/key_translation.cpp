// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/key_translation.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/pc_keys.h"

namespace morvane {

namespace {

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
std::string_view NameOfCharacter(SDL_Keycode keycode) {
  // Static, because the returned view points into this text and must stay valid after the call.
  // For 'c' the offset is 2 and the view is the one letter "c".
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
  static constexpr std::string_view kDigits = "0123456789";
  if (keycode >= 'a' && keycode <= 'z') return kLetters.substr(keycode - 'a', 1);
  if (keycode >= '0' && keycode <= '9') return kDigits.substr(keycode - '0', 1);
  // A keycode outside this table, such as that of an accented letter, falls through to the empty
  // name, which tells TranslateKey to go by the key's place instead.
  for (const auto& [character, name] : kPunctuation) {
    if (keycode == character) return name;
  }
  return {};
}

// The name of the US key in this place of the typing area, or the empty name for a key
// outside it.
std::string_view NameOfTypingKey(SDL_Scancode scancode) {
  // SDL numbers the letter keys in alphabetical order, so the distance from A gives the letter:
  // the scan code two after A becomes 'c'.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return NameOfCharacter(static_cast<SDL_Keycode>('a' + (scancode - SDL_SCANCODE_A)));
  }
  // SDL places 0 after 9 in its scan codes, not before 1, so this range starts at 1 and 0 has its
  // own case below.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return NameOfCharacter(static_cast<SDL_Keycode>('1' + (scancode - SDL_SCANCODE_1)));
  }
  switch (scancode) {
    case SDL_SCANCODE_0:
      return "0";
    case SDL_SCANCODE_MINUS:
      return "minus";
    case SDL_SCANCODE_EQUALS:
      return "equals";
    case SDL_SCANCODE_LEFTBRACKET:
      return "lbracket";
    case SDL_SCANCODE_RIGHTBRACKET:
      return "rbracket";
    case SDL_SCANCODE_SEMICOLON:
      return "semicolon";
    case SDL_SCANCODE_APOSTROPHE:
      return "quote";
    case SDL_SCANCODE_GRAVE:
      return "backquote";
    case SDL_SCANCODE_BACKSLASH:
      return "backslash";
    case SDL_SCANCODE_COMMA:
      return "comma";
    case SDL_SCANCODE_PERIOD:
      return "period";
    case SDL_SCANCODE_SLASH:
      return "slash";
    default:
      return {};
  }
}

// Keys outside the typing area, by their place alone.
std::string_view NameOfOtherKey(SDL_Scancode scancode) {
  static constexpr std::array<std::string_view, 12> kFunctionKeys = {
      "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
  // F1 to F12 are consecutive scan codes, so F5 reads index 4, "f5". Function keys above F12 are
  // numbered elsewhere and end in the empty name.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return kFunctionKeys[scancode - SDL_SCANCODE_F1];
  }
  switch (scancode) {
    case SDL_SCANCODE_SPACE:
      return "space";
    case SDL_SCANCODE_RETURN:
      return "enter";
    case SDL_SCANCODE_ESCAPE:
      return "esc";
    case SDL_SCANCODE_TAB:
      return "tab";
    case SDL_SCANCODE_BACKSPACE:
      return "backspace";
    case SDL_SCANCODE_INSERT:
      return "ins";
    case SDL_SCANCODE_DELETE:
      return "del";
    case SDL_SCANCODE_HOME:
      return "home";
    case SDL_SCANCODE_END:
      return "end";
    case SDL_SCANCODE_PAGEUP:
      return "pgup";
    case SDL_SCANCODE_PAGEDOWN:
      return "pgdn";
    case SDL_SCANCODE_UP:
      return "up";
    case SDL_SCANCODE_DOWN:
      return "down";
    case SDL_SCANCODE_LEFT:
      return "left";
    case SDL_SCANCODE_RIGHT:
      return "right";
    default:
      return {};
  }
}

// Finds the numeric pad key by its place alone, whatever Num Lock says. The digits 1 to 9 are
// mapped by distance, KP_7 being k1 plus 6, so PadKey must keep k1 to k9 consecutive and in this
// order. As on the main digit row, SDL puts 0 after 9, hence its separate case.
std::optional<PadKey> PadKeyOf(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    return static_cast<PadKey>(static_cast<int>(PadKey::k1) + (scancode - SDL_SCANCODE_KP_1));
  }
  switch (scancode) {
    case SDL_SCANCODE_KP_0:
      return PadKey::k0;
    case SDL_SCANCODE_KP_PERIOD:
      return PadKey::kPoint;
    case SDL_SCANCODE_KP_DIVIDE:
      return PadKey::kSlash;
    case SDL_SCANCODE_KP_MULTIPLY:
      return PadKey::kStar;
    case SDL_SCANCODE_KP_MINUS:
      return PadKey::kMinus;
    case SDL_SCANCODE_KP_PLUS:
      return PadKey::kPlus;
    case SDL_SCANCODE_KP_ENTER:
      return PadKey::kEnter;
    default:
      return std::nullopt;
  }
}

// The length test keeps out names such as "up" or "f1" that merely begin with a letter; digits
// fail the range test.
bool IsLetter(std::string_view name) {
  return name.size() == 1 && name[0] >= 'a' && name[0] <= 'z';
}

// The one modifier that counts; Caps Lock turns Shift the other way for letters.
KeyModifier ModifierOf(std::uint16_t modifiers, bool letter) {
  // The tests stop at the first match, so their order is the precedence: Ctrl+Alt+Shift reads as
  // Alt alone.
  if (modifiers & KMOD_ALT) return KeyModifier::kAlt;
  if (modifiers & KMOD_CTRL) return KeyModifier::kCtrl;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool caps = letter && (modifiers & KMOD_CAPS) != 0;
  // Unequal means exactly one of the two is active. Caps Lock alone gives Shift, Caps Lock with
  // Shift gives none, and for a key that is not a letter caps is false, so Shift alone decides.
  return shift != caps ? KeyModifier::kShift : KeyModifier::kNone;
}

}  // namespace

std::optional<Key> TranslateKey(SDL_Scancode scancode, SDL_Keycode keycode,
                                std::uint16_t modifiers) {
  // Pad keys leave here before any naming, so a pad digit is never taken for the digit of the main
  // row. Num Lock goes along separately, since it bears on this group only.
  if (const std::optional<PadKey> pad = PadKeyOf(scancode)) {
    return PadKeyFor(*pad, ModifierOf(modifiers, false), (modifiers & KMOD_NUM) != 0);
  }
  std::string_view name = NameOfTypingKey(scancode);
  // The two extra keys of non-US keyboards have no US name, yet they count as typing keys so that
  // the character they type can still name them.
  const bool in_typing_area = !name.empty() || scancode == SDL_SCANCODE_NONUSBACKSLASH ||
                              scancode == SDL_SCANCODE_NONUSHASH;
  if (in_typing_area) {
    // The typed character wins over the place: on a German layout the key in the US Y position
    // types 'z' and is named "z". Where the character is not a US one, the name of the place
    // stands, so 'ö' in the semicolon position stays "semicolon".
    if (const std::string_view typed = NameOfCharacter(keycode); !typed.empty()) name = typed;
  } else {
    name = NameOfOtherKey(scancode);
  }
  // Reached by keys without a name in either table, and by an extra non-US key whose character is
  // not a US one.
  if (name.empty()) return std::nullopt;
  // The letter test uses the final name, not the place, so Caps Lock affects a key exactly when
  // the user's layout makes it a letter.
  return KeyFor(name, ModifierOf(modifiers, IsLetter(name)));
}

// Pause counts by place or by keycode, so a layout that moves it still works, while Scroll Lock
// counts by place only. Shift or Alt held along with Ctrl makes no difference.
bool IsBreakPress(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers) {
  if ((modifiers & KMOD_CTRL) == 0) return false;
  return scancode == SDL_SCANCODE_PAUSE || keycode == SDLK_PAUSE ||
         scancode == SDL_SCANCODE_SCROLLLOCK;
}

std::optional<int> AltPadDigit(SDL_Scancode scancode, std::uint16_t modifiers) {
  if ((modifiers & KMOD_ALT) == 0) return std::nullopt;
  const std::optional<PadKey> pad = PadKeyOf(scancode);
  // Relies on PadKey listing k0 to k9 ahead of the point, the operators and Enter, so that one
  // comparison drops all of those. KP_5 then yields 5, with Num Lock on or off.
  if (!pad || *pad > PadKey::k9) return std::nullopt;
  return static_cast<int>(*pad) - static_cast<int>(PadKey::k0);
}

// Ctrl+Scroll Lock satisfies both this test and IsBreakPress, so a caller that uses both has to
// ask for the break first.
bool IsModifierKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_MODE:
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

// TranslateKey does not exclude these presses itself and would look them up as Enter with Alt, so
// the switch has to be tested before translating. Ctrl or Shift held as well still matches.
bool IsFullScreenSwitch(SDL_Scancode scancode, std::uint16_t modifiers) {
  return (modifiers & KMOD_ALT) != 0 &&
         (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER);
}

}  // namespace morvane
