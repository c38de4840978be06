// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keyboard/key_press_reader.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using P = KeyPosition;
using Action = KeyPressReader::Action;
using Kind = Action::Kind;
// Checks what a press or release comes to: a key for the program, an action of the host such as a
// screenshot or a change of pace, or nothing. The table gives each press to a KeyPressReader of
// its own. The second test keeps one reader across many calls, because pad digits typed with Alt
// are remembered until Alt's release turns them into a key or something else drops them.
constexpr KeyModifiers kNone{};
constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kAlt{.alt = true};
constexpr KeyModifiers kCtrlAlt{.ctrl = true, .alt = true};
// The default-made Action stands for a press or release that leads to nothing.
constexpr Action kNothing{};

Action KeyAction(Key key) {
  return {Kind::kKey, key};
}

TEST(KeyPressReaderTest, EachPressMeansOneThing) {
  struct Case {
    const char* what;
    // Does not decide alone: with Ctrl and Alt, U's' on kO is a screenshot and U'+' on kMinus is
    // faster, as the typed character goes first. The pad's plus and minus come with no character
    // and go by their position.
    KeyPosition position;
    // The character without the modifiers applied, so Ctrl+C has U'c' and Ctrl+Alt+Shift with the
    // equals key still has U'='. It is 0 where none is given.
    char32_t typed;
    KeyModifiers modifiers;
    // A held key of the program queues again, as "a held down" shows, but a held key of the host
    // acts once: the repeat of Alt+Enter gives nothing.
    bool repeat;
    Action action;
  };
  const Case cases[] = {
      {"a", P::kA, U'a', kNone, false, KeyAction({0x61, 0x1E})},
      {"a held down", P::kA, U'a', kNone, true, KeyAction({0x61, 0x1E})},
      {"ctrl+c", P::kC, U'c', kCtrl, false, KeyAction({0x03, 0x2E})},
      {"alt+enter", P::kEnter, 0, kAlt, false, {Kind::kFullScreen, {}}},
      {"alt+pad enter", P::kPadEnter, 0, kAlt, false, {Kind::kFullScreen, {}}},
      {"alt+enter held down", P::kEnter, 0, kAlt, true, kNothing},
      {"print screen", P::kPrintScreen, 0, kNone, false, {Kind::kScreenshot, {}}},
      {"print screen held down", P::kPrintScreen, 0, kNone, true, kNothing},
      {"alt+print screen (sysreq)", P::kSysReq, 0, kAlt, false, kNothing},
      {"ctrl+pause", P::kPause, 0, kCtrl, false, {Kind::kBreak, {}}},
      {"ctrl+scroll lock", P::kScrollLock, 0, kCtrl, false, {Kind::kBreak, {}}},
      {"shift alone", P::kLeftShift, 0, {.shift = true}, false, kNothing},
      {"scroll lock alone", P::kScrollLock, 0, kNone, false, kNothing},
      {"a key no PC has", P::kNone, 0, kNone, false, kNothing},
      {"alt+pad 6", P::kPad6, 0, kAlt, false, kNothing},
      // The host's own keys, which the program never sees.
      {"pause", P::kPause, 0, kNone, false, {Kind::kPause, {}}},
      {"shift+pause", P::kPause, 0, {.shift = true}, false, {Kind::kPause, {}}},
      {"pause held down", P::kPause, 0, kNone, true, kNothing},
      {"ctrl+alt+s", P::kS, U's', kCtrlAlt, false, {Kind::kScreenshot, {}}},
      {"ctrl+alt+s where the layout puts s elsewhere",
       P::kO,
       U's',
       kCtrlAlt,
       false,
       {Kind::kScreenshot, {}}},
      {"ctrl+alt+s held down", P::kS, U's', kCtrlAlt, true, kNothing},
      {"ctrl+alt+r", P::kR, U'r', kCtrlAlt, false, {Kind::kRecord, {}}},
      {"ctrl+alt+r held down", P::kR, U'r', kCtrlAlt, true, kNothing},
      {"ctrl+alt+minus", P::kMinus, U'-', kCtrlAlt, false, {Kind::kSlower, {}}},
      {"ctrl+alt+pad minus", P::kPadMinus, 0, kCtrlAlt, false, {Kind::kSlower, {}}},
      {"ctrl+alt+equals (plus on the US keyboard)",
       P::kEquals,
       U'=',
       kCtrlAlt,
       false,
       {Kind::kFaster, {}}},
      {"ctrl+alt+shift+equals",
       P::kEquals,
       U'=',
       {.shift = true, .ctrl = true, .alt = true},
       false,
       {Kind::kFaster, {}}},
      {"ctrl+alt+plus of a layout with its own plus key",
       P::kMinus,
       U'+',
       kCtrlAlt,
       false,
       {Kind::kFaster, {}}},
      {"ctrl+alt+pad plus", P::kPadPlus, 0, kCtrlAlt, false, {Kind::kFaster, {}}},
      // Without both Ctrl and Alt they are the program's keys.
      {"alt+s", P::kS, U's', kAlt, false, KeyAction({0x00, 0x1F})},
      {"ctrl+s", P::kS, U's', kCtrl, false, KeyAction({0x13, 0x1F})},
      {"alt+r", P::kR, U'r', kAlt, false, KeyAction({0x00, 0x13})},
      {"alt+minus", P::kMinus, U'-', kAlt, false, KeyAction({0x00, 0x82})},
  };
  for (const Case& c : cases) {
    // A new reader for each case, so that the digit left by "alt+pad 6" cannot reach a later one.
    KeyPressReader reader;
    EXPECT_EQ(reader.Press(c.position, c.typed, c.modifiers, c.repeat), c.action) << c.what;
  }
}

