// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/sdl_keys.h"

namespace morvane {

namespace {

using P = KeyPosition;

// Right only while the positions from `first` on run in the same order as SDL's scan codes.
KeyPosition Offset(KeyPosition first, int by) {
  return static_cast<KeyPosition>(static_cast<int>(first) + by);
}

}  // namespace

// Tries the Pause keycode first, then the runs of consecutive scan codes, then single keys.
// Letters go by place, not by what they type: the key that types Q on a French layout has the scan
// code of A and becomes kA.
KeyPosition PositionOf(SDL_Scancode scancode, SDL_Keycode keycode) {
  if (keycode == SDLK_PAUSE) return P::kPause;
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    // The scan code of D lies 3 after that of A, so it becomes the position 3 after kA.
    return Offset(P::kA, scancode - SDL_SCANCODE_A);
  }
  // SDL's digit keys run 1..9, 0, as the positions do.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    // The 0 key comes out 9 after k1, behind the 9 key.
    return Offset(P::k1, scancode - SDL_SCANCODE_1);
  }
  // F13 and up are a separate run in SDL and end as kNone below.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return Offset(P::kF1, scancode - SDL_SCANCODE_F1);
  }
  // The keypad's 0 follows its 9 in SDL; it is left to the switch, which names kPad0 itself.
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    return Offset(P::kPad1, scancode - SDL_SCANCODE_KP_1);
  }
  switch (scancode) {
    case SDL_SCANCODE_MINUS:
      return P::kMinus;
    case SDL_SCANCODE_EQUALS:
      return P::kEquals;
    case SDL_SCANCODE_LEFTBRACKET:
      return P::kLeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
      return P::kRightBracket;
    case SDL_SCANCODE_SEMICOLON:
      return P::kSemicolon;
    case SDL_SCANCODE_APOSTROPHE:
      return P::kQuote;
    case SDL_SCANCODE_GRAVE:
      return P::kBackquote;
    case SDL_SCANCODE_BACKSLASH:
      return P::kBackslash;
    case SDL_SCANCODE_COMMA:
      return P::kComma;
    case SDL_SCANCODE_PERIOD:
      return P::kPeriod;
    case SDL_SCANCODE_SLASH:
      return P::kSlash;
    // The extra key that ISO keyboards have beside the left Shift, apart from the usual backslash
    // key.
    case SDL_SCANCODE_NONUSBACKSLASH:
      return P::kIsoBackslash;
    case SDL_SCANCODE_NONUSHASH:
      return P::kIsoHash;
    case SDL_SCANCODE_SPACE:
      return P::kSpace;
    case SDL_SCANCODE_RETURN:
      return P::kEnter;
    case SDL_SCANCODE_ESCAPE:
      return P::kEscape;
    case SDL_SCANCODE_TAB:
      return P::kTab;
    case SDL_SCANCODE_BACKSPACE:
      return P::kBackspace;
    case SDL_SCANCODE_INSERT:
      return P::kInsert;
    case SDL_SCANCODE_DELETE:
      return P::kDelete;
    case SDL_SCANCODE_HOME:
      return P::kHome;
    case SDL_SCANCODE_END:
      return P::kEnd;
    case SDL_SCANCODE_PAGEUP:
      return P::kPageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return P::kPageDown;
    case SDL_SCANCODE_UP:
      return P::kUp;
    case SDL_SCANCODE_DOWN:
      return P::kDown;
    case SDL_SCANCODE_LEFT:
      return P::kLeft;
    case SDL_SCANCODE_RIGHT:
      return P::kRight;
    case SDL_SCANCODE_KP_0:
      return P::kPad0;
    case SDL_SCANCODE_KP_PERIOD:
      return P::kPadPoint;
    case SDL_SCANCODE_KP_DIVIDE:
      return P::kPadSlash;
    case SDL_SCANCODE_KP_MULTIPLY:
      return P::kPadStar;
    case SDL_SCANCODE_KP_MINUS:
      return P::kPadMinus;
    case SDL_SCANCODE_KP_PLUS:
      return P::kPadPlus;
    case SDL_SCANCODE_KP_ENTER:
      return P::kPadEnter;
    case SDL_SCANCODE_LSHIFT:
      return P::kLeftShift;
    case SDL_SCANCODE_RSHIFT:
      return P::kRightShift;
    case SDL_SCANCODE_LCTRL:
      return P::kLeftCtrl;
    case SDL_SCANCODE_RCTRL:
      return P::kRightCtrl;
    case SDL_SCANCODE_LALT:
      return P::kLeftAlt;
    // AltGr, as SDL reports it on some layouts.
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_MODE:
      return P::kRightAlt;
    case SDL_SCANCODE_LGUI:
      return P::kLeftSystem;
    case SDL_SCANCODE_RGUI:
      return P::kRightSystem;
    case SDL_SCANCODE_CAPSLOCK:
      return P::kCapsLock;
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return P::kNumLock;
    case SDL_SCANCODE_SCROLLLOCK:
      return P::kScrollLock;
    case SDL_SCANCODE_PRINTSCREEN:
      return P::kPrintScreen;
    case SDL_SCANCODE_SYSREQ:
      return P::kSysReq;
    // Reached when the layout gives the Pause key another keycode.
    case SDL_SCANCODE_PAUSE:
      return P::kPause;
    case SDL_SCANCODE_APPLICATION:
      return P::kMenu;
    // Keys without a position here, such as media keys, give kNone, so callers must expect it.
    default:
      return P::kNone;
  }
}

// Each KMOD_ mask used for Shift, Ctrl and Alt covers the left and the right key, so either one
// sets the flag. The lock flags tell whether the lock is on, not whether its key is down.
KeyModifiers ModifiersOf(std::uint16_t modifiers) {
  return {.shift = (modifiers & KMOD_SHIFT) != 0,
          .ctrl = (modifiers & KMOD_CTRL) != 0,
          .alt = (modifiers & (KMOD_ALT | KMOD_MODE)) != 0,
          .caps_lock = (modifiers & KMOD_CAPS) != 0,
          .num_lock = (modifiers & KMOD_NUM) != 0};
}

// The letter A gives 97, a lower-case a, whatever Shift is doing. Enter, Escape, Tab and Backspace
// also have code points as keycodes, so they return control characters (13, 27, 9 and 8) and not
// 0.
char32_t TypedCharacter(SDL_Keycode keycode) {
  // SDL's keycode of a key that types a character is that character's code point.
  if (keycode <= 0 || (keycode & SDLK_SCANCODE_MASK) != 0) return 0;
  // Keys without a character, such as F1 or the arrows, have their scan code with the mask bit set
  // as keycode and were turned away above.
  return static_cast<char32_t>(keycode);
}

}  // namespace morvane
