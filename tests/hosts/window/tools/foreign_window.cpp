// SPDX-License-Identifier: GPL-2.0-or-later
// A window that another program owns, for the tests of a window handed over (as a
// screensaver hands one to its display hack): WIDTHxHEIGHT, titled TITLE, in a colour that
// is none of the picture's, shown until this program is ended. Prints the window's id.
// Usage: morvane_foreign_window WIDTHxHEIGHT TITLE (DISPLAY names the server).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

int main(int argc, char** argv) {
  unsigned width = 0;
  unsigned height = 0;
  if (argc != 3 || std::sscanf(argv[1], "%ux%u", &width, &height) != 2 || width == 0 ||
      height == 0) {
    std::fprintf(stderr, "usage: morvane_foreign_window WIDTHxHEIGHT TITLE\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "morvane_foreign_window: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  // A dark blue-grey, so that a test sees whether the picture's black surround is painted.
  constexpr unsigned long kBackground = 0x336699;
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width,
                                            height, 0, kBackground, kBackground);
  XStoreName(display, window, argv[2]);
  XSelectInput(display, window, ExposureMask | StructureNotifyMask);
  XMapWindow(display, window);
  for (XEvent event;;) {
    XNextEvent(display, &event);
    if (event.type == MapNotify) {
      std::printf("0x%lx\n", window);
      std::fflush(stdout);
    }
  }
}
