// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace morvane {

// What a terminal is asked at start: whether it has the kitty graphics protocol (a query
// image that it answers "OK" to), whether it has synchronised updates (DECRQM for mode
// 2026), and its primary device attributes (DA1, whose attribute 4 is sixel graphics).
// Every terminal answers DA1, and answers in order, so its answer ends the wait.
inline constexpr std::string_view kTerminalQuestions =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[?2026$p"
    "\x1b[c";

struct TerminalAnswers {
  bool complete = false;      // the answer to DA1 has come
  bool sixel = false;         // DA1 names attribute 4
  bool kitty = false;         // the query image was answered OK
  bool synchronized = false;  // mode 2026 is known to the terminal (set or reset)
  std::string other;          // the bytes that were no answer (keys typed meanwhile)
};

// Reads the answers out of what the terminal sent after the questions. Bytes after the
// DA1 answer are left in `other` as well.
TerminalAnswers ReadAnswers(std::string_view bytes);

}  // namespace morvane
