// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

#include "platform/host.h"
#include "platform/unattended/unattended_flow.h"

namespace morvane {

// Any host, run unattended: at the keyboard's attention points, once the stage under way has
// had its time (UnattendedFlow), it types a Space for the user, which ends the key wait or
// the doodling exactly as a key of the user's would; a key wait idles no longer than its
// time. Between two runs the display is kept: it is given back only when the last run ends.
// Whether the user's own keys end the mode or drive the program is the host's affair.
class UnattendedHost final : public Host {
 public:
  UnattendedHost(std::unique_ptr<Host> host, UnattendedFlow& flow)
      : host_(std::move(host)), flow_(flow) {}

  bool CanShowPicture(std::string& why) override { return host_->CanShowPicture(why); }
  void ShowPicture(const PixelStore& store, const Palette& palette) override {
    host_->ShowPicture(store, palette);
  }
  void GiveBackDisplay() override;
  void Attend(Keyboard& keyboard) override;
  void IdleUntilInput(Keyboard& keyboard) override;
  void IdleUntilInputBy(Keyboard& keyboard, std::chrono::steady_clock::time_point until) override;
  bool RecordsItsOwnFrames(Recording& recording) override {
    return host_->RecordsItsOwnFrames(recording);
  }

 private:
  // Once the wait has had its time, the next poll attends and types the key.
  void AttendIfDue(Keyboard& keyboard);

  std::unique_ptr<Host> host_;
  UnattendedFlow& flow_;
};

}  // namespace morvane
