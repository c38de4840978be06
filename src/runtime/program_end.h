// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/platform.h"

namespace morvane {

// The end of every run: the display goes back to how it was found, and the process
// exits with status 0.
[[noreturn]] void EndProgram(Platform& platform);

// The stop by a run-time error: the display goes back as by EndProgram, then the
// message "Error N" is written on a line of its own, ended, and the process exits with
// status 1 (a failure, so not 0).
[[noreturn]] void StopWithError(Platform& platform, int error_number);

}  // namespace morvane
