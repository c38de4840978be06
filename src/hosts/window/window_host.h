// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>
#include <string>

#include "launch/host_options.h"
#include "platform/host.h"
#include "platform/pacing/live_pace.h"
#include "platform/process.h"

namespace morvane {

// The host that shows the picture in a window on the desktop and reads the keyboard from
// it (--scale, --fullscreen). Its window lives on a thread of its own, so that the
// program's loop never waits for the screen. Its keys for the pace change `pace`.
// The window is opened here, before the program runs; when the options ask for more than
// the desktop has room for (--scale), nothing, with `usage_error` a line saying so.
// The run's recordings (--record, and Ctrl+Alt+R to Ctrl+Alt+R) take the frames it presents
// (see Host::RecordsItsOwnFrames).
std::unique_ptr<Host> MakeWindowHost(const HostOptions& options, Process& process, LivePace& pace,
                                     std::string& usage_error);

}  // namespace morvane
