// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>
#include <string>

#include "launch/host_options.h"
#include "platform/environment.h"
#include "platform/host.h"
#include "platform/pacing/live_pace.h"
#include "platform/process.h"

namespace morvane {

// The host the command line's options ask for, among those this build has: headless, the
// terminal, or a window; where no display can be reached and the program runs in a
// terminal, the terminal. A build without the host asked for gets one that cannot show
// the picture, which says why. The window is opened here, before anything else is done.
// Nothing, with `usage_error` set, when the options ask for what this machine cannot give.
std::unique_ptr<Host> ChooseHost(const HostOptions& options, const Environment& environment,
                                 Process& process, LivePace& pace, std::string& usage_error);

}  // namespace morvane
