// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/key.h"

namespace morvane {

// The one modifier that may be combined with a key name.
enum class KeyModifier { kNone, kShift, kCtrl, kAlt };

// The key that a PC keyboard queues, through the enhanced keyboard functions, for a key
// name: "a".."z", "0".."9", "space", "enter", "esc", "tab", "backspace", "f1".."f12",
// "up", "down", "left", "right", "home", "end", "pgup", "pgdn", "ins", "del", the
// punctuation keys "minus", "equals", "lbracket", "rbracket", "semicolon", "quote",
// "backquote", "backslash", "comma", "period", "slash" (US layout), each
// optionally prefixed by "shift+", "ctrl+" or "alt+". Nothing for an unknown name or a
// combination for which the keyboard queues no key (such as ctrl+1).
std::optional<Key> KeyForName(std::string_view name);

// The same for a name without prefix held with a modifier, as a window host sees a key
// press: KeyFor("a", KeyModifier::kCtrl) is KeyForName("ctrl+a").
std::optional<Key> KeyFor(std::string_view base_name, KeyModifier modifier);

// Every key name that KeyFor knows, without prefix: the letters, the digits, the function
// keys, then the named keys and the cursor block in the order of their tables.
std::vector<std::string_view> KeyBaseNames();

// The keys of the numeric pad.
enum class PadKey {
  k0,
  k1,
  k2,
  k3,
  k4,
  k5,
  k6,
  k7,
  k8,
  k9,
  kPoint,
  kSlash,
  kStar,
  kMinus,
  kPlus,
  kEnter,
};

// The key that a numeric pad key queues through the enhanced functions. With Num Lock
// (or Shift without it) the digits and the point are characters; otherwise they are the
// pad's cursor keys with character 0. Slash and Enter have scan code E0. Alt with a digit
// or the point queues nothing here: see AltNumberEntry.
std::optional<Key> PadKeyFor(PadKey pad, KeyModifier modifier, bool num_lock);

}  // namespace morvane
