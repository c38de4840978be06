// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL.h>

namespace morvane {

// How the desktop knows the window for the program's: its class is the application id, the
// name of the desktop entry (whose StartupWMClass says the same), and it carries the
// program's icon.

// Asks SDL to give its windows the application id as their class: X11's WM_CLASS and
// Wayland's app id. SDL takes these only from its environment variables, read as a window is
// made; they are set (unless the user set them) before SDL's video starts, while the
// program's thread waits for the window and no other thread reads the environment.
void ClaimWindowClass();

// Gives the window the program's icon: every size the build drew for it in X11's
// _NET_WM_ICON, and the largest through SDL elsewhere.
void SetWindowIcon(SDL_Window* window);

}  // namespace morvane
