// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/keyboard_link.h"

#include "platform/keyboard.h"

namespace morvane {

void KeyboardLink::PostKey(Key key) {
  if (pause_.SwallowsKey()) return;
  inbox_.PostKey(key);
  CallAttention();
}

void KeyboardLink::Break() {
  pause_.Release();
  if (Keyboard* keyboard = keyboard_.load(std::memory_order_acquire)) {
    keyboard->RaiseBreak();
  } else {
    inbox_.PostBreak();
    CallAttention();
  }
}

void KeyboardLink::Pause() {
  if (pause_.PausePressed()) CallAttention();
}

void KeyboardLink::EndRun() {
  if (end_posted_) return;
  end_posted_ = true;
  pause_.Release();
  inbox_.PostEnd();
  CallAttention();
}

void KeyboardLink::CallAttention() {
  // Before the keyboard is known its attention point is still the first poll.
  if (Keyboard* keyboard = keyboard_.load(std::memory_order_acquire)) keyboard->CallAttention();
}

void KeyboardLink::Deliver(Keyboard& keyboard) {
  // The attention point is left as Keyboard::Attend set it ("never"), unless the window's
  // thread has called for attention again meanwhile.
  const KeyInbox::Taken taken = inbox_.Take([&keyboard](Key key) { keyboard.Type(key); });
  if (taken.break_requested) keyboard.RaiseBreak();
  if (taken.end_requested) keyboard.RequestEnd();
}

}  // namespace morvane
