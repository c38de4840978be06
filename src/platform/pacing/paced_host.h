// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>

#include "platform/host.h"
#include "platform/pacing/live_pace.h"
#include "platform/pacing/pace_keeper.h"

namespace morvane {

// Any host, with the polls limited to the live pace (--speed, and the host's keys that
// halve and double it). It takes part only at the keyboard's attention point, which it
// brings forward to the end of each batch of polls while the pace is limited, so a poll
// still costs one compare; at full speed it only measures the loop's rate whenever it is
// attended. While it waits out a batch, a call for attention (a key, a frame asked for)
// is served at once, and a key, the break or the end cuts the wait short.
class PacedHost final : public Host {
 public:
  using Clock = PaceKeeper::Clock;

  PacedHost(std::unique_ptr<Host> host, LivePace& pace);

  bool CanShowPicture(std::string& why) override { return host_->CanShowPicture(why); }
  void ShowPicture(const PixelStore& store, const Palette& palette) override {
    host_->ShowPicture(store, palette);
  }
  void GiveBackDisplay() override { host_->GiveBackDisplay(); }
  void Attend(Keyboard& keyboard) override;
  void IdleUntilInput(Keyboard& keyboard) override;
  void IdleUntilInputBy(Keyboard& keyboard, Clock::time_point until) override;
  bool RecordsItsOwnFrames(Recording& recording) override {
    return host_->RecordsItsOwnFrames(recording);
  }

 private:
  // The host's own turn; a long one (the Pause key's hold) is left out of the rate.
  void AttendHost(Keyboard& keyboard);

  std::unique_ptr<Host> host_;
  PaceKeeper keeper_;
};

}  // namespace morvane
