// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/display_check.h"

#include <strings.h>

namespace morvane {

namespace {

// Chooses the video drivers to try and words the cause when no visible window comes of it. The
// answers depend on a few environment variables, read through the function passed in; one set to
// an empty string counts as not set. Both cause functions turn to Unreachable when the user named
// no driver.
bool IsSet(const Environment& environment, const char* name) {
  const std::optional<std::string> value = environment(name);
  return value && !value->empty();
}

bool SameName(std::string_view a, const char* b) {
  // The lengths are compared first, since strncasecmp over the view's length alone would take
  // "dum" for "dummy".
  return a.size() == std::char_traits<char>::length(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

bool IsInvisible(std::string_view driver) {
  return SameName(driver, "offscreen") || SameName(driver, "dummy") || SameName(driver, "evdev");
}

std::string Unreachable(const Environment& environment) {
  // DISPLAY is the one named when both variables are set.
  if (IsSet(environment, "DISPLAY")) {
    return "no display server is reachable at DISPLAY=" + *environment("DISPLAY");
  }
  if (IsSet(environment, "WAYLAND_DISPLAY")) {
    return "no display server is reachable at WAYLAND_DISPLAY=" + *environment("WAYLAND_DISPLAY");
  }
  return "no display server is reachable (DISPLAY is not set)";
}

}  // namespace

std::string VisibleDrivers(const std::vector<std::string>& available,
                           const Environment& environment) {
  const bool wayland_reachable =
      IsSet(environment, "WAYLAND_DISPLAY") || IsSet(environment, "XDG_RUNTIME_DIR");
  std::string drivers;
  for (const std::string& driver : available) {
    // With neither Wayland variable set, a list of wayland, x11 and dummy comes down to "x11".
    if (IsInvisible(driver) || (SameName(driver, "wayland") && !wayland_reachable)) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += driver;
  }
  return drivers;
}

std::optional<std::string> InvisibleDriverCause(std::string_view driver,
                                                const Environment& environment) {
  if (!IsInvisible(driver) || IsSet(environment, "SDL_VIDEODRIVER")) return std::nullopt;
  return Unreachable(environment);
}

std::string VideoStartCause(std::string_view sdl_error, const Environment& environment) {
  // SDL's own error text is passed on only when the user named a driver.
  if (!IsSet(environment, "SDL_VIDEODRIVER")) return Unreachable(environment);
  std::string cause =
      "the video driver SDL_VIDEODRIVER=" + *environment("SDL_VIDEODRIVER") + " cannot be started";
  if (!sdl_error.empty()) cause.append(": ").append(sdl_error);
  return cause;
}

}  // namespace morvane
