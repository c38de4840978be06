// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

namespace morvane {

// One host option, as the parser knows it and as --help (and the manual page, made from
// the same table) describes it.
struct HostOptionDescription {
  std::string_view name;             // "--clock"
  std::string_view value;            // the value's placeholder, "HH:MM:SS[.hh]"; empty for a flag
  std::string_view summary;          // what it does, in a line; further lines after a '\n'
  std::string_view short_name = {};  // "-h", or empty
};

// Every host option, in the order --help lists them.
inline constexpr HostOptionDescription kHostOptionTable[] = {
    {"--headless", "", "run without a window (the picture is kept in memory)"},
    {"--terminal", "",
     "show the picture in this terminal (chosen by itself when no display\n"
     "server is reachable and standard input and output are a terminal)"},
    {"--keys", "SCRIPT",
     "(headless) type keys from a script, e.g. space,+1000,space,space\n"
     "items: key names (a-z 0-9 space enter esc tab backspace f1-f12\n"
     "up down left right home end pgup pgdn ins del minus equals\n"
     "lbracket rbracket semicolon quote backquote backslash comma\n"
     "period slash, with shift+, ctrl+ or alt+), ctrl+break, and\n"
     "+N to let N polls pass"},
    {"--clock", "HH:MM:SS[.hh]", "freeze the local time of day at that time"},
    {"--snapshot", "DIR", "write wait-1.png, wait-2.png and exit.png into DIR"},
    {"--stats", "", "print the doodling loop's passes and speed at the end"},
    {"--speed", "N",
     "doodle at most N passes per second (3000: a trail to follow);\n"
     "in a window Ctrl+Alt+Minus and Ctrl+Alt+Plus halve and double it"},
    {"--record", "FILE.gif", "record the run as an animated GIF into FILE.gif"},
    {"--record-every", "N",
     "(headless) a frame of the recording every N keyboard polls\n"
     "(default 100000), each shown for 1/50 s"},
    {"--terminal-symbols", "blocks|ascii",
     "(terminal) draw with half blocks (blocks, the default) or, for a\n"
     "font without the block characters, with blanks and text (ascii)"},
    {"--scale", "N", "(window) show each pixel N times as large"},
    {"--fullscreen", "", "(window) start in full screen; Alt+Enter toggles it"},
    {"--verbose", "",
     "(window) show the display libraries' own messages and how the\n"
     "picture reaches the screen"},
    {"--help", "", "show this help and exit", "-h"},
    {"--version", "", "show the version and exit"},
};

}  // namespace morvane
