// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/key_translation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/pc_keys.h"
#include "support/key_text.h"

namespace morvane {
namespace {

using testing::kNoKey;
using testing::Show;
// Checks how SDL key presses become the keys a PC keyboard queues, each a character and a scan
// code. A table of presses goes through TranslateKey, and whatever key comes out goes on through
// ReadThroughStandard, so one row covers both ways of reading the keyboard. A second test compares
// the letter and digit keys with what KeyForName gives for their names, and a third asks the
// yes-or-no and digit questions about Break, Alt with the pad, full screen and modifiers. The
// tests share constants but no state, so they can run in any order.
constexpr std::uint16_t kNone = KMOD_NONE;
// The Shift, Ctrl and Alt short names hold the left-hand bit only. Rows that need the right-hand
// key spell out KMOD_RSHIFT, KMOD_RCTRL or KMOD_RALT, which is how both sides get covered.
constexpr std::uint16_t kShift = KMOD_LSHIFT;
constexpr std::uint16_t kCtrl = KMOD_LCTRL;
constexpr std::uint16_t kAlt = KMOD_LALT;
// Num Lock and Caps Lock are states that are on during the press, not keys held down, and they
// combine with the held keys by a bitwise or.
constexpr std::uint16_t kNum = KMOD_NUM;
constexpr std::uint16_t kCaps = KMOD_CAPS;

// A press, and the key it queues through the enhanced and the standard functions.
struct PressCase {
  // Only labels a failure; it plays no part in the translation.
  const char* what;
  // The key's place on the board, whatever the layout prints there.
  SDL_Scancode scancode;
  // The layout's character for the key, without modifiers: Shift+1 is passed as SDLK_1 with a
  // Shift bit, not as an exclamation mark. It can disagree with the place: SDLK_a on the Q key
  // must give scan code 0x1E, the one of A, while 0xE9 on the 2 key falls back to the place and
  // gives 0x32, 0x03.
  SDL_Keycode keycode;
  std::uint16_t modifiers;
  // What TranslateKey itself must return; kNoKey marks a press that queues nothing.
  std::optional<Key> enhanced;
  // What is left of the enhanced key after ReadThroughStandard. Up turns from E0,48 into 00,48,
  // pad Enter from 0D,E0 into 0D,1C, and F11 is dropped. A press with no enhanced key has none
  // here either.
  std::optional<Key> standard;
};

TEST(KeyTranslationTest, PressesReadAsPcKeys) {
  // Rows are independent, so one can be added anywhere. Ctrl turns a letter into its number in the
  // alphabet and keeps the scan code: c is the third, so Ctrl+C is 03,2E. Caps Lock and Shift
  // cancel out on letters, giving 0x61 again, and Caps Lock leaves digits alone. On the pad,
  // Ctrl+1 gives 00,75 even with Num Lock on.
  const PressCase cases[] = {
      // Letters, with Shift, Caps Lock, Ctrl and Alt; Alt goes before Ctrl, Ctrl before Shift.
      {"a", SDL_SCANCODE_A, SDLK_a, kNone, Key{0x61, 0x1E}, Key{0x61, 0x1E}},
      {"shift+a", SDL_SCANCODE_A, SDLK_a, KMOD_RSHIFT, Key{0x41, 0x1E}, Key{0x41, 0x1E}},
      {"caps a", SDL_SCANCODE_A, SDLK_a, kCaps, Key{0x41, 0x1E}, Key{0x41, 0x1E}},
      {"caps shift+a", SDL_SCANCODE_A, SDLK_a, kCaps | kShift, Key{0x61, 0x1E}, Key{0x61, 0x1E}},
      {"ctrl+c", SDL_SCANCODE_C, SDLK_c, kCtrl, Key{0x03, 0x2E}, Key{0x03, 0x2E}},
      {"ctrl+shift+c", SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL | kShift, Key{0x03, 0x2E},
       Key{0x03, 0x2E}},
      {"alt+x", SDL_SCANCODE_X, SDLK_x, KMOD_RALT, Key{0x00, 0x2D}, Key{0x00, 0x2D}},
      {"ctrl+alt+q", SDL_SCANCODE_Q, SDLK_q, kCtrl | kAlt, Key{0x00, 0x10}, Key{0x00, 0x10}},
      {"z", SDL_SCANCODE_Z, SDLK_z, kNone, Key{0x7A, 0x2C}, Key{0x7A, 0x2C}},
      // The layout's character decides where it is a US one; otherwise the key's place.
      {"a on the Q key", SDL_SCANCODE_Q, SDLK_a, kNone, Key{0x61, 0x1E}, Key{0x61, 0x1E}},
      {"e acute on the 2 key", SDL_SCANCODE_2, 0xE9, kNone, Key{0x32, 0x03}, Key{0x32, 0x03}},
      {"< on the extra ISO key", SDL_SCANCODE_NONUSBACKSLASH, '<', kNone, kNoKey, kNoKey},
      // Digits.
      {"1", SDL_SCANCODE_1, SDLK_1, kNone, Key{0x31, 0x02}, Key{0x31, 0x02}},
      {"0", SDL_SCANCODE_0, SDLK_0, kNone, Key{0x30, 0x0B}, Key{0x30, 0x0B}},
      {"shift+1", SDL_SCANCODE_1, SDLK_1, kShift, Key{0x21, 0x02}, Key{0x21, 0x02}},
      {"caps 1", SDL_SCANCODE_1, SDLK_1, kCaps, Key{0x31, 0x02}, Key{0x31, 0x02}},
      {"ctrl+2", SDL_SCANCODE_2, SDLK_2, kCtrl, Key{0x00, 0x03}, Key{0x00, 0x03}},
      {"ctrl+1", SDL_SCANCODE_1, SDLK_1, kCtrl, kNoKey, kNoKey},
      {"alt+0", SDL_SCANCODE_0, SDLK_0, kAlt, Key{0x00, 0x81}, Key{0x00, 0x81}},
      // Enter, Esc, Backspace, Tab, Space.
      {"enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kNone, Key{0x0D, 0x1C}, Key{0x0D, 0x1C}},
      {"ctrl+enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kCtrl, Key{0x0A, 0x1C}, Key{0x0A, 0x1C}},
      {"esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, kNone, Key{0x1B, 0x01}, Key{0x1B, 0x01}},
      {"alt+esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, kAlt, Key{0x00, 0x01}, kNoKey},
      {"backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, kNone, Key{0x08, 0x0E},
       Key{0x08, 0x0E}},
      {"ctrl+backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, kCtrl, Key{0x7F, 0x0E},
       Key{0x7F, 0x0E}},
      {"tab", SDL_SCANCODE_TAB, SDLK_TAB, kNone, Key{0x09, 0x0F}, Key{0x09, 0x0F}},
      {"shift+tab", SDL_SCANCODE_TAB, SDLK_TAB, kShift, Key{0x00, 0x0F}, Key{0x00, 0x0F}},
      {"ctrl+tab", SDL_SCANCODE_TAB, SDLK_TAB, kCtrl, Key{0x00, 0x94}, kNoKey},
      {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, kNone, Key{0x20, 0x39}, Key{0x20, 0x39}},
      // Function keys; F11 and F12 only through the enhanced functions.
      {"f1", SDL_SCANCODE_F1, SDLK_F1, kNone, Key{0x00, 0x3B}, Key{0x00, 0x3B}},
      {"shift+f1", SDL_SCANCODE_F1, SDLK_F1, kShift, Key{0x00, 0x54}, Key{0x00, 0x54}},
      {"ctrl+f5", SDL_SCANCODE_F5, SDLK_F5, kCtrl, Key{0x00, 0x62}, Key{0x00, 0x62}},
      {"alt+f10", SDL_SCANCODE_F10, SDLK_F10, kAlt, Key{0x00, 0x71}, Key{0x00, 0x71}},
      {"f11", SDL_SCANCODE_F11, SDLK_F11, kNone, Key{0x00, 0x85}, kNoKey},
      {"ctrl+f12", SDL_SCANCODE_F12, SDLK_F12, kCtrl, Key{0x00, 0x8A}, kNoKey},
      {"f13", SDL_SCANCODE_F13, SDLK_F13, kNone, kNoKey, kNoKey},
      // The separate cursor block: character E0, plain through the standard functions.
      {"up", SDL_SCANCODE_UP, SDLK_UP, kNone, Key{0xE0, 0x48}, Key{0x00, 0x48}},
      {"shift+del", SDL_SCANCODE_DELETE, SDLK_DELETE, kShift, Key{0xE0, 0x53}, Key{0x00, 0x53}},
      {"ctrl+left", SDL_SCANCODE_LEFT, SDLK_LEFT, kCtrl, Key{0xE0, 0x73}, Key{0x00, 0x73}},
      {"ctrl+up", SDL_SCANCODE_UP, SDLK_UP, kCtrl, Key{0xE0, 0x8D}, kNoKey},
      {"alt+home", SDL_SCANCODE_HOME, SDLK_HOME, kAlt, Key{0x00, 0x97}, kNoKey},
      {"pgdn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, kNone, Key{0xE0, 0x51}, Key{0x00, 0x51}},
      {"ins", SDL_SCANCODE_INSERT, SDLK_INSERT, kNone, Key{0xE0, 0x52}, Key{0x00, 0x52}},
      // Punctuation.
      {"-", SDL_SCANCODE_MINUS, SDLK_MINUS, kNone, Key{0x2D, 0x0C}, Key{0x2D, 0x0C}},
      {"shift+-", SDL_SCANCODE_MINUS, SDLK_MINUS, kShift, Key{0x5F, 0x0C}, Key{0x5F, 0x0C}},
      {"ctrl+-", SDL_SCANCODE_MINUS, SDLK_MINUS, kCtrl, Key{0x1F, 0x0C}, Key{0x1F, 0x0C}},
      {"alt+-", SDL_SCANCODE_MINUS, SDLK_MINUS, kAlt, Key{0x00, 0x82}, Key{0x00, 0x82}},
      {"ctrl+=", SDL_SCANCODE_EQUALS, SDLK_EQUALS, kCtrl, kNoKey, kNoKey},
      {"alt+[", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, kAlt, Key{0x00, 0x1A}, kNoKey},
      {"ctrl+]", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, kCtrl, Key{0x1D, 0x1B},
       Key{0x1D, 0x1B}},
      {"ctrl+;", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, kCtrl, kNoKey, kNoKey},
      {"shift+'", SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, kShift, Key{0x22, 0x28}, Key{0x22, 0x28}},
      {"shift+`", SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, kShift, Key{0x7E, 0x29}, Key{0x7E, 0x29}},
      {"ctrl+\\", SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, kCtrl, Key{0x1C, 0x2B}, Key{0x1C, 0x2B}},
      {",", SDL_SCANCODE_COMMA, SDLK_COMMA, kNone, Key{0x2C, 0x33}, Key{0x2C, 0x33}},
      {"shift+.", SDL_SCANCODE_PERIOD, SDLK_PERIOD, kShift, Key{0x3E, 0x34}, Key{0x3E, 0x34}},
      {"shift+/", SDL_SCANCODE_SLASH, SDLK_SLASH, kShift, Key{0x3F, 0x35}, Key{0x3F, 0x35}},
      // The numeric pad with and without Num Lock; Shift turns it the other way.
      {"pad 7, num", SDL_SCANCODE_KP_7, SDLK_KP_7, kNum, Key{0x37, 0x47}, Key{0x37, 0x47}},
      {"pad 7", SDL_SCANCODE_KP_7, SDLK_KP_7, kNone, Key{0x00, 0x47}, Key{0x00, 0x47}},
      {"shift+pad 7, num", SDL_SCANCODE_KP_7, SDLK_KP_7, kNum | kShift, Key{0x00, 0x47},
       Key{0x00, 0x47}},
      {"shift+pad 7", SDL_SCANCODE_KP_7, SDLK_KP_7, kShift, Key{0x37, 0x47}, Key{0x37, 0x47}},
      {"pad 0", SDL_SCANCODE_KP_0, SDLK_KP_0, kNone, Key{0x00, 0x52}, Key{0x00, 0x52}},
      {"pad 3, num", SDL_SCANCODE_KP_3, SDLK_KP_3, kNum, Key{0x33, 0x51}, Key{0x33, 0x51}},
      {"pad 5", SDL_SCANCODE_KP_5, SDLK_KP_5, kNone, Key{0x00, 0x4C}, kNoKey},
      {"pad 5, num", SDL_SCANCODE_KP_5, SDLK_KP_5, kNum, Key{0x35, 0x4C}, Key{0x35, 0x4C}},
      {"pad .", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, kNone, Key{0x00, 0x53}, Key{0x00, 0x53}},
      {"pad ., num", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, kNum, Key{0x2E, 0x53},
       Key{0x2E, 0x53}},
      {"ctrl+pad 9", SDL_SCANCODE_KP_9, SDLK_KP_9, kCtrl, Key{0x00, 0x84}, Key{0x00, 0x84}},
      {"ctrl+pad 1, num", SDL_SCANCODE_KP_1, SDLK_KP_1, kCtrl | kNum, Key{0x00, 0x75},
       Key{0x00, 0x75}},
      {"ctrl+pad 8", SDL_SCANCODE_KP_8, SDLK_KP_8, kCtrl, Key{0x00, 0x8D}, kNoKey},
      {"ctrl+pad 5", SDL_SCANCODE_KP_5, SDLK_KP_5, kCtrl, Key{0x00, 0x8F}, kNoKey},
      {"alt+pad 7", SDL_SCANCODE_KP_7, SDLK_KP_7, kAlt, kNoKey, kNoKey},
      {"alt+pad .", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, kAlt | kNum, kNoKey, kNoKey},
      {"pad /", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, kNone, Key{0x2F, 0xE0}, Key{0x2F, 0x35}},
      {"ctrl+pad /", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, kCtrl, Key{0x00, 0x95}, kNoKey},
      {"alt+pad /", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, kAlt, Key{0x00, 0xA4}, kNoKey},
      {"pad *", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, kNum, Key{0x2A, 0x37}, Key{0x2A, 0x37}},
      {"alt+pad *", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, kAlt, Key{0x00, 0x37}, kNoKey},
      {"shift+pad -", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, kShift, Key{0x2D, 0x4A},
       Key{0x2D, 0x4A}},
      {"ctrl+pad -", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, kCtrl, Key{0x00, 0x8E}, kNoKey},
      {"pad +", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, kNone, Key{0x2B, 0x4E}, Key{0x2B, 0x4E}},
      {"alt+pad +", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, kAlt, Key{0x00, 0x4E}, kNoKey},
      {"pad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kNone, Key{0x0D, 0xE0}, Key{0x0D, 0x1C}},
      {"ctrl+pad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kCtrl, Key{0x0A, 0xE0},
       Key{0x0A, 0x1C}},
      {"alt+pad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kAlt, Key{0x00, 0xA6}, kNoKey},
      // Keys the keyboard never queues.
      {"shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, kShift, kNoKey, kNoKey},
      {"ctrl", SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, kNoKey, kNoKey},
      {"alt", SDL_SCANCODE_LALT, SDLK_LALT, kAlt, kNoKey, kNoKey},
      {"caps lock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, kCaps, kNoKey, kNoKey},
      {"num lock", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, kNum, kNoKey, kNoKey},
      {"scroll lock", SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, kNone, kNoKey, kNoKey},
      {"print screen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, kNone, kNoKey, kNoKey},
      {"pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, kNone, kNoKey, kNoKey},
      {"ctrl+break", SDL_SCANCODE_PAUSE, SDLK_PAUSE, kCtrl, kNoKey, kNoKey},
      {"windows key", SDL_SCANCODE_LGUI, SDLK_LGUI, KMOD_LGUI, kNoKey, kNoKey},
      {"menu key", SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, kNone, kNoKey, kNoKey},
  };
  // The checks inside are EXPECT, not ASSERT, so a failing row does not hide the rows after it.
  for (const PressCase& c : cases) {
    const std::optional<Key> key = TranslateKey(c.scancode, c.keycode, c.modifiers);
    // Both sides go through Show, so a missing key is compared in the same way as a present one.
    EXPECT_EQ(Show(key), Show(c.enhanced)) << c.what;
    // ReadThroughStandard is given a key, so an empty result must be kept away from it:
    // dereferencing an empty optional is undefined. It gets the key just translated, not the
    // expected one, so a wrong translation can fail both checks of a row.
    const std::optional<Key> standard = key ? ReadThroughStandard(*key) : std::nullopt;
    EXPECT_EQ(Show(standard), Show(c.standard)) << c.what;
  }
}

// Every letter and digit key by its place gives what the key script's name gives.
TEST(KeyTranslationTest, TypingKeysAgreeWithTheirNames) {
  // SDL numbers the letter scancodes in a row from A to Z, as the character set does, so one index
  // serves both: 2 gives SDL_SCANCODE_C and "c".
  for (int i = 0; i < 26; ++i) {
    const auto scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + i);
    const std::string name(1, static_cast<char>('a' + i));
    // Keycode 0 is SDL's unknown key, so no layout character can decide and the result must come
    // from the place alone.
    EXPECT_EQ(Show(TranslateKey(scancode, 0, kNone)), Show(KeyForName(name))) << name;
    EXPECT_EQ(Show(TranslateKey(scancode, 0, kShift)), Show(KeyForName("shift+" + name))) << name;
    EXPECT_EQ(Show(TranslateKey(scancode, 0, kCtrl)), Show(KeyForName("ctrl+" + name))) << name;
    EXPECT_EQ(Show(TranslateKey(scancode, 0, kAlt)), Show(KeyForName("alt+" + name))) << name;
  }
  // SDL's digit scancodes run from 1 to 9 and then 0, in the order of the keys. The name is
  // therefore picked from a string in that order: index 9 pairs SDL_SCANCODE_0 with "0", where
  // counting up from the character '0' would pair every key wrongly.
  for (int i = 0; i < 10; ++i) {
    const auto scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i);
    const std::string name(1, "1234567890"[i]);
    // Only Shift and Alt are compared for digits. Plain and Ctrl digits have sample rows in the
    // table above, among them Ctrl+1, which queues nothing.
    EXPECT_EQ(Show(TranslateKey(scancode, 0, kShift)), Show(KeyForName("shift+" + name))) << name;
    EXPECT_EQ(Show(TranslateKey(scancode, 0, kAlt)), Show(KeyForName("alt+" + name))) << name;
  }
}

TEST(KeyTranslationTest, BreakAltDigitsAndTheFullScreenSwitch) {
  // The table expects no key from TranslateKey for this same press, so a break can be noticed only
  // by asking IsBreakPress.
  EXPECT_TRUE(IsBreakPress(SDL_SCANCODE_PAUSE, SDLK_PAUSE, kCtrl));
  // Either Ctrl key will do, and Shift held as well does not spoil it.
  EXPECT_TRUE(IsBreakPress(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_RCTRL | kShift));
  // Scroll Lock with Ctrl counts as Break too, though it queues no key by itself.
  EXPECT_TRUE(IsBreakPress(SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, kCtrl));
  // Without Ctrl the same key is just Pause.
  EXPECT_FALSE(IsBreakPress(SDL_SCANCODE_PAUSE, SDLK_PAUSE, kNone));
  EXPECT_FALSE(IsBreakPress(SDL_SCANCODE_C, SDLK_c, kCtrl)) << "Ctrl+C is an ordinary key";

  // Zero is a real digit and differs from no digit, so the result has to be tested for being
  // present, not for being nonzero.
  EXPECT_EQ(AltPadDigit(SDL_SCANCODE_KP_0, kAlt), 0);
  // Num Lock makes no difference while Alt is held: the pad key gives its digit with it on, as
  // here, or off, as in the next check.
  EXPECT_EQ(AltPadDigit(SDL_SCANCODE_KP_2, KMOD_RALT | kNum), 2);
  EXPECT_EQ(AltPadDigit(SDL_SCANCODE_KP_9, kAlt), 9);
  // Num Lock alone is not enough; without Alt the press is no Alt digit.
  EXPECT_EQ(AltPadDigit(SDL_SCANCODE_KP_2, kNum), std::nullopt);
  EXPECT_EQ(AltPadDigit(SDL_SCANCODE_2, kAlt), std::nullopt) << "digits of the main block";
  EXPECT_EQ(AltPadDigit(SDL_SCANCODE_KP_PERIOD, kAlt), std::nullopt);

  // No keycode is passed: the place and the modifiers settle it, for both Enter keys and either
  // Alt.
  EXPECT_TRUE(IsFullScreenSwitch(SDL_SCANCODE_RETURN, kAlt));
  // TranslateKey still gives 00,A6 for Alt with pad Enter, so having a translated key does not
  // rule out the switch.
  EXPECT_TRUE(IsFullScreenSwitch(SDL_SCANCODE_KP_ENTER, KMOD_RALT));
  // Ctrl+Enter stays an ordinary key, 0A,1C in the table.
  EXPECT_FALSE(IsFullScreenSwitch(SDL_SCANCODE_RETURN, kCtrl));
  EXPECT_FALSE(IsFullScreenSwitch(SDL_SCANCODE_A, kAlt));

  // Held keys and lock keys both count as modifiers here, and for Shift, Ctrl and Alt the list
  // mixes left and right ones.
  for (const SDL_Scancode modifier :
       {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT,
        SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_SCROLLLOCK}) {
    EXPECT_TRUE(IsModifierKey(modifier)) << modifier;
  }
  // Num Lock changes what a pad key gives, but that does not make the pad key a modifier itself.
  EXPECT_FALSE(IsModifierKey(SDL_SCANCODE_KP_1));
  EXPECT_FALSE(IsModifierKey(SDL_SCANCODE_SPACE));
}

}  // namespace
}  // namespace morvane