TEST(KeyPressReaderTest, AltWithPadDigitsTypesACharacterWhenAltIsLetGo) {
  KeyPressReader reader;
  EXPECT_EQ(reader.Press(P::kLeftAlt, 0, kAlt, false), kNothing);
  EXPECT_EQ(reader.Press(P::kPad6, 0, kAlt, false), kNothing);
  EXPECT_EQ(reader.Press(P::kPad5, 0, kAlt, false), kNothing);
  EXPECT_EQ(reader.Release(P::kPad5), kNothing) << "only Alt's release ends the number";
  // 6 and then 5 make 65, which comes with scan code 0 as no single key stands for it.
  EXPECT_EQ(reader.Release(P::kLeftAlt), KeyAction({65, 0}));
  EXPECT_EQ(reader.Release(P::kLeftAlt), kNothing) << "the number starts afresh";

  // Another key, or the focus lost, forgets the digits.
  reader.Press(P::kPad6, 0, kAlt, false);
  // Alt+X still reaches the program as its own key, besides dropping the 6.
  EXPECT_EQ(reader.Press(P::kX, U'x', kAlt, false), KeyAction({0x00, 0x2D}));
  // Either Alt key ends a number, so a 6 that had been kept would come out here.
  EXPECT_EQ(reader.Release(P::kRightAlt), kNothing);
  reader.Press(P::kPad6, 0, kAlt, false);
  reader.FocusLost();
  EXPECT_EQ(reader.Release(P::kRightAlt), kNothing);
  // A modifier pressed meanwhile does not.
  reader.Press(P::kPad6, 0, kAlt, false);
  // With the first 6 kept across this Shift, the second makes 66; had it been dropped, the release
  // would give 6.
  reader.Press(P::kLeftShift, 0, {.shift = true, .alt = true}, false);
  reader.Press(P::kPad6, 0, kAlt, false);
  EXPECT_EQ(reader.Release(P::kRightAlt), KeyAction({66, 0}));
}

}  // namespace
}  // namespace morvane
