// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/window_identity.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <stdlib.h>

#include <vector>

#include "hosts/window/window_icons.h"

namespace morvane {

namespace {

// Sets the window's _NET_WM_ICON to every size, through the Xlib that SDL has loaded already
// (it is not linked to). Nothing happens under another video driver.
void SetX11Icons(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (xlib == nullptr) return;
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using ChangeProperty =
      int (*)(Display*, ::Window, Atom, Atom, int, int, const unsigned char*, int);
  using Flush = int (*)(Display*);
  const auto intern_atom = reinterpret_cast<InternAtom>(SDL_LoadFunction(xlib, "XInternAtom"));
  const auto change_property =
      reinterpret_cast<ChangeProperty>(SDL_LoadFunction(xlib, "XChangeProperty"));
  const auto flush = reinterpret_cast<Flush>(SDL_LoadFunction(xlib, "XFlush"));
  if (intern_atom != nullptr && change_property != nullptr && flush != nullptr) {
    // Width, height and the pixels of each size in turn; Xlib takes 32-bit items as longs.
    std::vector<long> items;
    for (const WindowIcon& icon : WindowIcons()) {
      items.push_back(icon.size);
      items.push_back(icon.size);
      items.insert(items.end(), icon.argb, icon.argb + icon.size * icon.size);
    }
    Display* display = info.info.x11.display;
    change_property(display, info.info.x11.window, intern_atom(display, "_NET_WM_ICON", False),
                    XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
    flush(display);
  }
  SDL_UnloadObject(xlib);
}

}  // namespace

void ClaimWindowClass() {
  setenv("SDL_VIDEO_X11_WMCLASS", MORVANE_APP_ID, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", MORVANE_APP_ID, 0);
}

void SetWindowIcon(SDL_Window* window) {
  const std::span<const WindowIcon> icons = WindowIcons();
  if (icons.empty()) return;
  const WindowIcon& largest = icons.back();
  // SDL only reads the pixels, which it copies.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(largest.argb), largest.size, largest.size, 32, largest.size * 4,
      SDL_PIXELFORMAT_ARGB8888);
  if (surface != nullptr) {
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  }
  SetX11Icons(window);
}

}  // namespace morvane
