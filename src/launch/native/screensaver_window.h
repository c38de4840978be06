// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "launch/host_options.h"
#include "platform/environment.h"

namespace morvane {

// The window a screensaver hands its display hack in XSCREENSAVER_WINDOW, taken into the
// options as --window-id would give it, where the window host is to draw (neither --headless
// nor --terminal) and --window-id does not name one itself: the program then runs as the
// hack, unattended. False, with `error` a line naming it, for a value that is no window's id
// or options that cannot go with a window handed over.
bool TakeScreensaverWindow(HostOptions& options, const Environment& environment,
                           std::string& error);

}  // namespace morvane
