// SPDX-License-Identifier: GPL-2.0-or-later
// Requests that fail on a display server of the test's own, each in a process of its own
// with the window's error handler in place: which of them the process lives through.
#include "hosts/window/x_errors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "x_server.h"

// After GoogleTest, whose names Xlib's macros (None, Bool, Status) would take.
#include <X11/Xlib.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::XServer;

// A window made and destroyed again: every request on it fails.
::Window GoneWindow(Display* display) {
  const ::Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(display, window);
  XSync(display, False);
  return window;
}

void SendEventTo(Display* display, ::Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.format = 32;
  XSendEvent(display, window, False, NoEventMask, &event);
}

void AskGeometryOf(Display* display, ::Window window) {
  ::Window root = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
}

// How the process ends: 0 when it lived through the request, 7 when it did and a handed
// window was noted lost; Xlib's own handler ends it with 1.
constexpr int kLived = 0;
constexpr int kLivedAndLost = 7;
constexpr int kEndedByXlib = 1;

TEST(XErrorsTest, OnlyFailuresThatLoseNothingAreLivedThrough) {
  const fs::path work = fs::path(MORVANE_TEST_OUTPUT) / "window" / "XErrorsTest";
  fs::remove_all(work);
  fs::create_directories(work);
  const XServer server(work / "xvfb.log");
  ASSERT_FALSE(server.display().empty()) << server.error();

  const struct {
    const char* what;
    XErrors::Window window;
    void (*request)(Display*, ::Window);
    int status;
    const char* said;  // on standard error
  } cases[] = {
      // As SDL wakes its wait for events, sending to the window as it is destroyed.
      {"own window: an event sent to a window gone", XErrors::Window::kOwn, SendEventTo, kLived,
       "^$"},
      {"own window: any other failure", XErrors::Window::kOwn, AskGeometryOf, kEndedByXlib,
       "X Error of failed request"},
      {"handed window: an event sent", XErrors::Window::kHanded, SendEventTo, kLivedAndLost, "^$"},
      {"handed window: any other failure", XErrors::Window::kHanded, AskGeometryOf, kLivedAndLost,
       "^$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          const XErrors errors(c.window);
          Display* display = XOpenDisplay(server.display().c_str());
          if (display == nullptr) std::_Exit(3);
          c.request(display, GoneWindow(display));
          XSync(display, False);
          XCloseDisplay(display);
          std::_Exit(XErrors::handed_window_lost() ? kLivedAndLost : kLived);
        },
        ::testing::ExitedWithCode(c.status), c.said);
  }
}

}  // namespace
}  // namespace morvane
