// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace morvane {

// A text: a byte string, one character per byte, handled as a value.
using Text = std::string;

// The longest text the system can hold.
inline constexpr std::size_t kMaxTextLength = 32'750;

}  // namespace morvane
