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

  // What the keyboard and the mouse do: the keys are the program's (and the window's own);
  // any key, click or movement of the mouse ends the run (unattended, a screensaver); or
  // nothing is read at all (a window handed over, whose owner has the input).
  enum class Input { kKeys, kEndsTheRun, kNone };

  WindowEvents(KeyboardLink& link, LivePace& pace, Input input = Input::kKeys)
      : link_(link), pace_(pace), input_(input) {}

  ForTheWindow Handle(const SDL_Event& event);

 private:
  ForTheWindow OnWindowEvent(const SDL_WindowEvent& event);
  ForTheWindow Act(const KeyPressReader::Action& action);
  // Unattended: whether the mouse has moved far enough from where it was first seen to
  // count (a window opening under the pointer, or a nudge of the desk, does not).
  bool MouseMoved(int x, int y);

  KeyboardLink& link_;
  LivePace& pace_;
  const Input input_;
  KeyPressReader presses_;
  bool mouse_seen_ = false;
  int mouse_x_ = 0;  // where the mouse was first seen
  int mouse_y_ = 0;
};

}  // namespace morvane
