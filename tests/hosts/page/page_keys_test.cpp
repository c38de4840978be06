// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/page/page_keys.h"

#include <gtest/gtest.h>

#include "platform/pc_keyboard/key_press_reader.h"

namespace morvane {
namespace {

using P = KeyPosition;
using Kind = KeyPressReader::Action::Kind;

// Takes both ends of each run of codes (KeyA and KeyZ, F1 and F12) as well as single names. A code
// has to match as a whole: Digit10 must not pass for Digit1 with something after it, nor F01 for
// F1.
TEST(PageKeysTest, CodesNameTheirPlaces) {
  const std::pair<const char*, KeyPosition> cases[] = {
      {"KeyA", P::kA},
      {"KeyZ", P::kZ},
      {"Digit1", P::k1},
      {"Digit0", P::k0},
      {"F1", P::kF1},
      {"F12", P::kF12},
      {"Numpad0", P::kPad0},
      {"Numpad9", P::kPad9},
      {"NumpadEnter", P::kPadEnter},
      {"Equal", P::kEquals},
      {"IntlBackslash", P::kIsoBackslash},
      {"ArrowLeft", P::kLeft},
      {"AltRight", P::kRightAlt},
      {"OSLeft", P::kLeftSystem},
      {"Pause", P::kPause},
      {"ContextMenu", P::kMenu},
      // Keys a PC keyboard does not have, and names that only look like keys.
      {"F13", P::kNone},
      {"F0", P::kNone},
      {"F01", P::kNone},
      {"Digit10", P::kNone},
      {"Keya", P::kNone},
      {"KeyAB", P::kNone},
      {"IntlYen", P::kNone},
      {"", P::kNone},
  };
  for (const auto& [code, position] : cases) {
    EXPECT_EQ(PositionOfCode(code), position) << code;
  }
}

// A page's key event all the way through the PC keyboard's rules.
KeyPressReader::Action PressOnPage(const char* code, const char* key, unsigned bits) {
  // The order matters: the modifiers are worked out from the position and the key's text as well
  // as the page's bits, and the typed character then depends on those modifiers.
  const KeyPosition position = PositionOfCode(code);
  const KeyModifiers modifiers = ModifiersOfPage(bits, position, key);
  // A new reader for each press keeps one case from affecting the next.
  KeyPressReader reader;
  return reader.Press(position, TypedCharacterOf(key, modifiers), modifiers, false);
}

// The expected pairs hold the character first and the scan code second: a is 0x61 with 0x1E,
// ctrl+c is 0x03 with 0x2E, and F12, which types nothing, is 0x00 with 0x86. On the French
// keyboard the unshifted character decides, so the result is A's scan code although the press came
// from Q's place. An empty action means that the press gives the program nothing, as with Shift
// alone.
TEST(PageKeysTest, EventsReadAsThePcKeyboardsKeys) {
  struct Case {
    const char* what;
    const char* code;
    const char* key;
    unsigned bits;
    KeyPressReader::Action action;
  };
  const Case cases[] = {
      {"a", "KeyA", "a", 0, {Kind::kKey, {0x61, 0x1E}}},
      {"shift+a", "KeyA", "A", kPageShift, {Kind::kKey, {0x41, 0x1E}}},
      {"a with Caps Lock", "KeyA", "A", kPageCapsLock, {Kind::kKey, {0x41, 0x1E}}},
      {"ctrl+c", "KeyC", "c", kPageCtrl, {Kind::kKey, {0x03, 0x2E}}},
      {"a French keyboard's A, where the US Q is", "KeyQ", "a", 0, {Kind::kKey, {0x61, 0x1E}}},
      // A character typed with Shift says nothing of the key's own: its place decides.
      {"a German keyboard's shift+7 (a slash)",
       "Digit7",
       "/",
       kPageShift,
       {Kind::kKey, {0x26, 0x08}}},
      {"a key typing a character no US key has", "Semicolon", "ö", 0, {Kind::kKey, {0x3B, 0x27}}},
      {"enter", "Enter", "Enter", 0, {Kind::kKey, {0x0D, 0x1C}}},
      {"f12", "F12", "F12", 0, {Kind::kKey, {0x00, 0x86}}},
      // The pad types digits when it types them, whatever the page says of Num Lock.
      {"pad 1 typing a digit", "Numpad1", "1", 0, {Kind::kKey, {0x31, 0x4F}}},
      {"pad 1 as End", "Numpad1", "End", 0, {Kind::kKey, {0x00, 0x4F}}},
      {"pad 1 with Num Lock and Shift",
       "Numpad1",
       "End",
       kPageNumLock | kPageShift,
       {Kind::kKey, {0x00, 0x4F}}},
      {"ctrl+pause, which a page calls Cancel", "Pause", "Cancel", kPageCtrl, {Kind::kBreak, {}}},
      {"ctrl+scroll lock", "ScrollLock", "ScrollLock", kPageCtrl, {Kind::kBreak, {}}},
      {"alt+enter", "Enter", "Enter", kPageAlt, {Kind::kFullScreen, {}}},
      {"shift alone", "ShiftLeft", "Shift", kPageShift, {}},
      {"altgr alone", "AltRight", "AltGraph", kPageAlt, {}},
      {"a key no PC has", "Lang1", "HangulMode", 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PressOnPage(c.code, c.key, c.bits), c.action) << c.what;
  }
}

// Zero means that no character was typed. The page puts names such as End in the same string as
// typed text, so a string of more than one character must not count as typing.
TEST(PageKeysTest, TheTypedCharacterIsOneCodePointOrNone) {
  const KeyModifiers none{};
  // The three characters take two, three and four bytes in UTF-8, so the result must be the
  // decoded code point and not a byte.
  EXPECT_EQ(TypedCharacterOf("ö", none), U'ö');
  EXPECT_EQ(TypedCharacterOf("€", none), U'€');
  EXPECT_EQ(TypedCharacterOf("😀", none), U'😀');
  EXPECT_EQ(TypedCharacterOf("ab", none), 0U);
  EXPECT_EQ(TypedCharacterOf("\xC3", none), 0U) << "a cut-off UTF-8 sequence";
  // 0xFF cannot occur anywhere in UTF-8, unlike 0xC3 above, which starts a sequence but lacks its
  // second byte.
  EXPECT_EQ(TypedCharacterOf("\xFF", none), 0U);
  EXPECT_EQ(TypedCharacterOf("", none), 0U);
}

}  // namespace
}  // namespace morvane
