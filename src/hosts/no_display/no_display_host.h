// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "platform/host.h"
#include "platform/keyboard.h"

namespace morvane {

// A host that cannot show the picture at all; the first mode selection fails on it.
class NoDisplayHost final : public Host {
 public:
  explicit NoDisplayHost(std::string why) : why_(std::move(why)) {}

  bool CanShowPicture(std::string& why) override {
    why = why_;
    return false;
  }
  void ShowPicture(const PixelStore&, const Palette&) override {}
  void GiveBackDisplay() override {}
  // No key can ever come: the run ends at the first poll.
  void Attend(Keyboard& keyboard) override { keyboard.RequestEnd(); }
  void IdleUntilInput(Keyboard&) override {}

 private:
  std::string why_;
};

}  // namespace morvane
