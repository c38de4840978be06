// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

namespace morvane {

// Thrown to end the run with an exit status; the entry point catches it, lets every
// host object be torn down in order and returns the status to the system.
struct ExitRequest {
  int status;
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

}  // namespace morvane
