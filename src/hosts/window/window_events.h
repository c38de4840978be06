// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL.h>

#include "hosts/window/keyboard_link.h"
#include "platform/pacing/live_pace.h"
#include "platform/pc_keyboard/key_press_reader.h"

namespace morvane {

// The window's events as the window's thread reads them: the presses of the keys as the PC
// keyboard's (keys, the break, Pause, the pace), passed to the program through the link,
// and what the window must see to itself, which the caller is told.
class WindowEvents {
 public:
  // What an event asks of the window itself.
  enum class ForTheWindow {
    kNothing,
    kRedraw,            // the picture may need drawing anew (shown, exposed, resized)
    kSizeChanged,       // the window has its new size, and the picture needs drawing anew
    kToggleFullScreen,  // Alt+Enter
    kScreenshot,        // Print Screen, Ctrl+Alt+S
    kRecord,            // Ctrl+Alt+R
  };

  WindowEvents(KeyboardLink& link, LivePace& pace) : link_(link), pace_(pace) {}

  ForTheWindow Handle(const SDL_Event& event);

 private:
  ForTheWindow OnWindowEvent(const SDL_WindowEvent& event);
  ForTheWindow Act(const KeyPressReader::Action& action);

  KeyboardLink& link_;
  LivePace& pace_;
  KeyPressReader presses_;
};

}  // namespace morvane
