// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/pc_keyboard/key_position.h"

namespace morvane {

// A key of SDL's as a PC keyboard's key position: by its scan code, its place. Pause is
// also known by its keycode, which some X servers send with another scan code.
KeyPosition PositionOf(SDL_Scancode scancode, SDL_Keycode keycode);

// SDL's KMOD_ bits at a press as the shift and lock states.
KeyModifiers ModifiersOf(std::uint16_t modifiers);

// The unshifted character that SDL's keycode stands for on the user's layout, or 0.
char32_t TypedCharacter(SDL_Keycode keycode);

}  // namespace morvane
