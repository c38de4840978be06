// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/x_errors.h"

#include <SDL_loadso.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <atomic>

namespace morvane {

namespace {

using Handler = int (*)(Display*, XErrorEvent*);
using SetHandler = Handler (*)(Handler);

// Xlib calls its handler with no word of whose it is, so what the handler needs lies here,
// set while it is in place: whether a request failed on a handed window (atomic, since the
// program's thread may ask), and the handler there was before.
std::atomic<bool> g_handed_window_lost{false};
std::atomic<Handler> g_earlier_handler{nullptr};

extern "C" int OnOwnWindowError(Display* display, XErrorEvent* error) {
  if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
  const Handler earlier = g_earlier_handler.load(std::memory_order_relaxed);
  return earlier != nullptr ? earlier(display, error) : 0;
}

extern "C" int OnHandedWindowError(Display*, XErrorEvent*) {
  g_handed_window_lost.store(true, std::memory_order_relaxed);
  return 0;
}

}  // namespace

XErrors::XErrors(Window window) {
  // Xlib as SDL loads it: the program is not linked to it.
  xlib_ = SDL_LoadObject("libX11.so.6");
  if (xlib_ == nullptr) return;
  set_handler_ = SDL_LoadFunction(xlib_, "XSetErrorHandler");
  if (set_handler_ == nullptr) return;
  g_handed_window_lost.store(false, std::memory_order_relaxed);
  const auto set = reinterpret_cast<SetHandler>(set_handler_);
  g_earlier_handler.store(set(window == Window::kHanded ? OnHandedWindowError : OnOwnWindowError),
                          std::memory_order_relaxed);
}

XErrors::~XErrors() {
  if (set_handler_ != nullptr) {
    reinterpret_cast<SetHandler>(set_handler_)(g_earlier_handler.load(std::memory_order_relaxed));
  }
  if (xlib_ != nullptr) SDL_UnloadObject(xlib_);
}

bool XErrors::handed_window_lost() {
  return g_handed_window_lost.load(std::memory_order_relaxed);
}

}  // namespace morvane
