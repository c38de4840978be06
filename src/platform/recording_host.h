// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>

#include "platform/end_signals.h"
#include "platform/gif_recorder.h"
#include "platform/host.h"

namespace morvane {

// Any host, with its picture recorded as a GIF frame every so many keyboard polls
// (--record-every): at the first poll once the picture is shown, every `every_polls`
// polls after it and once more at the end of the run. It takes part only at the keyboard's
// attention point, which it brings forward to the next frame's poll, so a poll still costs
// one compare. The frames depend on the polls alone, so that the same run gives the same
// file. SIGINT, SIGTERM and SIGHUP end the run at the next attention point, through the
// normal end, so that the recording is finished rather than lost.
class RecordingHost final : public Host {
 public:
  RecordingHost(std::unique_ptr<Host> host, std::unique_ptr<GifRecorder> recorder,
                std::uint64_t every_polls)
      : host_(std::move(host)), recorder_(std::move(recorder)), every_polls_(every_polls) {}

  bool CanShowPicture(std::string& why) override { return host_->CanShowPicture(why); }
  void ShowPicture(const PixelStore& store, const Palette& palette) override;
  void GiveBackDisplay() override;
  bool EnhancedKeyboardPresent() override { return host_->EnhancedKeyboardPresent(); }
  void Attend(Keyboard& keyboard) override;
  void IdleUntilInput(Keyboard& keyboard) override { host_->IdleUntilInput(keyboard); }

 private:
  std::unique_ptr<Host> host_;
  std::unique_ptr<GifRecorder> recorder_;
  const std::uint64_t every_polls_;
  const PixelStore* store_ = nullptr;  // the picture, once shown
  std::uint64_t next_frame_at_ = 0;    // the poll of the next frame
  EndSignals end_signals_;
};

}  // namespace morvane
