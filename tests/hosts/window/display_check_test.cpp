// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/display_check.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace morvane {
namespace {

// Checks which cause is reported when no window can be shown, and which SDL drivers are worth
// trying, for given environment variables. EnvironmentOf stands in for the process's environment
// with a lookup in a map, so the cases neither read nor change the real one. The lambda holds its
// own copy of the map, so it may outlive the argument.
Environment EnvironmentOf(const std::map<std::string, std::string>& variables) {
  return [variables](const std::string& name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

// A driver that shows nothing is a failure unless SDL_VIDEODRIVER names it, even when DISPLAY is
// set as well. An empty DISPLAY counts as unset.
TEST(DisplayCheckTest, InvisibleDriversCountOnlyWhenAskedFor) {
  const struct {
    const char* driver;
    std::map<std::string, std::string> variables;
    std::optional<std::string> cause;
  } cases[] = {
      {"x11", {{"DISPLAY", ":0"}}, std::nullopt},
      {"wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, std::nullopt},
      {"kmsdrm", {}, std::nullopt},
      {"offscreen", {}, "no display server is reachable (DISPLAY is not set)"},
      {"dummy", {{"DISPLAY", ""}}, "no display server is reachable (DISPLAY is not set)"},
      {"evdev", {}, "no display server is reachable (DISPLAY is not set)"},
      {"offscreen", {{"DISPLAY", ":9"}}, "no display server is reachable at DISPLAY=:9"},
      {"dummy",
       {{"WAYLAND_DISPLAY", "wayland-1"}},
       "no display server is reachable at WAYLAND_DISPLAY=wayland-1"},
      {"dummy", {{"SDL_VIDEODRIVER", "dummy"}}, std::nullopt},
      {"offscreen", {{"SDL_VIDEODRIVER", "offscreen"}, {"DISPLAY", ":9"}}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InvisibleDriverCause(c.driver, EnvironmentOf(c.variables)), c.cause) << c.driver;
  }
}

TEST(DisplayCheckTest, VideoThatCannotStartNamesTheDriverAskedFor) {
  EXPECT_EQ(VideoStartCause("X11 not available", EnvironmentOf({{"SDL_VIDEODRIVER", "x11"}})),
            "the video driver SDL_VIDEODRIVER=x11 cannot be started: X11 not available");
  // With no driver asked for, the cause names the display and leaves SDL's own message out.
  EXPECT_EQ(VideoStartCause("No available video device", EnvironmentOf({})),
            "no display server is reachable (DISPLAY is not set)");
  EXPECT_EQ(VideoStartCause("", EnvironmentOf({{"DISPLAY", ":3"}})),
            "no display server is reachable at DISPLAY=:3");
}

TEST(DisplayCheckTest, DriversToTryAreTheVisibleOnes) {
  // The result keeps this list's order and spelling, as with KMSDRM in capitals.
  const std::vector<std::string> sdl = {"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};
  const struct {
    std::map<std::string, std::string> variables;
    std::string drivers;
  } cases[] = {
      {{}, "x11,KMSDRM"},  // Wayland's library would complain of XDG_RUNTIME_DIR
      {{{"DISPLAY", ":0"}}, "x11,KMSDRM"},
      {{{"XDG_RUNTIME_DIR", "/run/user/1000"}}, "x11,wayland,KMSDRM"},
      {{{"WAYLAND_DISPLAY", "/run/wayland-0"}}, "x11,wayland,KMSDRM"},
  };
  // Wayland is kept when either XDG_RUNTIME_DIR or WAYLAND_DISPLAY is set; the last case has only
  // the latter, as a full path.
  for (const auto& c : cases) EXPECT_EQ(VisibleDrivers(sdl, EnvironmentOf(c.variables)), c.drivers);
  // Nothing visible is left, so the list is empty.
  EXPECT_EQ(VisibleDrivers({"wayland", "dummy"}, EnvironmentOf({})), "");
}

}  // namespace
}  // namespace morvane
