// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/key.h"
#include "platform/pc_keyboard/alt_number_entry.h"
#include "platform/pc_keyboard/key_position.h"

namespace morvane {

// What each press and release of a key on the host means, by the PC keyboard's rules and
// the hosts' own keys, with what the rules keep between presses (a character being typed
// by its number with Alt). Every host with a keyboard feeds its presses through one of
// these, on whatever thread reads its events, and acts on the answer. Every kind but kKey
// and kBreak is the host's own: the program never sees those presses.
class KeyPressReader {
 public:
  struct Action {
    enum class Kind {
      kNothing,     // the press queues no key
      kKey,         // `key` is typed
      kBreak,       // Ctrl+Break
      kFullScreen,  // the host's switch between a window and full screen (Alt+Enter)
      kScreenshot,  // the host's screenshot keys (Print Screen, Ctrl+Alt+S)
      kPause,       // Pause: the program is held until the next key (see PauseHold)
      kSlower,      // Ctrl+Alt+Minus: half the pace (see LivePace)
      kFaster,      // Ctrl+Alt+Plus: twice the pace, or full speed again (see LivePace)
      kRecord,      // Ctrl+Alt+R: starts or stops a recording (see Recording)
    };
    Kind kind = Kind::kNothing;
    Key key{};

    friend bool operator==(const Action&, const Action&) = default;
  };

  // A key goes down; `repeat` when the system repeats a held key, each repeat a key of its
  // own. `typed` is the key's unshifted character on the user's layout, or 0.
  Action Press(KeyPosition position, char32_t typed, KeyModifiers modifiers, bool repeat);
  // A key goes up: letting go of Alt ends a character typed by its number.
  Action Release(KeyPosition position);
  // The keyboard no longer reaches this host (the window lost the focus): an Alt number
  // being typed is forgotten.
  void FocusLost() { alt_number_.Cancel(); }

 private:
  AltNumberEntry alt_number_;
};

}  // namespace morvane
