// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/environment.h"
#include "platform/host.h"
#include "platform/pacing/live_pace.h"
#include "platform/pc_keyboard/key_script.h"
#include "platform/process.h"
#include "platform/terminal_symbols.h"

namespace morvane {

// How the native hosts are made: what the command line's entry point asks of each. Each
// host defines its own maker in its folder, and a build links the hosts it has.

// Without a window: the picture in memory (and in the snapshots), the keyboard a script.
std::unique_ptr<Host> MakeHeadlessHost(KeyScript script, Process& process);

// A host that cannot show the picture at all, for the reason given: the first mode
// selection fails on it.
std::unique_ptr<Host> MakeNoDisplayHost(std::string why);

// How the window is shown (--scale, --fullscreen, --verbose), and whether it is a window of
// another program's to draw into (-root, -window-id, XSCREENSAVER_WINDOW).
struct WindowSettings {
  // The handed window that stands for the whole screen (X's root window).
  static constexpr std::uint64_t kRootWindow = 0;

  std::optional<int> scale;  // each pixel this many times as large; else the largest that fits
  bool fullscreen = false;   // starts in full screen
  bool verbose = false;      // the display libraries' messages, and how the picture is shown
  // The window to draw into, by its X id, instead of a window of its own: the picture is
  // scaled into it by whole factors, centred on black, and no key or mouse is read there
  // (its owner, a screensaver, has them).
  std::optional<std::uint64_t> handed_window;
  // Unattended in a window of its own: any key, a click or a movement of the mouse ends the
  // run, as a screensaver ends.
  bool ends_on_input = false;
};

// The host that shows the picture in a window on the desktop and reads the keyboard from
// it. Its window lives on a thread of its own, so that the program's loop never waits for
// the screen. Its keys for the pace change `pace`.
// The window is opened here, before the program runs; when the settings ask for more than
// the desktop has room for (the scale), nothing, with `usage_error` a line saying so.
// The run's recordings (--record, and Ctrl+Alt+R to Ctrl+Alt+R) take the frames it presents
// (see Host::RecordsItsOwnFrames).
std::unique_ptr<Host> MakeWindowHost(const WindowSettings& settings, Process& process,
                                     LivePace& pace, std::string& usage_error);

// The host that shows the picture in the terminal the program runs in (standard input and
// output), with pixel graphics where the terminal has them and half blocks everywhere else,
// and reads the keyboard from it (--terminal, or the choice when no display is reachable).
// It draws on the program's thread at the keyboard's attention points, never more than
// the terminal takes in.
// Its own keys act as in a window: Pause holds the program, Ctrl+Alt+Minus and Plus change
// the pace, Ctrl+Alt+S saves the picture in the current folder. Unattended (the screensaver),
// any key ends the run instead, as a screensaver ends.
std::unique_ptr<Host> MakeTerminalHost(const Environment& environment, LivePace& pace,
                                       Process& process,
                                       TerminalSymbols symbols = TerminalSymbols::kBlocks,
                                       bool unattended = false);

// Whether standard input and standard output are both a terminal.
bool StandardStreamsAreTerminal();

}  // namespace morvane
