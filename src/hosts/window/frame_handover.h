// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/pixel_store.h"

namespace morvane {

// The columns of one row that changed, left to right inclusive; empty when left > right.
struct RowChange {
  std::int16_t left = PixelStore::kWidth;
  std::int16_t right = -1;

  bool empty() const { return left > right; }
  friend bool operator==(const RowChange&, const RowChange&) = default;
};
// What changed in a picture, row by row.
using PictureChange = std::array<RowChange, PixelStore::kHeight>;

// Whole frames of the picture for a consumer on another thread (a window's presenter, a
// recorder). The program's thread draws the live picture without a pause; only at a
// keyboard attention point, which always falls between two passes of the loop, is the
// picture whole. There, when the consumer has asked for a frame, the program's thread copies
// the rows that changed since the last frame; the consumer takes them into a picture of its
// own whenever it likes, and learns which columns of which rows changed.
//
// The consumer must make the program's thread come to an attention point after asking
// (Keyboard::CallAttention); a key wait hands a frame over when it begins, asked for or not.
class FrameHandover {
 public:
  // --- The consumer's thread ---
  // Asks for the next frame; true when it was not asked for already (the caller then calls
  // for the keyboard's attention).
  bool Request() { return !requested_.exchange(true, std::memory_order_acq_rel); }
  // Brings `frame` up to the last frame handed over and fills `change` with what differs
  // from the frame taken before; false, with nothing changed, when no frame has been handed
  // over since. `frame` must be the picture of the consumer's last Take (all colour 0 at
  // first).
  bool Take(PixelStore& frame, PictureChange& change);

  // --- The program's thread, between two passes ---
  // Hands the picture over when a frame was asked for.
  void HandOverIfAsked(const PixelStore& live) {
    if (requested_.load(std::memory_order_acquire)) HandOver(live);
  }
  // Hands the picture over, asked for or not.
  void HandOver(const PixelStore& live);

 private:
  std::atomic<bool> requested_{false};
  std::mutex mutex_;
  // Under the mutex: the last frame handed over, what changed in it since the consumer's
  // last Take, and whether a frame came since.
  PixelStore handed_;
  PictureChange pending_;
  bool fresh_ = false;
};

// The columns in which two rows differ, or an empty change.
RowChange CompareRows(const ColorNumber* a, const ColorNumber* b);

}  // namespace morvane
