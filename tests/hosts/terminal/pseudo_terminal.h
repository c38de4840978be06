// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <sys/ioctl.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::testing {

// A program run in a terminal of the test's own: a pseudo-terminal of a given size (in cells
// and pixels), whose every byte written the test reads itself, as fast or as slowly as it
// likes, and answers or types to as it likes.
class PseudoTerminal {
 public:
  PseudoTerminal(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 winsize size);
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Reads at most `most` bytes of what the program wrote, waiting up to `wait` for some;
  // how many came, or -1 once the program has closed the terminal.
  long Read(std::size_t most, std::chrono::milliseconds wait);
  // Everything read so far.
  const std::string& written() const { return written_; }
  void Type(std::string_view bytes) const;
  // Waits for the program to end (reading on, so that it is never held up); its exit status,
  // 128 + N when a signal N ended it, -1 after the limit.
  int Finish(std::chrono::seconds limit = std::chrono::seconds(20));

 private:
  pid_t pid_ = -1;
  int terminal_ = -1;
  std::string written_;
};

}  // namespace morvane::testing
