// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

namespace morvane::manual_tool {

// One of the window's own keys, which the program never sees.
struct WindowKey {
  std::string_view keys;    // "Alt+Enter"
  std::string_view action;  // what it does, in a line
};

// The window's own keys, in the order the manual page lists them. A key the window host
// gains is added here, and the manual page's KEYS section follows.
inline constexpr WindowKey kWindowKeyTable[] = {
    {"Alt+Enter", "switches between the window and full screen"},
    {"Print Screen, Ctrl+Alt+S",
     "saves the picture as morvane-YYYYMMDD-HHMMSS.png (indexed) in the current folder"},
    {"Pause", "holds the program until the next key, which the program does not see"},
    {"Ctrl+Alt+Minus", "halves the pace of the doodling"},
    {"Ctrl+Alt+Plus", "doubles the pace of the doodling, or gives it its full speed again"},
    {"Ctrl+Alt+R",
     "starts and stops a recording into morvane-YYYYMMDD-HHMMSS.gif in the current folder"},
};

}  // namespace morvane::manual_tool
