// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/key.h"

namespace morvane {

// How a key pressed in the window reads as a PC keyboard's key. `modifiers` are SDL's
// KMOD_ bits at the press, the lock states (KMOD_NUM, KMOD_CAPS) among them.
//
// A key of the typing area is chosen by the character it types on the user's layout (SDL's
// keycode) where that is one of the US keyboard's unshifted characters, otherwise by its
// place (the scan code); its forms with Shift, Ctrl and Alt are then the US keyboard's.
// Alt goes before Ctrl and Ctrl before Shift, as on the PC.

// The key queued through the enhanced keyboard functions, or nothing for a press that
// queues no key: a modifier or lock key alone, Print Screen, Pause, the keys a PC keyboard
// does not have, a combination the keyboard ignores (such as Ctrl+1), and Alt with a digit
// on the numeric pad, which AltNumberEntry handles.
std::optional<Key> TranslateKey(SDL_Scancode scancode, SDL_Keycode keycode,
                                std::uint16_t modifiers);

// Whether the press is Ctrl+Break: Ctrl with the Pause/Break key, or with Scroll Lock as on
// the older keyboards.
bool IsBreakPress(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers);

// The digit (0 to 9) when the press is Alt with a digit key of the numeric pad.
std::optional<int> AltPadDigit(SDL_Scancode scancode, std::uint16_t modifiers);

// Whether the key only changes how others read (Shift, Ctrl, Alt, the Windows keys, the
// lock keys): it neither queues a key nor ends an Alt number entry.
bool IsModifierKey(SDL_Scancode scancode);

// Whether the press is Alt+Enter (either Enter key), the window's full-screen switch.
bool IsFullScreenSwitch(SDL_Scancode scancode, std::uint16_t modifiers);

}  // namespace morvane
