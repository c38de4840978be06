// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/host.h"
#include "platform/pacing/live_pace.h"
#include "platform/pacing/pace_keeper.h"
#include "platform/pc_keyboard/key_press_reader.h"
#include "platform/pc_keyboard/key_script_player.h"
#include "platform/pc_keyboard/pause_hold.h"

namespace morvane {

class Process;

// The host of a browser tab: the page draws the picture into its canvas once a display
// frame, and hands its key events over; the program's blocking flow gives the browser its
// turn at the keyboard's attention points (the run is suspended there and resumed from
// the page's own event loop), and its key waits sleep until the page has an event.
//
// Its waits are the browser's turns, never a sleep of the thread, which is the page's
// only one: so it keeps the pace itself (with the shared PaceKeeper) where other hosts are
// wrapped in a PacedHost, and it holds the program for the Pause key, and while the page
// is hidden, by waiting for the page's next event rather than in PauseHold::WaitWhileHeld.
// It tells the page what to show under the picture (the pace, the hold) and what the
// picture says, for the page's label of it.
class WebHost final : public Host {
 public:
  // With a key script the program's keys come from it alone, exactly as on the headless
  // host; the page's own keys (full screen, screenshot, pace) still work. With a speed the doodling
  // makes at most that many passes a second, until Ctrl+Alt+Minus or Plus changes the pace.
  // Unattended (?screensaver), any key, tap or control ends the run.
  WebHost(std::optional<KeyScript> script, std::optional<std::uint64_t> speed, Process& process,
          bool unattended = false);
  ~WebHost() override { GiveBackDisplay(); }

  bool CanShowPicture(std::string& why) override;
  void ShowPicture(const PixelStore& store, const Palette& palette) override;
  void GiveBackDisplay() override;
  void Attend(Keyboard& keyboard) override;
  void IdleUntilInput(Keyboard& keyboard) override;
  void IdleUntilInputBy(Keyboard& keyboard, PaceKeeper::Clock::time_point until) override;

 private:
  using Clock = PaceKeeper::Clock;

  void TakePageEvents(Keyboard& keyboard);
  void Act(const KeyPressReader::Action& action, Keyboard& keyboard);
  void HoldWhilePaused(Keyboard& keyboard);
  void KeepPace(Keyboard& keyboard);
  void ShowPace();
  void Describe();

  const bool unattended_;
  std::optional<KeyScriptPlayer> script_;
  KeyPressReader presses_;
  PauseHold pause_;
  LivePace pace_;
  PaceKeeper keeper_;
  const PixelStore* store_ = nullptr;  // the picture shown, read back for its label
  std::string label_;                  // the label last given to the page
  double described_ms_ = 0;            // when the label was last looked at
  bool hidden_ = false;                // the page is hidden: the walk holds
  bool given_back_ = false;
};

}  // namespace morvane
