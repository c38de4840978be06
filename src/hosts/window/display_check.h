// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"

namespace morvane {

// The video drivers for SDL to try when the user named none in SDL_VIDEODRIVER: those of
// `available` (SDL's own order) that show a window a person can see. Left out are the
// offscreen and dummy drivers, which SDL would otherwise fall back to in silence, and
// Wayland when it cannot be reached (without WAYLAND_DISPLAY or XDG_RUNTIME_DIR), since its
// library would then complain on standard error. Comma-separated; empty when none is left.
std::string VisibleDrivers(const std::vector<std::string>& available,
                           const Environment& environment);

// Why the driver that SDL started shows nothing a person can see, or nothing when it does.
// The offscreen and dummy drivers count as a display only when asked for in
// SDL_VIDEODRIVER.
std::optional<std::string> InvisibleDriverCause(std::string_view driver,
                                                const Environment& environment);

// The cause to name when SDL's video could not be started at all.
std::string VideoStartCause(std::string_view sdl_error, const Environment& environment);

}  // namespace morvane
