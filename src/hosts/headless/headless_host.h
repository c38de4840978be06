// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/host.h"
#include "platform/pc_keyboard/key_script_player.h"

namespace morvane {

// A host without a window: the picture lives only in the pixel store (and in the
// snapshots), and the keyboard is a script released poll by poll.
class HeadlessHost final : public Host {
 public:
  HeadlessHost(KeyScript script, Process& process) : keys_(std::move(script), process) {}

  bool CanShowPicture(std::string&) override { return true; }
  void ShowPicture(const PixelStore&, const Palette&) override {}
  void GiveBackDisplay() override {}
  void Attend(Keyboard& keyboard) override { keys_.Attend(keyboard); }
  void IdleUntilInput(Keyboard&) override {}

 private:
  KeyScriptPlayer keys_;
};

}  // namespace morvane
