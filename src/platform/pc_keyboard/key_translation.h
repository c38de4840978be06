// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>

#include "platform/key.h"
#include "platform/pc_keyboard/key_position.h"

namespace morvane {

// How a key pressed on the host reads as a PC keyboard's key: the rules every host shares.
//
// A key of the typing area is chosen by the character it types on the user's layout
// (`typed`, its unshifted character, or 0 when the host does not know it) where that is
// one of the US keyboard's unshifted characters, otherwise by its place; its forms with
// Shift, Ctrl and Alt are then the US keyboard's. Alt goes before Ctrl and Ctrl before
// Shift, as on the PC.
//
// A key whose place the host does not know (`position` kNone, as a terminal's character
// beyond US ASCII) is chosen by its character alone: the US key that types it, or else the
// character as the PC queues one typed by its number (Alt with the pad's digits), its code
// in the PC's character set with scan code 0; a character the set lacks reads as '?'.

// The key queued through the enhanced keyboard functions, or nothing for a press that
// queues no key: a modifier or lock key alone, Print Screen, Pause, the keys a PC keyboard
// does not have, a combination the keyboard ignores (such as Ctrl+1), and Alt with a digit
// on the numeric pad, which AltNumberEntry handles.
std::optional<Key> TranslateKey(KeyPosition position, char32_t typed, KeyModifiers modifiers);

// Whether the press is Ctrl+Break: Ctrl with the Pause/Break key, or with Scroll Lock as on
// the older keyboards.
bool IsBreakPress(KeyPosition position, KeyModifiers modifiers);

// The digit (0 to 9) when the press is Alt with a digit key of the numeric pad.
std::optional<int> AltPadDigit(KeyPosition position, KeyModifiers modifiers);

// Whether the key only changes how others read (Shift, Ctrl, Alt, the system keys, the
// lock keys): it neither queues a key nor ends an Alt number entry.
bool IsModifierKey(KeyPosition position);

// Whether the key is Alt (either one), whose release ends an Alt number entry.
bool IsAltKey(KeyPosition position);

// Whether the press is Alt+Enter (either Enter key), the full-screen switch.
bool IsFullScreenSwitch(KeyPosition position, KeyModifiers modifiers);

}  // namespace morvane
