// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <chrono>

#include "platform/key.h"
#include "platform/pc_keyboard/key_inbox.h"
#include "platform/pc_keyboard/pause_hold.h"

namespace morvane {

class Keyboard;

// The window's thread's way to the program's keyboard: the keys it posts, the Pause key's
// hold, the break, the end of the run, and its calls for the keyboard's attention. The
// program's thread makes its keyboard known here at every attention point and key wait, and
// takes there what was posted.
class KeyboardLink {
 public:
  // --- The window's thread ---
  // A key for the program, unless it ends the Pause key's hold (and is swallowed).
  void PostKey(Key key);
  // Ctrl+Break: ends a hold, then breaks (at once, once the keyboard is known).
  void Break();
  // The Pause key: a hold begins, or ends.
  void Pause();
  // The run is to end (the window closed, an end signal): ends a hold; posted once.
  void EndRun();
  // Makes the program's thread come to its keyboard's attention point.
  void CallAttention();

  // --- The program's thread ---
  // The keyboard the posts are for, from its first attention point on. It must outlive
  // every call of the window's thread: the keyboard is forgotten only once that has ended.
  void Know(Keyboard& keyboard) { keyboard_.store(&keyboard, std::memory_order_release); }
  void Forget() { keyboard_.store(nullptr, std::memory_order_release); }
  // Hands the keyboard the keys posted, in order, and the break and the end if posted.
  void Deliver(Keyboard& keyboard);
  // Blocks until a key is posted or the end.
  void WaitForInput() { inbox_.WaitForInput(); }
  // The same, returning by `until` at the latest.
  void WaitForInputUntil(std::chrono::steady_clock::time_point until) {
    inbox_.WaitForInputUntil(until);
  }
  bool held() const { return pause_.held(); }
  // Sleeps until the hold ends, if one is on.
  void WaitWhileHeld() { pause_.WaitWhileHeld(); }

 private:
  KeyInbox inbox_;
  PauseHold pause_;
  std::atomic<Keyboard*> keyboard_{nullptr};
  bool end_posted_ = false;  // the window's thread only
};

}  // namespace morvane
