// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/unattended/unattended_flow.h"

#include "platform/keyboard.h"

namespace morvane {

void UnattendedFlow::BeginRun(Keyboard& keyboard) {
  keyboard_ = &keyboard;
  key_waits_ = 0;
  keys_taken_ = 0;
  stage_ = Stage::kNone;
  another_run_ = false;
}

void UnattendedFlow::KeyWaitBegins() {
  ++key_waits_;
  if (key_waits_ == 1) {
    Begin(Stage::kTitle, keyboard_->polls(), times_.title_wait);
  } else {
    Begin(Stage::kReport, keyboard_->polls(), times_.report_wait);
  }
  if (next_ != nullptr) next_->KeyWaitBegins();
}

void UnattendedFlow::KeyTaken(std::uint64_t poll) {
  ++keys_taken_;
  if (keys_taken_ == 1) {
    // The title's key: the doodling begins with the next poll.
    Begin(Stage::kDoodling, poll, times_.doodling);
  } else {
    // The doodling's key (the report is written before its wait begins), or the report's.
    stage_ = Stage::kNone;
  }
  if (next_ != nullptr) next_->KeyTaken(poll);
}

void UnattendedFlow::ProgramEnds(std::uint64_t polls) {
  // The program ends after its report's key, unless the end of input or a break ended it
  // sooner; the end of input may also have come with the report's key.
  another_run_ = keys_taken_ >= 3 && !keyboard_->end_requested();
  stage_ = Stage::kNone;
  if (!another_run_ && next_ != nullptr) next_->ProgramEnds(polls);
}

bool UnattendedFlow::KeyDue(std::uint64_t polls, Clock::time_point now) const {
  if (stage_ == Stage::kNone || key_typed_) return false;
  return polls_per_second_ ? polls >= due_at_poll_ : now >= due_at_time_;
}

std::optional<UnattendedFlow::Clock::time_point> UnattendedFlow::due_at() const {
  if (stage_ == Stage::kNone || key_typed_ || polls_per_second_) return std::nullopt;
  return due_at_time_;
}

std::optional<std::uint64_t> UnattendedFlow::due_at_poll() const {
  if (stage_ == Stage::kNone || key_typed_ || !polls_per_second_) return std::nullopt;
  return due_at_poll_;
}

void UnattendedFlow::Begin(Stage stage, std::uint64_t poll, std::chrono::milliseconds length) {
  stage_ = stage;
  key_typed_ = false;
  if (polls_per_second_) {
    // Whole seconds and the rest apart, so that the product stays within 64 bits for every
    // length and pace the options take.
    const auto ms = static_cast<std::uint64_t>(length.count());
    due_at_poll_ = poll + ms / 1000 * *polls_per_second_ + ms % 1000 * *polls_per_second_ / 1000;
    // Attended at that poll whatever else the host waits for.
    keyboard_->SetAttentionNoLaterThan(due_at_poll_);
  } else {
    due_at_time_ = Clock::now() + length;
  }
}

}  // namespace morvane
