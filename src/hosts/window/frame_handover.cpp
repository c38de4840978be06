// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/frame_handover.h"

#include <algorithm>
#include <cstring>

namespace morvane {

// Carries frames between two threads by copying just the columns that differ. HandOver compares
// the live rows with its own copy and gathers the differences under the mutex until Take applies
// and clears them.
RowChange CompareRows(const ColorNumber* a, const ColorNumber* b) {
  constexpr int kWidth = PixelStore::kWidth;
  if (std::memcmp(a, b, kWidth) == 0) return {};
  // The rows are known to differ, so both scans stop without a bound: differences at columns 5 and
  // 9 give 5 to 9.
  int left = 0;
  while (a[left] == b[left]) ++left;
  int right = kWidth - 1;
  while (a[right] == b[right]) --right;
  return {static_cast<std::int16_t>(left), static_cast<std::int16_t>(right)};
}

void FrameHandover::HandOver(const PixelStore& live) {
  std::lock_guard lock(mutex_);
  for (int y = 0; y < PixelStore::kHeight; ++y) {
    const RowChange change = CompareRows(live.Row(y), handed_.Row(y));
    if (change.empty()) continue;
    std::memcpy(handed_.Row(y) + change.left, live.Row(y) + change.left,
                static_cast<std::size_t>(change.right - change.left + 1));
    // Frames not taken add up: 10 to 20, then 50 to 60, becomes 10 to 60. An empty change leaves
    // the other's bounds as they are.
    RowChange& pending = pending_[static_cast<std::size_t>(y)];
    pending.left = std::min(pending.left, change.left);
    pending.right = std::max(pending.right, change.right);
  }
  fresh_ = true;
  requested_.store(false, std::memory_order_release);
}

bool FrameHandover::Take(PixelStore& frame, PictureChange& change) {
  std::lock_guard lock(mutex_);
  if (!fresh_) return false;
  for (int y = 0; y < PixelStore::kHeight; ++y) {
    RowChange& pending = pending_[static_cast<std::size_t>(y)];
    // Empty rows are written too, replacing what an earlier Take left there.
    change[static_cast<std::size_t>(y)] = pending;
    if (pending.empty()) continue;
    std::memcpy(frame.Row(y) + pending.left, handed_.Row(y) + pending.left,
                static_cast<std::size_t>(pending.right - pending.left + 1));
    pending = RowChange{};
  }
  fresh_ = false;
  return true;
}

}  // namespace morvane
