// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc_keyboard/key_script.h"

namespace morvane {

// The host options a page takes from its address, so that a run in the browser can be
// reproduced exactly: index.html?clock=HH:MM:SS.hh&keys=SCRIPT&speed=N&stats. Values are
// written as in any address: a '+' stands for a blank, and "%2B" for a '+'.
struct AddressOptions {
  std::optional<std::int64_t> clock_ms_of_day;  // clock=HH:MM:SS[.hh]
  std::optional<KeyScript> key_script;          // keys=SCRIPT
  std::optional<std::uint64_t> speed;           // speed=N passes per second
  bool stats = false;                           // stats
};

// Parses the address's query, the part after '?' (without it; empty for none). False,
// with `error` a one-line message naming what was wrong, for an unknown name, a name given
// twice, a bad escape, or a bad value.
bool ParseAddressOptions(std::string_view query, AddressOptions& options, std::string& error);

}  // namespace morvane
