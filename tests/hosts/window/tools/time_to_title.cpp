// SPDX-License-Identifier: GPL-2.0-or-later
// Measures how long the program takes from its start until its title panel is on the
// screen, and what it holds in memory then: starts the program given on the command line
// and watches the display (DISPLAY) for a window whose title starts with "MORVANE" that
// shows the panel's grey. Prints "title after N ms; peak RSS K KiB; T threads" and ends the
// program with SIGTERM.
// Usage: morvane_time_to_title PROGRAM [ARGUMENT]...
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

// Windows come and go while they are looked at (a program may make one it destroys again):
// a request about one that has gone is no error here.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

std::optional<Window> FindShown(Display* display, Window at) {
  char* name = nullptr;
  if (XFetchName(display, at, &name) != 0 && name != nullptr) {
    const bool ours = std::strncmp(name, "MORVANE", 7) == 0;
    XFree(name);
    XWindowAttributes attributes;
    if (ours && XGetWindowAttributes(display, at, &attributes) != 0 &&
        attributes.map_state == IsViewable) {
      return at;
    }
  }
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, at, &root, &parent, &children, &count) == 0) return std::nullopt;
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) found = FindShown(display, children[i]);
  if (children != nullptr) XFree(children);
  return found;
}

// Whether the window shows the title panel's grey where the picture's pixel (320, 100) is.
bool ShowsPanel(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  const int scale = std::max(1, std::min(attributes.width / 640, attributes.height / 480));
  const int x = (attributes.width - 640 * scale) / 2 + 320 * scale;
  const int y = (attributes.height - 480 * scale) / 2 + 100 * scale;
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return (pixel & 0xFFFFFF) == 0xAAAAAA;
}

std::string StatusField(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0)
      return line.substr(line.find_first_not_of(" \t", std::strlen(field)));
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: morvane_time_to_title PROGRAM [ARGUMENT]...\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "morvane_time_to_title: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreError);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  std::optional<Window> window;
  bool shown = false;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
    if (!window) window = FindShown(display, DefaultRootWindow(display));
    if (window && ShowsPanel(display, *window)) {
      shown = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  // Once the title waits, the program has done all its starting.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string rss = StatusField(pid, "VmHWM:");
  const std::string threads = StatusField(pid, "Threads:");
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  XCloseDisplay(display);
  if (!shown) {
    std::fprintf(stderr, "morvane_time_to_title: no title within 10 s\n");
    return 1;
  }
  std::printf("title after %lld ms; peak RSS %s; %s threads\n",
              static_cast<long long>(took.count()), rss.c_str(), threads.c_str());
  return 0;
}
