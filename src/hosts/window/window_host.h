// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/host.h"
#include "platform/host_makers.h"
#include "platform/pacing/live_pace.h"
#include "platform/process.h"

namespace morvane {

// WindowSettings and MakeWindowHost: see platform/host_makers.h.

}  // namespace morvane
