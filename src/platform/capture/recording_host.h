// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/capture/gif_recorder.h"
#include "platform/end_signals.h"
#include "platform/host.h"

namespace morvane {

// Any host, with its picture recorded as GIF frames at the keyboard's attention points,
// which it brings forward to every `every_polls` polls (--record-every), so a poll still
// costs one compare. With kEveryPicture (headless) a frame is taken at the first poll once
// the picture is shown, every `every_polls` polls after it and once more at the end of the
// run: the frames depend on the polls alone, so that the same run gives the same file. With
// kRealTime (a host without frames of its own) a frame is taken at any attention point at
// least 1/50 s after the one before, and at the end. SIGINT, SIGTERM and SIGHUP end the run
// at the next attention point, through the normal end, so that the recording is finished
// rather than lost.
class RecordingHost final : public Host {
 public:
  RecordingHost(std::unique_ptr<Host> host, std::unique_ptr<GifRecorder> recorder,
                GifRecorder::Timing timing, std::uint64_t every_polls)
      : host_(std::move(host)),
        recorder_(std::move(recorder)),
        timing_(timing),
        every_polls_(every_polls) {}

  bool CanShowPicture(std::string& why) override { return host_->CanShowPicture(why); }
  void ShowPicture(const PixelStore& store, const Palette& palette) override;
  void GiveBackDisplay() override;
  void Attend(Keyboard& keyboard) override;
  void IdleUntilInput(Keyboard& keyboard) override { host_->IdleUntilInput(keyboard); }
  void IdleUntilInputBy(Keyboard& keyboard, std::chrono::steady_clock::time_point until) override {
    host_->IdleUntilInputBy(keyboard, until);
  }

 private:
  std::unique_ptr<Host> host_;
  std::unique_ptr<GifRecorder> recorder_;
  const GifRecorder::Timing timing_;
  const std::uint64_t every_polls_;
  const PixelStore* store_ = nullptr;  // the picture, once shown
  std::uint64_t next_frame_at_ = 0;    // the poll of the next frame, or of the next look
  std::optional<GifRecorder::Clock::time_point> taken_at_;  // the last frame, in real time
  EndSignals end_signals_;
};

}  // namespace morvane
