// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/host.h"
#include "platform/pacing/live_pace.h"
#include "platform/process.h"

namespace morvane {

// How the window is shown (--scale, --fullscreen, --verbose).
struct WindowSettings {
  std::optional<int> scale;  // each pixel this many times as large; else the largest that fits
  bool fullscreen = false;   // starts in full screen
  bool verbose = false;      // the display libraries' messages, and how the picture is shown
};

// The host that shows the picture in a window on the desktop and reads the keyboard from
// it. Its window lives on a thread of its own, so that the program's loop never waits for
// the screen. Its keys for the pace change `pace`.
// The window is opened here, before the program runs; when the settings ask for more than
// the desktop has room for (the scale), nothing, with `usage_error` a line saying so.
// The run's recordings (--record, and Ctrl+Alt+R to Ctrl+Alt+R) take the frames it presents
// (see Host::RecordsItsOwnFrames).
std::unique_ptr<Host> MakeWindowHost(const WindowSettings& settings, Process& process,
                                     LivePace& pace, std::string& usage_error);

}  // namespace morvane
