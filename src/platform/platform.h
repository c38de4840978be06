// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/environment.h"
#include "platform/host.h"
#include "platform/host_clock.h"
#include "platform/keyboard.h"
#include "platform/pixel_store.h"
#include "platform/process.h"
#include "platform/run_watcher.h"

namespace morvane {

// Everything the services may reach of the host: the display's pixel store and the host
// that shows it, the keyboard, the clock, the environment and the process, and whoever
// watches the run. The entry point assembles it once per run.
struct Platform {
  PixelStore& store;               // the display's picture, which the graphics screen writes
  Host& host;                      // shows the picture, delivers the keys
  Keyboard& keyboard;              // the key queue and the polls
  const HostClock& clock;          // the time of day and the tick count
  const Environment& environment;  // the configuration variables read at start
  Process& process;                // standard error and the exit
  RunWatcher& watcher;             // told of the run's turning points
};

}  // namespace morvane
