// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/unattended/unattended_host.h"

#include <algorithm>

#include "platform/keyboard.h"

namespace morvane {

namespace {

// The key typed for the user: the space bar, which the program takes as any other.
constexpr Key kSpace{' ', 0x39};

}  // namespace

void UnattendedHost::GiveBackDisplay() {
  if (!flow_.another_run()) host_->GiveBackDisplay();
}

void UnattendedHost::Attend(Keyboard& keyboard) {
  host_->Attend(keyboard);
  // A key already waiting ends the stage by itself.
  if (keyboard.queue_empty() && !keyboard.end_requested() &&
      flow_.KeyDue(keyboard.polls(), UnattendedFlow::Clock::now())) {
    keyboard.Type(kSpace);
    flow_.KeyTyped();
  }
  // The host may have set its own attention point past the stage's end.
  if (const auto due = flow_.due_at_poll()) keyboard.SetAttentionNoLaterThan(*due);
}

void UnattendedHost::IdleUntilInput(Keyboard& keyboard) {
  if (const auto due = flow_.due_at()) {
    host_->IdleUntilInputBy(keyboard, *due);
  } else {
    host_->IdleUntilInput(keyboard);
  }
  AttendIfDue(keyboard);
}

void UnattendedHost::IdleUntilInputBy(Keyboard& keyboard,
                                      std::chrono::steady_clock::time_point until) {
  const auto due = flow_.due_at();
  host_->IdleUntilInputBy(keyboard, due ? std::min(until, *due) : until);
  AttendIfDue(keyboard);
}

void UnattendedHost::AttendIfDue(Keyboard& keyboard) {
  if (flow_.KeyDue(keyboard.polls() + 1, UnattendedFlow::Clock::now())) keyboard.CallAttention();
}

}  // namespace morvane
