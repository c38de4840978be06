// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>

#include "platform/pc_keyboard/key_script.h"

namespace morvane {

class Keyboard;
class Process;

// Plays a key script into the keyboard, poll by poll, for any host that types from one.
// Once the script has nothing left, a poll that finds the queue empty ends the run
// ("key script ended"), since no key can come.
class KeyScriptPlayer {
 public:
  KeyScriptPlayer(KeyScript script, Process& process)
      : script_(std::move(script)), process_(process) {}

  // At the keyboard's attention point: releases the items that are due and sets the
  // attention point to the next thing the script has to do.
  void Attend(Keyboard& keyboard);

 private:
  KeyScript script_;
  Process& process_;
  std::size_t next_item_ = 0;
};

}  // namespace morvane
