// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace morvane {

// Thrown to end the run with an exit status; the entry point catches it, lets every
// host object be torn down in order and returns the status to the system.
struct ExitRequest {
  int status;  // the exit status the run ends with
};

// The process: its diagnostics channel and its exit.
class Process {
 public:
  virtual ~Process() = default;
  // Writes text to standard error as it stands (no line end added).
  virtual void WriteError(std::string_view text);
  // Ends the run with this status; never returns.
  [[noreturn]] void Exit(int status) { throw ExitRequest{status}; }
};

// The text in single quotes, for a message of one line: each control character (a line
// end, a tab, an escape, DEL) is written as \xHH, so that what was typed can neither break
// the line nor steer the terminal. Every other byte is kept, so that UTF-8 reads as typed.
std::string Quoted(std::string_view text);

}  // namespace morvane
