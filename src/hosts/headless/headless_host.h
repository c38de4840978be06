// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

#include "platform/end_signals.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/pc_keyboard/key_script_player.h"

namespace morvane {

// A host without a window: the picture lives only in the pixel store (and in the
// snapshots), and the keyboard is a script released poll by poll. An end signal ends the run
// within a few million polls of its coming, whatever the script still has to do.
class HeadlessHost final : public Host {
 public:
  // The polls between two looks at the end signals: a few milliseconds of the loop at full
  // speed, and nothing it could measure.
  static constexpr std::uint64_t kPollsBetweenSignalLooks = std::uint64_t{1} << 20;

  HeadlessHost(KeyScript script, Process& process) : keys_(std::move(script), process) {}

  bool CanShowPicture(std::string&) override { return true; }
  void ShowPicture(const PixelStore&, const Palette&) override {}
  void GiveBackDisplay() override {}
  void Attend(Keyboard& keyboard) override {
    keys_.Attend(keyboard);
    if (EndSignals::Raised()) keyboard.RequestEnd();
    keyboard.SetAttentionNoLaterThan(keyboard.polls() + kPollsBetweenSignalLooks);
  }
  void IdleUntilInput(Keyboard&) override {}

 private:
  KeyScriptPlayer keys_;
};

}  // namespace morvane
