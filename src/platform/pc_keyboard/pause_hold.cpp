// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keyboard/pause_hold.h"

namespace morvane {

// One flag under one mutex carries the hold between the two threads. Whatever clears it notifies
// after unlocking, so the woken thread does not run straight into a held mutex.
bool PauseHold::PausePressed() {
  {
    std::lock_guard lock(mutex_);
    held_ = !held_;
    if (held_) return true;
  }
  released_.notify_all();
  return false;
}

bool PauseHold::SwallowsKey() {
  {
    std::lock_guard lock(mutex_);
    if (!held_) return false;
    held_ = false;
  }
  released_.notify_all();
  return true;
}

void PauseHold::Release() {
  {
    std::lock_guard lock(mutex_);
    held_ = false;
  }
  released_.notify_all();
}

bool PauseHold::held() const {
  std::lock_guard lock(mutex_);
  return held_;
}

bool PauseHold::WaitWhileHeld() {
  std::unique_lock lock(mutex_);
  if (!held_) return false;
  // Rechecks the flag, so a spurious wakeup goes back to sleep.
  released_.wait(lock, [this] { return !held_; });
  return true;
}

}  // namespace morvane
