// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "platform/host.h"
#include "platform/key_press_reader.h"
#include "platform/key_script_player.h"
#include "platform/pacer.h"

namespace morvane {

class Process;

// The host of a browser tab: the page draws the picture into its canvas once a display
// frame, and hands its key events over; the program's blocking flow gives the browser its
// turn at the keyboard's attention points (the run is suspended there and resumed from
// the page's own event loop), and its key waits sleep until the page has an event.
class WebHost final : public Host {
 public:
  // With a key script the page's keys are not read: the run is the script's, exactly as
  // on the headless host. With a speed the doodling makes at most that many passes a
  // second.
  WebHost(std::optional<KeyScript> script, std::optional<std::uint64_t> speed, Process& process);

  bool CanShowPicture(std::string& why) override;
  void ShowPicture(const PixelStore& store, const Palette& palette) override;
  void GiveBackDisplay() override;
  bool EnhancedKeyboardPresent() override { return true; }
  void Attend(Keyboard& keyboard) override;
  void IdleUntilInput(Keyboard& keyboard) override;

 private:
  void TakePageEvents(Keyboard& keyboard);
  void Act(const KeyPressReader::Action& action, Keyboard& keyboard);
  void KeepPace(Keyboard& keyboard);

  std::optional<KeyScriptPlayer> script_;
  std::optional<Pacer> pacer_;
  std::uint64_t batch_ends_at_ = 0;
  KeyPressReader presses_;
  double last_turn_ms_ = 0;  // when the browser last had its turn
  bool given_back_ = false;
};

}  // namespace morvane
