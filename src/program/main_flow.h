// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/platform.h"
#include "program/services.h"
#include "program/walker_state.h"

namespace morvane {

// Draws the title panel and its six lines in colour 10, then waits for a key.
void ShowTitleScreen(Services& services);

// Builds the doodling screen (the frame, the black field inside it, the prompt), puts the
// walker in the middle, stamps the start time and picks the first doodle colour.
void StartDoodling(WalkerState& state, Services& services);

// StartDoodling, then the doodling loop (one walk step, one colour check, one pixel and
// one poll a pass; see RunDoodlingLoop) until a key ends it.
void RunDoodling(WalkerState& state, Services& services);

// Polls the keyboard until a key comes; the key is dropped.
void WaitForKey(Services& services);

// The main flow, from the title screen to the end; never returns (the run ends through
// EndProgram or a run-time error).
[[noreturn]] void RunMainFlow(Services& services);

// Sets up the screen, console and generator of a run on this platform, runs the main
// flow and gives back the exit status with which the run ended.
int RunMorvane(Platform& platform);

}  // namespace morvane
