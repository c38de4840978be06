// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keyboard/key_inbox.h"

namespace morvane {

void KeyInbox::PostKey(Key key) {
  {
    std::lock_guard lock(mutex_);
    keys_.push_back(key);
  }
  input_.notify_one();
}

// Wakes nobody, since neither wait tests the break flag.
void KeyInbox::PostBreak() {
  std::lock_guard lock(mutex_);
  break_requested_ = true;
}

void KeyInbox::PostEnd() {
  {
    std::lock_guard lock(mutex_);
    end_requested_ = true;
  }
  input_.notify_one();
}

void KeyInbox::WaitForInput() {
  std::unique_lock lock(mutex_);
  // The condition is tested under the lock before sleeping, so a key posted earlier is not missed.
  // Take leaves the end flag set, so later waits return at once.
  input_.wait(lock, [this] { return !keys_.empty() || end_requested_; });
}

void KeyInbox::WaitForInputUntil(std::chrono::steady_clock::time_point until) {
  std::unique_lock lock(mutex_);
  input_.wait_until(lock, until, [this] { return !keys_.empty() || end_requested_; });
}

}  // namespace morvane
