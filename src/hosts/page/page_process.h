// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "platform/process.h"

namespace morvane {

// The process of a page: what the program writes to standard error goes to the browser's
// console, line by line, and the last line is kept for the page to show when the run ends
// ("key script ended", "Error 5").
class PageProcess final : public Process {
 public:
  void WriteError(std::string_view text) override;
  // Writes out a line begun and not ended (the run-time error's message ends without one).
  void Flush();

  // The last line written, without the program's name before it.
  const std::string& last_line() const { return last_line_; }

 private:
  std::string pending_;  // a line begun and not yet ended
  std::string last_line_;
};

}  // namespace morvane
