// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/recording_host.h"

#include "platform/keyboard.h"

namespace morvane {

RecordingHost::RecordingHost(std::unique_ptr<Host> host, std::unique_ptr<GifWriter> from_start,
                             GifRecorder::Timing timing, std::uint64_t every_polls,
                             Process& process)
    : host_(std::move(host)),
      from_start_(from_start != nullptr),
      recording_(std::move(from_start), timing, process),
      timing_(timing),
      every_polls_(every_polls) {
  if (from_start_) end_signals_.emplace();
  own_frames_ = host_->RecordsItsOwnFrames(recording_);
}

void RecordingHost::ShowPicture(const PixelStore& store, const Palette& palette) {
  // With the first picture, before the host is told of it: a host that records its own
  // frames takes the recording over once it shows the picture.
  if (store_ == nullptr) recording_.Begin(palette);
  store_ = &store;
  host_->ShowPicture(store, palette);
}

void RecordingHost::GiveBackDisplay() {
  // A host with frames of its own ends a recording under way with the last it presents, on
  // its own thread, which has ended once the display is given back.
  if (own_frames_) host_->GiveBackDisplay();
  recording_.Stop(store_);
  if (!own_frames_) host_->GiveBackDisplay();
}

void RecordingHost::Attend(Keyboard& keyboard) {
  const bool taking = !own_frames_ && store_ != nullptr && recording_.under_way();
  if (taking) OfferAt(keyboard.polls());
  if (end_signals_ && EndSignals::Raised()) keyboard.RequestEnd();
  host_->Attend(keyboard);
  if (taking) keyboard.SetAttentionNoLaterThan(next_frame_at_);
}

void RecordingHost::OfferAt(std::uint64_t poll) {
  if (timing_ == GifRecorder::Timing::kEveryPicture) {
    if (poll < next_frame_at_) return;
    recording_.Offer(*store_);
  } else {
    recording_.Offer(*store_, GifRecorder::Clock::now());
  }
  next_frame_at_ = poll + every_polls_;
}

}  // namespace morvane
