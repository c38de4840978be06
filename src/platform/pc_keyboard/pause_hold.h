// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <condition_variable>
#include <mutex>

namespace morvane {

// The PC's Pause key. Once it is pressed, the program is held at its next keyboard
// attention point, its thread asleep, until another key is pressed; that key ends the hold
// and is never passed on. Ctrl+Break ends the hold and then breaks as it always does, and
// the end of the run (the window closed, an end signal) ends it too. Keys that only change
// how others read (Shift, Ctrl, Alt, the lock keys) and the host's own keys do not count.
//
// The thread that reads the host's keys tells the hold what comes; the program's thread
// waits in it. A hold that begins and ends before the program's thread comes by holds
// nothing.
class PauseHold {
 public:
  // --- The thread that reads the keys ---
  // Pause was pressed: true when the hold begins. A Pause during the hold is another key:
  // it ends the hold, swallowed.
  bool PausePressed();
  // A key the program would see was pressed: true when it ends the hold and is swallowed.
  bool SwallowsKey();
  // Ctrl+Break or the end of the run: the hold ends, and what ended it goes on as usual.
  void Release();
  bool held() const;

  // --- The program's thread, at the keyboard's attention point ---
  // Returns at once unless the program is held; otherwise sleeps until the hold ends.
  // True when it slept.
  bool WaitWhileHeld();

 private:
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool held_ = false;
};

}  // namespace morvane
