// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace morvane {

// Xlib's handler of failed requests, for as long as SDL's video runs: put in place before
// SDL starts it, since SDL keeps the handler it finds to pass failures on to, and put back
// only once SDL has quit, since its last requests may still fail. Xlib's own handler ends
// the process at any failure; this one lets pass those that lose nothing:
//   - an event sent to a window that is gone. SDL wakes its own wait for events by sending
//     the window an event on a connection of its own; one sent as the window is destroyed
//     can reach the X server after the window has gone, and fail there.
//   - with a window handed over, every failure. Once its owner destroys the window under
//     the program, every request on it fails: that is noted (handed_window_lost), and the
//     run ends through its normal end.
// Any other failure goes on to the handler there was before, which ends the process.
class XErrors {
 public:
  enum class Window { kOwn, kHanded };

  explicit XErrors(Window window);
  ~XErrors();
  XErrors(const XErrors&) = delete;
  XErrors& operator=(const XErrors&) = delete;

  // Whether a request has failed since a handed window's handler was put in place. Any
  // thread may ask.
  static bool handed_window_lost();

 private:
  void* xlib_ = nullptr;
  void* set_handler_ = nullptr;  // Xlib's XSetErrorHandler
};

}  // namespace morvane
