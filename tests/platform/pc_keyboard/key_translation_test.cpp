// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keyboard/key_translation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "platform/pc_keyboard/pc_keys.h"
#include "support/key_text.h"

namespace morvane {
namespace {

using testing::kNoKey;
using testing::Show;
using P = KeyPosition;
// Checks how a key press becomes the character and scan code a PC keyboard would queue.
// TranslateKey makes the key from a position, a typed character and the modifiers, and
// ReadThroughStandard turns it into what the standard functions see; either may give none. The
// table holds both results for each press, and the second test compares positions with the names
// KeyForName knows. The last one covers the questions asked apart from the translation: break, Alt
// with pad digits, the full-screen switch and modifier keys.
constexpr KeyModifiers kNone{};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kAlt{.alt = true};
// The locks are states that Shift reverses: kCaps | kShift on A gives a small a (0x61), and kNum |
// kShift on pad 7 gives character 0 in place of the digit.
constexpr KeyModifiers kNum{.num_lock = true};
constexpr KeyModifiers kCaps{.caps_lock = true};

// Joins two sets so that the table can write kCtrl | kShift; a flag is on when either side has it.
// The fields are joined by name, so one added to KeyModifiers would be lost here until it is added
// to the list.
constexpr KeyModifiers operator|(KeyModifiers a, KeyModifiers b) {
  // Designated initialisers have to keep the order in which KeyModifiers declares its fields.
  return {.shift = a.shift || b.shift,
          .ctrl = a.ctrl || b.ctrl,
          .alt = a.alt || b.alt,
          .caps_lock = a.caps_lock || b.caps_lock,
          .num_lock = a.num_lock || b.num_lock};
}

// A press, and the key it queues through the enhanced and the standard functions.
struct PressCase {
  const char* what;
  // kNone where the place is not known. The character then decides alone, and with no character
  // either, as for F13, there is no key.
  KeyPosition position;
  // The character before the modifiers, so Shift+1 has U'1' and the expected 0x21 comes out of the
  // translation. It is 0 for keys such as Enter, F1 and those of the pad. With no known place, a
  // character outside the US layout gives its code in the PC's set with scan code 0, as 0x82 for e
  // acute, or 0x3F, a question mark, if the set lacks it.
  char32_t typed;
  // Not every flag matters to every key: Caps Lock leaves the digit 1 at 0x31, and Ctrl with pad 1
  // gives {0x00, 0x75} even when Num Lock is on.
  KeyModifiers modifiers;
  // Empty when the press queues nothing. E0 sets doubled keys apart: Up of the separate block has
  // it as its character, {0xE0, 0x48}, and the pad's Enter as its scan code, {0x0D, 0xE0}.
  std::optional<Key> enhanced;
  // Empty whenever `enhanced` is, and also for keys that the standard functions pass over, such as
  // F11. The E0 mark is gone here: Up reads as {0x00, 0x48}, and the pad's Enter as {0x0D, 0x1C},
  // just like the main one.
  std::optional<Key> standard;
};

TEST(KeyTranslationTest, PressesReadAsPcKeys) {
  // Ctrl turns a letter into its number in the alphabet, C into 0x03, and Alt into character 0
  // with the scan code kept. Ctrl+Alt+Q shows which of them wins: {0x00, 0x10} and not 0x11. Alt
  // with a main digit has a scan code of its own, 0x81 for the 0 whose plain code is 0x0B.
  const PressCase cases[] = {
      // Letters, with Shift, Caps Lock, Ctrl and Alt; Alt goes before Ctrl, Ctrl before Shift.
      {"a", P::kA, U'a', kNone, Key{0x61, 0x1E}, Key{0x61, 0x1E}},
      {"shift+a", P::kA, U'a', kShift, Key{0x41, 0x1E}, Key{0x41, 0x1E}},
      {"caps a", P::kA, U'a', kCaps, Key{0x41, 0x1E}, Key{0x41, 0x1E}},
      {"caps shift+a", P::kA, U'a', kCaps | kShift, Key{0x61, 0x1E}, Key{0x61, 0x1E}},
      {"ctrl+c", P::kC, U'c', kCtrl, Key{0x03, 0x2E}, Key{0x03, 0x2E}},
      {"ctrl+shift+c", P::kC, U'c', kCtrl | kShift, Key{0x03, 0x2E}, Key{0x03, 0x2E}},
      {"alt+x", P::kX, U'x', kAlt, Key{0x00, 0x2D}, Key{0x00, 0x2D}},
      {"ctrl+alt+q", P::kQ, U'q', kCtrl | kAlt, Key{0x00, 0x10}, Key{0x00, 0x10}},
      {"z", P::kZ, U'z', kNone, Key{0x7A, 0x2C}, Key{0x7A, 0x2C}},
      // The layout's character decides where it is a US one; otherwise the key's place.
      {"a on the Q key", P::kQ, U'a', kNone, Key{0x61, 0x1E}, Key{0x61, 0x1E}},
      {"e acute on the 2 key", P::k2, U'\u00e9', kNone, Key{0x32, 0x03}, Key{0x32, 0x03}},
      {"< on the extra ISO key", P::kIsoBackslash, U'<', kNone, kNoKey, kNoKey},
      // Digits.
      {"1", P::k1, U'1', kNone, Key{0x31, 0x02}, Key{0x31, 0x02}},
      {"0", P::k0, U'0', kNone, Key{0x30, 0x0B}, Key{0x30, 0x0B}},
      {"shift+1", P::k1, U'1', kShift, Key{0x21, 0x02}, Key{0x21, 0x02}},
      {"caps 1", P::k1, U'1', kCaps, Key{0x31, 0x02}, Key{0x31, 0x02}},
      {"ctrl+2", P::k2, U'2', kCtrl, Key{0x00, 0x03}, Key{0x00, 0x03}},
      {"ctrl+1", P::k1, U'1', kCtrl, kNoKey, kNoKey},
      {"alt+0", P::k0, U'0', kAlt, Key{0x00, 0x81}, Key{0x00, 0x81}},
      // Enter, Esc, Backspace, Tab, Space.
      {"enter", P::kEnter, 0, kNone, Key{0x0D, 0x1C}, Key{0x0D, 0x1C}},
      {"ctrl+enter", P::kEnter, 0, kCtrl, Key{0x0A, 0x1C}, Key{0x0A, 0x1C}},
      {"esc", P::kEscape, 0, kNone, Key{0x1B, 0x01}, Key{0x1B, 0x01}},
      {"alt+esc", P::kEscape, 0, kAlt, Key{0x00, 0x01}, kNoKey},
      {"backspace", P::kBackspace, 0, kNone, Key{0x08, 0x0E}, Key{0x08, 0x0E}},
      {"ctrl+backspace", P::kBackspace, 0, kCtrl, Key{0x7F, 0x0E}, Key{0x7F, 0x0E}},
      {"tab", P::kTab, 0, kNone, Key{0x09, 0x0F}, Key{0x09, 0x0F}},
      {"shift+tab", P::kTab, 0, kShift, Key{0x00, 0x0F}, Key{0x00, 0x0F}},
      {"ctrl+tab", P::kTab, 0, kCtrl, Key{0x00, 0x94}, kNoKey},
      {"space", P::kSpace, 0, kNone, Key{0x20, 0x39}, Key{0x20, 0x39}},
      // Function keys; F11 and F12 only through the enhanced functions.
      {"f1", P::kF1, 0, kNone, Key{0x00, 0x3B}, Key{0x00, 0x3B}},
      {"shift+f1", P::kF1, 0, kShift, Key{0x00, 0x54}, Key{0x00, 0x54}},
      {"ctrl+f5", P::kF5, 0, kCtrl, Key{0x00, 0x62}, Key{0x00, 0x62}},
      {"alt+f10", P::kF10, 0, kAlt, Key{0x00, 0x71}, Key{0x00, 0x71}},
      {"f11", P::kF11, 0, kNone, Key{0x00, 0x85}, kNoKey},
      {"ctrl+f12", P::kF12, 0, kCtrl, Key{0x00, 0x8A}, kNoKey},
      {"f13", P::kNone, 0, kNone, kNoKey, kNoKey},
      // A key of no known place that types a character: by the character alone.
      {"a, place unknown", P::kNone, U'a', kNone, Key{0x61, 0x1E}, Key{0x61, 0x1E}},
      {"ctrl+a, place unknown", P::kNone, U'a', kCtrl, Key{0x01, 0x1E}, Key{0x01, 0x1E}},
      {"e acute, place unknown", P::kNone, U'\u00e9', kNone, Key{0x82, 0x00}, Key{0x82, 0x00}},
      {"a box line, place unknown", P::kNone, U'\u2554', kNone, Key{0xC9, 0x00}, Key{0xC9, 0x00}},
      {"the euro sign, not in the PC's set", P::kNone, U'\u20ac', kAlt, Key{0x3F, 0x00},
       Key{0x3F, 0x00}},
      // The separate cursor block: character E0, plain through the standard functions.
      {"up", P::kUp, 0, kNone, Key{0xE0, 0x48}, Key{0x00, 0x48}},
      {"shift+del", P::kDelete, 0, kShift, Key{0xE0, 0x53}, Key{0x00, 0x53}},
      {"ctrl+left", P::kLeft, 0, kCtrl, Key{0xE0, 0x73}, Key{0x00, 0x73}},
      {"ctrl+up", P::kUp, 0, kCtrl, Key{0xE0, 0x8D}, kNoKey},
      {"alt+home", P::kHome, 0, kAlt, Key{0x00, 0x97}, kNoKey},
      {"pgdn", P::kPageDown, 0, kNone, Key{0xE0, 0x51}, Key{0x00, 0x51}},
      {"ins", P::kInsert, 0, kNone, Key{0xE0, 0x52}, Key{0x00, 0x52}},
      // Punctuation.
      {"-", P::kMinus, U'-', kNone, Key{0x2D, 0x0C}, Key{0x2D, 0x0C}},
      {"shift+-", P::kMinus, U'-', kShift, Key{0x5F, 0x0C}, Key{0x5F, 0x0C}},
      {"ctrl+-", P::kMinus, U'-', kCtrl, Key{0x1F, 0x0C}, Key{0x1F, 0x0C}},
      {"alt+-", P::kMinus, U'-', kAlt, Key{0x00, 0x82}, Key{0x00, 0x82}},
      {"ctrl+=", P::kEquals, U'=', kCtrl, kNoKey, kNoKey},
      {"alt+[", P::kLeftBracket, U'[', kAlt, Key{0x00, 0x1A}, kNoKey},
      {"ctrl+]", P::kRightBracket, U']', kCtrl, Key{0x1D, 0x1B}, Key{0x1D, 0x1B}},
      {"ctrl+;", P::kSemicolon, U';', kCtrl, kNoKey, kNoKey},
      {"shift+'", P::kQuote, U'\'', kShift, Key{0x22, 0x28}, Key{0x22, 0x28}},
      {"shift+`", P::kBackquote, U'`', kShift, Key{0x7E, 0x29}, Key{0x7E, 0x29}},
      {"ctrl+\\", P::kBackslash, U'\\', kCtrl, Key{0x1C, 0x2B}, Key{0x1C, 0x2B}},
      {",", P::kComma, U',', kNone, Key{0x2C, 0x33}, Key{0x2C, 0x33}},
      {"shift+.", P::kPeriod, U'.', kShift, Key{0x3E, 0x34}, Key{0x3E, 0x34}},
      {"shift+/", P::kSlash, U'/', kShift, Key{0x3F, 0x35}, Key{0x3F, 0x35}},
      // The numeric pad with and without Num Lock; Shift turns it the other way.
      {"pad 7, num", P::kPad7, 0, kNum, Key{0x37, 0x47}, Key{0x37, 0x47}},
      {"pad 7", P::kPad7, 0, kNone, Key{0x00, 0x47}, Key{0x00, 0x47}},
      {"shift+pad 7, num", P::kPad7, 0, kNum | kShift, Key{0x00, 0x47}, Key{0x00, 0x47}},
      {"shift+pad 7", P::kPad7, 0, kShift, Key{0x37, 0x47}, Key{0x37, 0x47}},
      {"pad 0", P::kPad0, 0, kNone, Key{0x00, 0x52}, Key{0x00, 0x52}},
      {"pad 3, num", P::kPad3, 0, kNum, Key{0x33, 0x51}, Key{0x33, 0x51}},
      {"pad 5", P::kPad5, 0, kNone, Key{0x00, 0x4C}, kNoKey},
      {"pad 5, num", P::kPad5, 0, kNum, Key{0x35, 0x4C}, Key{0x35, 0x4C}},
      {"pad .", P::kPadPoint, 0, kNone, Key{0x00, 0x53}, Key{0x00, 0x53}},
      {"pad ., num", P::kPadPoint, 0, kNum, Key{0x2E, 0x53}, Key{0x2E, 0x53}},
      {"ctrl+pad 9", P::kPad9, 0, kCtrl, Key{0x00, 0x84}, Key{0x00, 0x84}},
      {"ctrl+pad 1, num", P::kPad1, 0, kCtrl | kNum, Key{0x00, 0x75}, Key{0x00, 0x75}},
      {"ctrl+pad 8", P::kPad8, 0, kCtrl, Key{0x00, 0x8D}, kNoKey},
      {"ctrl+pad 5", P::kPad5, 0, kCtrl, Key{0x00, 0x8F}, kNoKey},
      {"alt+pad 7", P::kPad7, 0, kAlt, kNoKey, kNoKey},
      {"alt+pad .", P::kPadPoint, 0, kAlt | kNum, kNoKey, kNoKey},
      {"pad /", P::kPadSlash, 0, kNone, Key{0x2F, 0xE0}, Key{0x2F, 0x35}},
      {"ctrl+pad /", P::kPadSlash, 0, kCtrl, Key{0x00, 0x95}, kNoKey},
      {"alt+pad /", P::kPadSlash, 0, kAlt, Key{0x00, 0xA4}, kNoKey},
      {"pad *", P::kPadStar, 0, kNum, Key{0x2A, 0x37}, Key{0x2A, 0x37}},
      {"alt+pad *", P::kPadStar, 0, kAlt, Key{0x00, 0x37}, kNoKey},
      {"shift+pad -", P::kPadMinus, 0, kShift, Key{0x2D, 0x4A}, Key{0x2D, 0x4A}},
      {"ctrl+pad -", P::kPadMinus, 0, kCtrl, Key{0x00, 0x8E}, kNoKey},
      {"pad +", P::kPadPlus, 0, kNone, Key{0x2B, 0x4E}, Key{0x2B, 0x4E}},
      {"alt+pad +", P::kPadPlus, 0, kAlt, Key{0x00, 0x4E}, kNoKey},
      {"pad enter", P::kPadEnter, 0, kNone, Key{0x0D, 0xE0}, Key{0x0D, 0x1C}},
      {"ctrl+pad enter", P::kPadEnter, 0, kCtrl, Key{0x0A, 0xE0}, Key{0x0A, 0x1C}},
      {"alt+pad enter", P::kPadEnter, 0, kAlt, Key{0x00, 0xA6}, kNoKey},
      // Keys the keyboard never queues.
      {"shift", P::kLeftShift, 0, kShift, kNoKey, kNoKey},
      {"ctrl", P::kRightCtrl, 0, kCtrl, kNoKey, kNoKey},
      {"alt", P::kLeftAlt, 0, kAlt, kNoKey, kNoKey},
      {"caps lock", P::kCapsLock, 0, kCaps, kNoKey, kNoKey},
      {"num lock", P::kNumLock, 0, kNum, kNoKey, kNoKey},
      {"scroll lock", P::kScrollLock, 0, kNone, kNoKey, kNoKey},
      {"print screen", P::kPrintScreen, 0, kNone, kNoKey, kNoKey},
      {"pause", P::kPause, 0, kNone, kNoKey, kNoKey},
      {"ctrl+break", P::kPause, 0, kCtrl, kNoKey, kNoKey},
      {"windows key", P::kLeftSystem, 0, kNone, kNoKey, kNoKey},
      {"menu key", P::kMenu, 0, kNone, kNoKey, kNoKey},
  };
  for (const PressCase& c : cases) {
    const std::optional<Key> key = TranslateKey(c.position, c.typed, c.modifiers);
    // Show takes an empty optional too, so "no key" is compared in the same way as a key.
    EXPECT_EQ(Show(key), Show(c.enhanced)) << c.what;
    // Nothing may be dereferenced for a press that queued no key, such as Ctrl+1; the standard
    // functions then have nothing to read either.
    const std::optional<Key> standard = key ? ReadThroughStandard(*key) : std::nullopt;
    EXPECT_EQ(Show(standard), Show(c.standard)) << c.what;
  }
}

// Every letter and digit key by its place gives what the key script's name gives.
TEST(KeyTranslationTest, TypingKeysAgreeWithTheirNames) {
  for (int i = 0; i < 26; ++i) {
    // Relies on KeyPosition listing the letters from kA on without a gap: i = 2 has to land on kC.
    // A value put in between would shift the letters after it.
    const auto position = static_cast<KeyPosition>(static_cast<int>(P::kA) + i);
    const std::string name(1, static_cast<char>('a' + i));
    // With 0 as the typed character, the position alone has to yield the letter.
    EXPECT_EQ(Show(TranslateKey(position, 0, kNone)), Show(KeyForName(name))) << name;
    EXPECT_EQ(Show(TranslateKey(position, 0, kShift)), Show(KeyForName("shift+" + name))) << name;
    EXPECT_EQ(Show(TranslateKey(position, 0, kCtrl)), Show(KeyForName("ctrl+" + name))) << name;
    EXPECT_EQ(Show(TranslateKey(position, 0, kAlt)), Show(KeyForName("alt+" + name))) << name;
  }
  for (int i = 0; i < 10; ++i) {
    // The digits follow the order of the keyboard's row, so 0 comes last: i = 9 has to be k0,
    // matching the end of the string below.
    const auto position = static_cast<KeyPosition>(static_cast<int>(P::k1) + i);
    const std::string name(1, "1234567890"[i]);
    EXPECT_EQ(Show(TranslateKey(position, 0, kShift)), Show(KeyForName("shift+" + name))) << name;
    EXPECT_EQ(Show(TranslateKey(position, 0, kAlt)), Show(KeyForName("alt+" + name))) << name;
  }
}

TEST(KeyTranslationTest, BreakAltDigitsAndTheFullScreenSwitch) {
  // The table expects no key from TranslateKey for Ctrl+Pause, so a break is noticed only by
  // asking for it separately. Shift held as well changes nothing.
  EXPECT_TRUE(IsBreakPress(P::kPause, kCtrl));
  EXPECT_TRUE(IsBreakPress(P::kPause, kCtrl | kShift));
  EXPECT_TRUE(IsBreakPress(P::kScrollLock, kCtrl));
  EXPECT_FALSE(IsBreakPress(P::kPause, kNone));
  EXPECT_FALSE(IsBreakPress(P::kC, kCtrl)) << "Ctrl+C is an ordinary key";

  // 0 is a real digit here, so a caller has to test whether the optional is filled and not whether
  // its value is nonzero. TranslateKey gives no key for pad 7 with Alt, which leaves such presses
  // to the number being typed.
  EXPECT_EQ(AltPadDigit(P::kPad0, kAlt), 0);
  EXPECT_EQ(AltPadDigit(P::kPad2, kAlt | kNum), 2);
  EXPECT_EQ(AltPadDigit(P::kPad9, kAlt), 9);
  EXPECT_EQ(AltPadDigit(P::kPad2, kNum), std::nullopt);
  EXPECT_EQ(AltPadDigit(P::k2, kAlt), std::nullopt) << "digits of the main block";
  EXPECT_EQ(AltPadDigit(P::kPadPoint, kAlt), std::nullopt);

  // TranslateKey does have a key for Alt with the pad's Enter, {0x00, 0xA6}, so this question has
  // to come first if the program is not to receive it.
  EXPECT_TRUE(IsFullScreenSwitch(P::kEnter, kAlt));
  EXPECT_TRUE(IsFullScreenSwitch(P::kPadEnter, kAlt));
  EXPECT_FALSE(IsFullScreenSwitch(P::kEnter, kCtrl));
  EXPECT_FALSE(IsFullScreenSwitch(P::kA, kAlt));

  // The lock keys count as modifiers too. Scroll Lock is one even though Ctrl with it is a break,
  // so a caller that passes over modifiers has to look for the break before that.
  for (const KeyPosition modifier : {P::kLeftShift, P::kRightCtrl, P::kLeftAlt, P::kRightAlt,
                                     P::kCapsLock, P::kNumLock, P::kScrollLock}) {
    EXPECT_TRUE(IsModifierKey(modifier)) << static_cast<int>(modifier);
  }
  EXPECT_FALSE(IsModifierKey(P::kPad1));
  EXPECT_FALSE(IsModifierKey(P::kSpace));
}

}  // namespace
}  // namespace morvane
