// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

#include "platform/environment.h"
#include "platform/host.h"
#include "platform/host_makers.h"
#include "platform/pacing/live_pace.h"
#include "platform/process.h"
#include "platform/terminal_symbols.h"

namespace morvane {

// MakeTerminalHost and StandardStreamsAreTerminal: see platform/host_makers.h.

}  // namespace morvane
