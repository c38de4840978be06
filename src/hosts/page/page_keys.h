// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

#include "platform/pc_keyboard/key_position.h"

namespace morvane {

// A page's key events (KeyboardEvent) as PC key positions: what the web host hands to the
// PC keyboard's rules.

// The key's place, from KeyboardEvent.code ("KeyA", "Numpad7", "Pause", ...).
KeyPosition PositionOfCode(std::string_view code);

// The shift and lock states of a page's key event, as the page packs them: one bit each.
enum PageModifierBits : unsigned {
  kPageShift = 1,
  kPageCtrl = 2,
  kPageAlt = 4,  // Alt or AltGraph
  kPageCapsLock = 8,
  kPageNumLock = 16,
};

// The states at a press. A digit or point key of the numeric pad that types a digit
// (KeyboardEvent.key) shows Num Lock on, whatever the page reports of it.
KeyModifiers ModifiersOfPage(unsigned bits, KeyPosition position, std::string_view key);

// The key's unshifted character on the user's layout, from KeyboardEvent.key (UTF-8), or
// 0 where it cannot tell: a named key ("Enter"), or a character typed with Shift, which
// says nothing of the key's unshifted one, except for a letter's capital.
char32_t TypedCharacterOf(std::string_view key, KeyModifiers modifiers);

}  // namespace morvane
