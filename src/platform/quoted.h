// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace morvane {

// The text in single quotes, for a message of one line: each control character (a line
// end, a tab, an escape, DEL) is written as \xHH, so that what was typed can neither break
// the line nor steer the terminal. Every other byte is kept, so that UTF-8 reads as typed.
std::string Quoted(std::string_view text);

}  // namespace morvane
