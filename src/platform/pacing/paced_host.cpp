// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pacing/paced_host.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/keyboard.h"

namespace morvane {

namespace {

// How often a wait looks whether another thread has called for attention.
constexpr auto kWaitSlice = std::chrono::milliseconds(5);
// A turn of the host longer than this (a hold) is no part of the loop's rate.
constexpr auto kLongTurn = std::chrono::milliseconds(50);

bool Interrupted(const Keyboard& keyboard) {
  return !keyboard.queue_empty() || keyboard.end_requested() || keyboard.break_requested();
}

}  // namespace

PacedHost::PacedHost(std::unique_ptr<Host> host, LivePace& pace)
    : host_(std::move(host)), keeper_(pace) {}

void PacedHost::AttendHost(Keyboard& keyboard) {
  const auto began = Clock::now();
  host_->Attend(keyboard);
  if (Clock::now() - began > kLongTurn) keeper_.Interrupted();
}

void PacedHost::Attend(Keyboard& keyboard) {
  const std::uint64_t polls = keyboard.polls();
  keeper_.Update(polls, Clock::now());
  if (const auto until = keeper_.BatchWait(polls, Clock::now())) {
    for (auto now = Clock::now(); now < *until; now = Clock::now()) {
      if (keyboard.attention_due()) {
        // Served now rather than after the wait: keys, a frame asked for, a new pace.
        keyboard.SetAttentionAt(Keyboard::kNever);
        AttendHost(keyboard);
        if (Interrupted(keyboard) || keeper_.ApplyAsked()) break;
        continue;
      }
      std::this_thread::sleep_until(std::min(*until, now + kWaitSlice));
    }
  }
  AttendHost(keyboard);
  if (keeper_.limit_changed()) {
    keeper_.Retake(polls);
    keyboard.SetAttentionNoLaterThan(polls + 1);
  } else if (const auto batch_end = keeper_.batch_ends_at()) {
    keyboard.SetAttentionNoLaterThan(*batch_end);
  }
}

void PacedHost::IdleUntilInput(Keyboard& keyboard) {
  keeper_.Interrupted();
  host_->IdleUntilInput(keyboard);
}

void PacedHost::IdleUntilInputBy(Keyboard& keyboard, Clock::time_point until) {
  keeper_.Interrupted();
  host_->IdleUntilInputBy(keyboard, until);
}

}  // namespace morvane
