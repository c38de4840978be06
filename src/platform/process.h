// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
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

  // Writes the line (ended) that tells of a file of the run lost or cut short (a snapshot,
  // a recording); the run then ends with a failure status, whatever ends it. Any thread.
  void ReportLostWork(std::string_view line);
  // Whether any work was lost so far.
  bool work_lost() const { return work_lost_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> work_lost_{false};
};

// The text in single quotes, for a message of one line: each control character (a line
// end, a tab, an escape, DEL) is written as \xHH, so that what was typed can neither break
// the line nor steer the terminal. Every other byte is kept, so that UTF-8 reads as typed.
std::string Quoted(std::string_view text);

// As Quoted, for text that may be of any length (an item of a pasted script, a value from a
// page's address): no more than its first `most_bytes` bytes, cut before a character that
// would not fit whole, and then "... (N bytes)" after the quote when anything was left out.
std::string QuotedPrefix(std::string_view text, std::size_t most_bytes = 64);

}  // namespace morvane
