// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/keyboard.h"

#include "platform/host.h"
#include "platform/pc_keys.h"
#include "platform/run_record.h"

namespace morvane {

Key Keyboard::TakeKey() {
  const Key key = queue_.front();
  queue_.pop_front();
  has_news_ = !queue_.empty() || end_requested_;
  record_.KeyTaken(polls_);
  return key;
}

void Keyboard::IdleUntilInput() {
  host_.IdleUntilInput(*this);
}

void Keyboard::Type(Key key) {
  if (enhanced_) {
    queue_.push_back(key);
  } else if (const auto standard = ReadThroughStandard(key)) {
    queue_.push_back(*standard);
  }
  has_news_ = !queue_.empty() || end_requested_;
}

void Keyboard::Attend() {
  // Cleared before the host looks, so that a call for attention from another thread
  // while the host is delivering is not lost.
  attention_at_.store(kNever, std::memory_order_relaxed);
  host_.Attend(*this);
}

}  // namespace morvane
