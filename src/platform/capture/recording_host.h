// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/capture/gif_recorder.h"
#include "platform/capture/gif_writer.h"
#include "platform/capture/recording.h"
#include "platform/end_signals.h"
#include "platform/host.h"

namespace morvane {

class Process;

// Any host, recorded: the run's Recording, that of --record (`from_start`) from the first
// picture to the end, and those the host starts with its own key. A host that shows whole
// frames on a thread of its own (a window) offers the recording the frames it presents (see
// Host::RecordsItsOwnFrames). Any other host's picture is offered at the keyboard's
// attention points, which this brings forward to every `every_polls` polls (--record-every)
// while a recording is under way, so a poll still costs one compare. With kEveryPicture
// (headless) a frame is taken at the first poll once the picture is shown, every
// `every_polls` polls after it and once more at the end of the run: the frames depend on
// the polls alone, so that the same run gives the same file. With kRealTime a frame is taken
// at any attention point at least 1/50 s after the one before, and at the end. While
// --record's recording is to be made, SIGINT, SIGTERM and SIGHUP end the run at the next
// attention point, through the normal end, so that the recording is finished rather than
// lost.
class RecordingHost final : public Host {
 public:
  RecordingHost(std::unique_ptr<Host> host, std::unique_ptr<GifWriter> from_start,
                GifRecorder::Timing timing, std::uint64_t every_polls, Process& process);

  bool CanShowPicture(std::string& why) override { return host_->CanShowPicture(why); }
  void ShowPicture(const PixelStore& store, const Palette& palette) override;
  void GiveBackDisplay() override;
  void Attend(Keyboard& keyboard) override;
  void IdleUntilInput(Keyboard& keyboard) override { host_->IdleUntilInput(keyboard); }
  void IdleUntilInputBy(Keyboard& keyboard, std::chrono::steady_clock::time_point until) override {
    host_->IdleUntilInputBy(keyboard, until);
  }

 private:
  // The picture at an attention point, by the polls or in real time.
  void OfferAt(std::uint64_t poll);

  std::unique_ptr<Host> host_;
  const bool from_start_;  // --record: the run is recorded from its first picture
  Recording recording_;
  const GifRecorder::Timing timing_;
  const std::uint64_t every_polls_;
  bool own_frames_ = false;            // the host offers the frames it presents
  const PixelStore* store_ = nullptr;  // the picture, once shown
  std::uint64_t next_frame_at_ = 0;    // the poll of the next frame, or of the next look
  std::optional<EndSignals> end_signals_;
};

}  // namespace morvane
