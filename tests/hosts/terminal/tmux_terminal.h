// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screen_cells.h"

namespace morvane::testing {

// Reads what `tmux capture-pane -p -e -N` prints: UTF-8 characters with SGR codes.
ScreenCells ParseCapture(const std::string& capture);

// A terminal of a fixed size, tmux's, on a server of the test's own, running one shell
// command line; it stays after the command ends, so its last screen can be read.
class TmuxTerminal {
 public:
  TmuxTerminal(const std::string& name, int columns, int rows, const std::string& command);
  ~TmuxTerminal();
  TmuxTerminal(const TmuxTerminal&) = delete;
  TmuxTerminal& operator=(const TmuxTerminal&) = delete;

  // Types keys by tmux's names (Space, C-c, Escape, F1, ...).
  void SendKeys(const std::vector<std::string>& keys) const;
  // Pastes the text as a terminal does, within the bracketed paste's marks where the program
  // has asked for them.
  void Paste(const std::string& text) const;
  ScreenCells Capture() const;
  // A pane variable, such as "alternate_on", "pane_tty", "pane_dead".
  std::string Show(const std::string& format) const;
  void Resize(int columns, int rows) const;
  // The process that the pane's shell started (the program), once there is one.
  std::optional<pid_t> Child() const;
  // Waits until `ready` holds of the screen; false after the limit.
  bool WaitFor(const std::function<bool(const ScreenCells&)>& ready,
               std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

 private:
  std::string Tmux(const std::vector<std::string>& arguments) const;

  std::string socket_;
};

}  // namespace morvane::testing
