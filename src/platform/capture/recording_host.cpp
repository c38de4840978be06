// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/recording_host.h"

#include "platform/keyboard.h"

namespace morvane {

void RecordingHost::ShowPicture(const PixelStore& store, const Palette& palette) {
  store_ = &store;
  host_->ShowPicture(store, palette);
}

void RecordingHost::GiveBackDisplay() {
  recorder_->Finish(store_);
  host_->GiveBackDisplay();
}

void RecordingHost::Attend(Keyboard& keyboard) {
  const std::uint64_t poll = keyboard.polls();
  if (store_ != nullptr && timing_ == GifRecorder::Timing::kEveryPicture) {
    if (poll >= next_frame_at_) {
      recorder_->Take(*store_);
      next_frame_at_ = poll + every_polls_;
    }
  } else if (store_ != nullptr) {
    const auto now = GifRecorder::Clock::now();
    if (!taken_at_ || now - *taken_at_ >= GifRecorder::kShortestFrame) {
      recorder_->Take(*store_, now);
      taken_at_ = now;
    }
    next_frame_at_ = poll + every_polls_;
  }
  if (EndSignals::Raised()) keyboard.RequestEnd();
  host_->Attend(keyboard);
  if (store_ != nullptr) keyboard.SetAttentionNoLaterThan(next_frame_at_);
}

}  // namespace morvane
