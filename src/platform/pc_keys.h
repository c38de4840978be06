// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string_view>

#include "platform/key.h"

namespace morvane {

// The one modifier that may be combined with a key name.
enum class KeyModifier { kNone, kShift, kCtrl, kAlt };

// The key that a PC keyboard queues, through the enhanced keyboard functions, for a key
// name: "a".."z", "0".."9", "space", "enter", "esc", "tab", "backspace", "f1".."f12",
// "up", "down", "left", "right", "home", "end", "pgup", "pgdn", "ins", "del", each
// optionally prefixed by "shift+", "ctrl+" or "alt+". Nothing for an unknown name or a
// combination for which the keyboard queues no key (such as ctrl+1).
std::optional<Key> KeyForName(std::string_view name);

// The same for a name without prefix held with a modifier, as a window host sees a key
// press: KeyFor("a", KeyModifier::kCtrl) is KeyForName("ctrl+a").
std::optional<Key> KeyFor(std::string_view base_name, KeyModifier modifier);

// How the standard keyboard functions deliver a key queued by the enhanced keyboard:
// keys of the separate cursor block lose their 224 character code, and keys that exist
// only on the enhanced keyboard (F11, F12, and the other new combinations) are not
// delivered at all.
std::optional<Key> ReadThroughStandard(Key key);

}  // namespace morvane
