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

}  // namespace

void PacedHost::Attend(Keyboard& keyboard) {
  const std::uint64_t polls = keyboard.polls();
  if (polls >= batch_ends_at_) {
    const Pacer::Clock::time_point until = pacer_.BatchEnds(polls, Pacer::Clock::now());
    for (auto now = Pacer::Clock::now(); now < until && !keyboard.attention_due();
         now = Pacer::Clock::now()) {
      std::this_thread::sleep_until(std::min(until, now + kWaitSlice));
    }
    batch_ends_at_ = polls + pacer_.batch_passes();
  }
  host_->Attend(keyboard);
  keyboard.SetAttentionNoLaterThan(batch_ends_at_);
}

}  // namespace morvane
