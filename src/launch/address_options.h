// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "launch/host_options.h"

namespace morvane {

// The host options a page takes from its address, so that a run in the browser can be
// reproduced exactly: index.html?clock=HH:MM:SS.hh&keys=SCRIPT&speed=N&stats, the rows of
// the host option table that an address takes, named without their "--". Values are
// written as in any address: a '+' stands for a blank, and "%2B" for a '+'.
//
// Parses the address's query, the part after '?' (without it; empty for none), into the
// options. False, with `error` a one-line message naming what was wrong, for an unknown
// name, a name given twice, a bad escape, or a bad value.
bool ParseAddressOptions(std::string_view query, HostOptions& options, std::string& error);

}  // namespace morvane
