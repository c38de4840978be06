// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <csignal>
#include <vector>

namespace morvane {

// The signals that would end the process from outside (SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM and every other whose default action ends it, but for
// the faults of the program's own, such as SIGSEGV), caught for as long as this lives: each
// ends the run as closing the window does, through the normal end, so that the files are
// completed and the display given back, instead of killing the process where it stands. A
// signal ignored from the start (nohup) or handled by someone else stays as it was. The
// handler only raises a flag, which the host looks at as often as it looks for input.
//
// Once the run has ended and everything is put away, ReRaise ends the process by the signal
// that ended the run, so that whoever started it sees it ended by that signal (a shell's
// status 128 + N), as a program that cleans up on a signal should.
//
// Instances may nest (the entry point's, and a host's own): only the outermost catches the
// signals and puts them back.
class EndSignals {
 public:
  // Puts the handlers in place; a signal raised before this is forgotten.
  EndSignals();
  // Puts back the handlers there were before.
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // Whether one of the signals has come since the outermost instance caught them.
  static bool Raised() { return Taken() != 0; }
  // The first of them that came, or 0.
  static int Taken();

  // When a signal ended the run: puts every signal back as it was found, then raises that one
  // again with its default action, which ends the process. Returns when none came.
  void ReRaise();

 private:
  struct Found {
    int signal_number;
    struct sigaction action;
  };
  void PutBack();

  bool outermost_ = false;
  std::vector<Found> caught_;
};

}  // namespace morvane
