// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/window_events.h"

#include <cstdlib>

#include "hosts/window/sdl_keys.h"

namespace morvane {

namespace {

// How far the mouse must move, in the window's pixels, to end an unattended run.
constexpr int kMouseMoveThatCounts = 10;

}  // namespace

// Turns SDL events into calls on the link and the pace, or into a request that the caller carries
// out on the window. The input mode filters keys and mouse first; key events that get past it go
// through the press reader, and Act carries out what it makes of them. Quit and close requests are
// not counted as input, so they end the run in every mode, even when no key is read.
WindowEvents::ForTheWindow WindowEvents::Handle(const SDL_Event& event) {
  const bool input = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP ||
                     event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN;
  if (input && input_ == Input::kNone) return ForTheWindow::kNothing;
  if (input && input_ == Input::kEndsTheRun) {
    // A key release is swallowed without ending the run, so letting go of a key pressed before the
    // window opened does not count. The type is tested before MouseMoved, as the motion fields
    // hold meaning only in a motion event.
    const bool ends = event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN ||
                      (event.type == SDL_MOUSEMOTION && MouseMoved(event.motion.x, event.motion.y));
    if (ends) link_.EndRun();
    return ForTheWindow::kNothing;
  }
  switch (event.type) {
    case SDL_QUIT:
      link_.EndRun();
      return ForTheWindow::kNothing;
    case SDL_WINDOWEVENT:
      return OnWindowEvent(event.window);
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      return Act(presses_.Press(PositionOf(key.scancode, key.sym), TypedCharacter(key.sym),
                                ModifiersOf(key.mod), event.key.repeat != 0));
    }
    case SDL_KEYUP:
      return Act(presses_.Release(PositionOf(event.key.keysym.scancode, event.key.keysym.sym)));
    default:
      return ForTheWindow::kNothing;
  }
}

WindowEvents::ForTheWindow WindowEvents::OnWindowEvent(const SDL_WindowEvent& event) {
  // Only a size change returns early. Closing and losing the focus do their work and then ask for
  // a redraw as well.
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      link_.EndRun();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      presses_.FocusLost();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return ForTheWindow::kSizeChanged;
    default:
      break;
  }
  // Anything else (shown, exposed, resized) may need the picture drawn anew.
  return ForTheWindow::kRedraw;
}

// The first position stays the origin for good, so slow drift adds up. With x first seen at 100,
// 110 does not count but 111 and 89 do; each axis is measured alone, so 10 across and 10 down
// together do not count.
bool WindowEvents::MouseMoved(int x, int y) {
  if (!mouse_seen_) {
    mouse_seen_ = true;
    mouse_x_ = x;
    mouse_y_ = y;
    return false;
  }
  return std::abs(x - mouse_x_) > kMouseMoveThatCounts ||
         std::abs(y - mouse_y_) > kMouseMoveThatCounts;
}

WindowEvents::ForTheWindow WindowEvents::Act(const KeyPressReader::Action& action) {
  using Kind = KeyPressReader::Action::Kind;
  switch (action.kind) {
    case Kind::kNothing:
      break;
    case Kind::kKey:
      link_.PostKey(action.key);
      break;
    case Kind::kBreak:
      link_.Break();
      break;
    case Kind::kPause:
      link_.Pause();
      break;
    case Kind::kSlower:
      // The pace is changed first, so that the new one is already set when the call for attention
      // goes out.
      pace_.Slower();
      link_.CallAttention();
      break;
    case Kind::kFaster:
      pace_.Faster();
      link_.CallAttention();
      break;
    case Kind::kFullScreen:
      return ForTheWindow::kToggleFullScreen;
    case Kind::kScreenshot:
      return ForTheWindow::kScreenshot;
    case Kind::kRecord:
      return ForTheWindow::kRecord;
  }
  return ForTheWindow::kNothing;
}

}  // namespace morvane
