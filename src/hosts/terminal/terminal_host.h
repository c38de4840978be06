// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

#include "hosts/terminal/terminal_symbols.h"
#include "platform/environment.h"
#include "platform/host.h"
#include "platform/pacing/live_pace.h"
#include "platform/process.h"

namespace morvane {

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
