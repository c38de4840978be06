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
  PixelStore& store;
  Host& host;
  Keyboard& keyboard;
  const HostClock& clock;
  const Environment& environment;
  Process& process;
  RunWatcher& watcher;
};

}  // namespace morvane
