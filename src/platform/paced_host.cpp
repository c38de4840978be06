// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/paced_host.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/keyboard.h"

namespace morvane {

namespace {

// How often a wait looks whether another thread has called for attention.
constexpr auto kWaitSlice = std::chrono::milliseconds(5);
// The shortest span over which the rate is measured.
constexpr auto kMeasureSpan = std::chrono::milliseconds(100);
// A turn of the host longer than this (a hold) is no part of the loop's rate.
constexpr auto kLongTurn = std::chrono::milliseconds(50);

bool Interrupted(const Keyboard& keyboard) {
  return !keyboard.queue_empty() || keyboard.end_requested() || keyboard.break_requested();
}

}  // namespace

PacedHost::PacedHost(std::unique_ptr<Host> host, LivePace& pace)
    : host_(std::move(host)), pace_(pace) {
  TakePace(0);
}

void PacedHost::TakePace(std::uint64_t polls) {
  limit_ = pace_.limit();
  if (limit_ == LivePace::kFullSpeed) {
    pacer_.reset();
  } else {
    pacer_.emplace(limit_);
  }
  batch_ends_at_ = polls;
  // What was measured belongs to the old pace.
  measured_.reset();
  measured_waited_ = false;
  span_open_ = false;
}

void PacedHost::StartMeasuring(std::uint64_t polls, Clock::time_point now) {
  span_polls_ = polls;
  span_began_ = now;
  span_open_ = true;
  span_waited_ = false;
}

void PacedHost::Measure(std::uint64_t polls, Clock::time_point now) {
  if (!span_open_ || polls < span_polls_) {
    StartMeasuring(polls, now);
    return;
  }
  const std::chrono::duration<double> span = now - span_began_;
  if (span < kMeasureSpan) return;
  measured_ = static_cast<double>(polls - span_polls_) / span.count();
  measured_waited_ = span_waited_;
  StartMeasuring(polls, now);
}

void PacedHost::AttendHost(Keyboard& keyboard) {
  const auto began = Clock::now();
  host_->Attend(keyboard);
  if (Clock::now() - began > kLongTurn) span_open_ = false;
}

void PacedHost::Attend(Keyboard& keyboard) {
  const std::uint64_t polls = keyboard.polls();
  Measure(polls, Clock::now());
  if (pace_.Apply(measured_, measured_waited_) || pace_.limit() != limit_) TakePace(polls);
  if (pacer_ && polls >= batch_ends_at_) {
    const Clock::time_point until = pacer_->BatchEnds(polls, Clock::now());
    if (Clock::now() < until) span_waited_ = true;
    for (auto now = Clock::now(); now < until; now = Clock::now()) {
      if (keyboard.attention_due()) {
        // Served now rather than after the wait: keys, a frame asked for, a new pace.
        keyboard.SetAttentionAt(Keyboard::kNever);
        AttendHost(keyboard);
        if (Interrupted(keyboard) || pace_.Apply(measured_, measured_waited_)) break;
        continue;
      }
      std::this_thread::sleep_until(std::min(until, now + kWaitSlice));
    }
    batch_ends_at_ = polls + pacer_->batch_passes();
  }
  AttendHost(keyboard);
  if (pace_.limit() != limit_) {
    TakePace(polls);
    keyboard.SetAttentionNoLaterThan(polls + 1);
  } else if (pacer_) {
    keyboard.SetAttentionNoLaterThan(batch_ends_at_);
  }
}

void PacedHost::IdleUntilInput(Keyboard& keyboard) {
  span_open_ = false;
  host_->IdleUntilInput(keyboard);
}

}  // namespace morvane
