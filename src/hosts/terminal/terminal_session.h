// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <termios.h>

#include <csignal>
#include <string>
#include <string_view>

namespace morvane {

// The terminal taken over for the run: its settings put to raw mode, the alternate screen,
// the cursor hidden, bracketed paste on, and everything given back as found, with the input
// not read discarded, at every end, including a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT, SIGTRAP, SIGSYS: the settings are given back and the signal goes on to kill the
// process as it would have), even one by a stack that overflowed, since the crash handler
// has a stack of its own. Also catches the signals that concern a terminal (SIGWINCH,
// SIGTSTP, SIGCONT) as flags for the program's thread to look at, and puts them back as
// found when it leaves.
class TerminalSession {
 public:
  TerminalSession() = default;
  ~TerminalSession() { Leave(); }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Takes over the terminal of `input_fd` (keys) and `output_fd` (the screen). False, with
  // `why`, when the settings cannot be read or changed; nothing is then changed.
  bool Enter(int input_fd, int output_fd, std::string& why);
  // Gives the terminal back as found (once; again after a later Enter).
  void Leave();
  bool entered() const { return entered_; }

  // Stops the process as the shell's suspend does, with the terminal given back, and takes
  // it over again when the process is continued.
  void Suspend();

  // Writes all of `bytes` to the screen, waiting for the terminal where need be (for the
  // few bytes that set modes, not for frames).
  void WriteAll(std::string_view bytes) const;

  // Whether the signal has come since the last look (the look clears it).
  static bool TakeResized();
  static bool TakeSuspendRequest();
  static bool TakeContinued();

 private:
  void InstallHandlers();
  void RemoveHandlers();

  int input_fd_ = -1;
  int output_fd_ = -1;
  bool entered_ = false;
  termios found_{};
  struct sigaction found_actions_[4]{};  // of SIGWINCH, SIGTSTP, SIGCONT and SIGTTOU
  bool own_crash_stack_ = false;         // the crash handler's stack was set up here
};

}  // namespace morvane
