// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>

#include "platform/headless/key_script.h"
#include "platform/host.h"
#include "platform/process.h"

namespace morvane {

// A host without a window: the picture lives only in the pixel store (and in the
// snapshots), and the keyboard is a script released poll by poll. Once the script has
// nothing left, a poll that finds the queue empty ends the run, since no key can come.
class HeadlessHost final : public Host {
 public:
  HeadlessHost(KeyScript script, Process& process)
      : script_(std::move(script)), process_(process) {}

  bool CanShowPicture(std::string&) override { return true; }
  void ShowPicture(const PixelStore&, const Palette&) override {}
  void GiveBackDisplay() override {}
  bool EnhancedKeyboardPresent() override { return true; }
  void Attend(Keyboard& keyboard) override;
  void IdleUntilInput(Keyboard&) override {}

 private:
  KeyScript script_;
  Process& process_;
  std::size_t next_item_ = 0;
};

}  // namespace morvane
