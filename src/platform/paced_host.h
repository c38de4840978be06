// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>

#include "platform/host.h"
#include "platform/pacer.h"

namespace morvane {

// Any host, with the polls limited to a number a second (--speed). It takes part only at
// the keyboard's attention point, which it brings forward to the end of each batch of
// polls, so a poll still costs one compare. While it waits out a batch, a call for
// attention (a key from a window) cuts the wait short.
class PacedHost final : public Host {
 public:
  PacedHost(std::unique_ptr<Host> host, std::uint64_t polls_per_second)
      : host_(std::move(host)), pacer_(polls_per_second) {}

  bool CanShowPicture(std::string& why) override { return host_->CanShowPicture(why); }
  void ShowPicture(const PixelStore& store, const Palette& palette) override {
    host_->ShowPicture(store, palette);
  }
  void GiveBackDisplay() override { host_->GiveBackDisplay(); }
  bool EnhancedKeyboardPresent() override { return host_->EnhancedKeyboardPresent(); }
  void Attend(Keyboard& keyboard) override;
  void IdleUntilInput(Keyboard& keyboard) override { host_->IdleUntilInput(keyboard); }

 private:
  std::unique_ptr<Host> host_;
  Pacer pacer_;
  std::uint64_t batch_ends_at_ = 0;
};

}  // namespace morvane
