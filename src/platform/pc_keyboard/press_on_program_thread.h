// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/pc_keyboard/key_press_reader.h"

namespace morvane {

class Keyboard;
class LivePace;
class PauseHold;

// What a host that reads its keys on the program's thread (a terminal, a page) does with a
// press the PC keyboard's rules have read: a key for the program goes to the keyboard
// unless it ends a Pause hold, Ctrl+Break ends the hold and breaks, Pause begins the hold
// (from the next attention point), and the pace keys halve and double the pace. False for
// the host's own keys (full screen, screenshot, recording), which the host acts on itself.
bool ActOnPress(const KeyPressReader::Action& action, Keyboard& keyboard, PauseHold& pause,
                LivePace& pace);

}  // namespace morvane
