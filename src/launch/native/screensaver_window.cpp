// SPDX-License-Identifier: GPL-2.0-or-later
#include "launch/native/screensaver_window.h"

#include <cstdint>
#include <optional>

#include "launch/host_option_table.h"
#include "platform/process.h"

namespace morvane {

// Settles the environment's window id after the command line has been parsed, so that choices made
// there come first; options change only when the value passes both checks, and an unset or empty
// variable counts as success.
bool TakeScreensaverWindow(HostOptions& options, const Environment& environment,
                           std::string& error) {
  if (options.headless || options.terminal || options.window_id) return true;
  const std::optional<std::string> value = environment("XSCREENSAVER_WINDOW");
  if (!value || value->empty()) return true;
  std::uint64_t id = 0;
  if (!ParseWindowId(*value, id)) {
    error = "XSCREENSAVER_WINDOW " + Quoted(*value) +
            " is not a window's id (a whole number, decimal or 0x hexadecimal)";
    return false;
  }
  // An id that does not parse is reported before this clash; with both options set, the message
  // names --scale.
  if (options.scale || options.fullscreen) {
    error = std::string("XSCREENSAVER_WINDOW names a window to draw into, which ") +
            (options.scale ? "--scale" : "--fullscreen") + " cannot go with";
    return false;
  }
  options.window_id = id;
  return true;
}

}  // namespace morvane
