// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "launch/host_options.h"

namespace morvane {

// Reads an option's value (empty for a flag) into the options. False when the option does
// not take that value; `why` then holds the reader's own words about it, when it has any.
using HostOptionReader = bool (*)(const std::string& value, HostOptions& options, std::string& why);

// One host option: how --help describes it (and the manual page and the completion, made
// from the same table), how its value is read, and how a value it does not take is refused,
// on the command line and in a page's address alike.
struct HostOptionDescription {
  std::string_view name;             // "--clock"
  std::string_view value = {};       // the value's placeholder, "HH:MM:SS[.hh]"; empty for a flag
  std::string_view summary;          // what it does, in a line; further lines after a '\n'
  std::string_view short_name = {};  // "-h", or empty
  HostOptionReader read = nullptr;   // sets the option in HostOptions
  // The line that refuses a value: "{given}" stands for the option with the value as it was
  // given, "{option}" for the option alone, "{why}" for the reader's own words.
  std::string_view refusal = {};
  bool in_address = false;  // a page's address takes it too, named without the "--"
};

// Every host option, in the order --help lists them.
extern const std::span<const HostOptionDescription> kHostOptionTable;

// A window's id as X names it, for --window-id and XSCREENSAVER_WINDOW: decimal, or
// hexadecimal after "0x"; from 1 to 2^32 - 1.
bool ParseWindowId(std::string_view text, std::uint64_t& id);

// The row's refusal line, with the option named as `option` ("--clock" on the command line,
// "clock" in an address), given with its value as `given` ("--clock '25:00:00'",
// "clock='25:00:00'"), and the reader's words `why`.
std::string RefusalLine(const HostOptionDescription& row, std::string_view option,
                        std::string_view given, std::string_view why);

}  // namespace morvane
