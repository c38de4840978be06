// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "platform/key.h"

namespace morvane::testing {

// A key as "CC/SS" in hex (character code, scan code), or "no key", for failure messages.
inline std::string Show(std::optional<Key> key) {
  if (!key) return "no key";
  char text[8];
  std::snprintf(text, sizeof text, "%02X/%02X", key->char_code, key->scan_code);
  return text;
}

inline constexpr std::optional<Key> kNoKey = std::nullopt;

}  // namespace morvane::testing
