// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/sdl_keys.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using P = KeyPosition;

// The scancode decides the position, so Q stays kQ although its keycode is SDLK_a. The keycode
// counts when the scancode is unknown: SDL_SCANCODE_UNKNOWN with SDLK_PAUSE still gives kPause.
TEST(SdlKeysTest, ScanCodesAreKeyPositions) {
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    KeyPosition position;
  };
  const Case cases[] = {
      {SDL_SCANCODE_A, SDLK_a, P::kA},
      {SDL_SCANCODE_Z, SDLK_z, P::kZ},
      {SDL_SCANCODE_Q, SDLK_a, P::kQ},  // a place, whatever the layout types there
      {SDL_SCANCODE_1, SDLK_1, P::k1},
      {SDL_SCANCODE_0, SDLK_0, P::k0},
      {SDL_SCANCODE_F12, SDLK_F12, P::kF12},
      {SDL_SCANCODE_F13, SDLK_F13, P::kNone},
      {SDL_SCANCODE_KP_0, SDLK_KP_0, P::kPad0},
      {SDL_SCANCODE_KP_9, SDLK_KP_9, P::kPad9},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, P::kPadEnter},
      {SDL_SCANCODE_NONUSBACKSLASH, '<', P::kIsoBackslash},
      {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, P::kQuote},
      {SDL_SCANCODE_RALT, SDLK_RALT, P::kRightAlt},
      {SDL_SCANCODE_MODE, SDLK_MODE, P::kRightAlt},
      {SDL_SCANCODE_PAUSE, SDLK_PAUSE, P::kPause},
      {SDL_SCANCODE_UNKNOWN, SDLK_PAUSE, P::kPause},
      {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, P::kPrintScreen},
      {SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, P::kMenu},
  };
  for (const Case& c : cases) {
    // EXPECT rather than ASSERT, so one wrong row does not hide the later ones; the unknown
    // scancode's name is empty in the message.
    EXPECT_EQ(PositionOf(c.scancode, c.keycode), c.position) << SDL_GetScancodeName(c.scancode);
  }
}

TEST(SdlKeysTest, ModifiersAndTypedCharacters) {
  // One side's bit per modifier, left or right, must be enough to set its flag.
  const KeyModifiers all = ModifiersOf(KMOD_RSHIFT | KMOD_LCTRL | KMOD_RALT | KMOD_CAPS | KMOD_NUM);
  EXPECT_TRUE(all.shift && all.ctrl && all.alt && all.caps_lock && all.num_lock);
  const KeyModifiers none = ModifiersOf(KMOD_NONE);
  EXPECT_FALSE(none.shift || none.ctrl || none.alt || none.caps_lock || none.num_lock);
  EXPECT_TRUE(ModifiersOf(KMOD_MODE).alt) << "AltGr counts as Alt";
  EXPECT_FALSE(ModifiersOf(KMOD_LGUI).alt);

  // SDL's keycode for a printing key is its Unicode character, so 0xE9 passes through unchanged.
  EXPECT_EQ(TypedCharacter(SDLK_a), U'a');
  EXPECT_EQ(TypedCharacter(0xE9), U'\u00e9');
  // Keys that type nothing carry SDL's scancode bit: SDLK_F1 is 0x4000003A, which must give 0 and
  // not its low byte, a colon.
  EXPECT_EQ(TypedCharacter(SDLK_F1), 0U);
  EXPECT_EQ(TypedCharacter(SDLK_UP), 0U);
}

}  // namespace
}  // namespace morvane
