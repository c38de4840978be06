// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keyboard/press_on_program_thread.h"

#include "platform/keyboard.h"
#include "platform/pacing/live_pace.h"
#include "platform/pc_keyboard/pause_hold.h"

namespace morvane {

// Sorts a press by its kind and hands it to the hold, the keyboard or the pace without ever
// sleeping itself: Pause only sets the hold's state, and the wait happens in WaitWhileHeld.
bool ActOnPress(const KeyPressReader::Action& action, Keyboard& keyboard, PauseHold& pause,
                LivePace& pace) {
  using Kind = KeyPressReader::Action::Kind;
  switch (action.kind) {
    case Kind::kNothing:
      return true;
    case Kind::kKey:
      // Asking also ends the hold, so it must happen exactly once for each key.
      if (!pause.SwallowsKey()) keyboard.Type(action.key);
      return true;
    case Kind::kBreak:
      pause.Release();
      keyboard.RaiseBreak();
      return true;
    case Kind::kPause:
      // Begun or ended, the press is used up, so the result does not matter.
      pause.PausePressed();
      return true;
    case Kind::kSlower:
      pace.Slower();
      return true;
    case Kind::kFaster:
      pace.Faster();
      return true;
    case Kind::kFullScreen:
    case Kind::kScreenshot:
    case Kind::kRecord:
      return false;
  }
  return false;
}

}  // namespace morvane
