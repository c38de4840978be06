// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/key.h"

namespace morvane {

// What the window's thread has for the program's thread: keys in the order typed, a
// pending break request (one raised before the keyboard was known), and the end of the
// run. The program's thread takes it all at its keyboard's attention point, or sleeps
// here while a key wait finds nothing.
class KeyInbox {
 public:
  // --- The window's thread (or any) ---
  void PostKey(Key key);
  void PostBreak();
  void PostEnd();

  // --- The program's thread ---
  struct Taken {
    bool break_requested = false;
    bool end_requested = false;
  };
  // Hands every waiting key to `type`, oldest first, and takes the pending break request;
  // says whether there was one and whether the run is to end.
  template <typename Type>
  Taken Take(Type&& type) {
    std::lock_guard lock(mutex_);
    for (const Key& key : keys_) type(key);
    keys_.clear();
    const Taken taken{break_requested_, end_requested_};
    break_requested_ = false;
    return taken;
  }
  // Blocks until a key is waiting or the end has been posted. A break request alone does
  // not end the wait: the program honours it when the next key is taken.
  void WaitForInput();
  // The same, returning by `until` at the latest.
  void WaitForInputUntil(std::chrono::steady_clock::time_point until);

 private:
  std::mutex mutex_;
  std::condition_variable input_;
  std::deque<Key> keys_;
  bool break_requested_ = false;
  bool end_requested_ = false;
};

}  // namespace morvane
