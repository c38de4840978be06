// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

#include "platform/host.h"
#include "platform/host_options.h"
#include "platform/process.h"

namespace morvane {

// The host that shows the picture in a window on the desktop and reads the keyboard from
// it (--scale, --fullscreen). Its window lives on a thread of its own, so that the
// program's loop never waits for the screen.
std::unique_ptr<Host> MakeWindowHost(const HostOptions& options, Process& process);

}  // namespace morvane
