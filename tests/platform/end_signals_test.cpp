// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/end_signals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace morvane {
namespace {

// Runs `body` in a child process, whose signals it may change at will; how the child ended:
// its exit status, or 128 + N when signal N ended it.
template <typename Body>
int InChild(Body body) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit no_core{0, 0};  // SIGQUIT would leave one behind
    setrlimit(RLIMIT_CORE, &no_core);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
      if (signal_number != SIGKILL && signal_number != SIGSTOP) std::signal(signal_number, SIG_DFL);
    }
    _exit(body());
  }
  int raw = 0;
  if (waitpid(child, &raw, 0) != child) return -1;
  return WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw);
}

// A signal is taken as a flag, the first one kept; once the run is over it ends the process
// after all, by that signal.
TEST(EndSignalsTest, TheFirstSignalIsKeptAndEndsTheProcessAtTheEnd) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM}) {
    SCOPED_TRACE(signal_number);
    EXPECT_EQ(InChild([signal_number] {
                EndSignals signals;
                if (EndSignals::Raised()) return 1;
                raise(signal_number);
                raise(SIGUSR2);
                if (EndSignals::Taken() != signal_number) return 2;
                // What a host of its own would catch again changes nothing.
                {
                  EndSignals inner;
                  if (EndSignals::Taken() != signal_number) return 3;
                  inner.ReRaise();
                }
                signals.ReRaise();
                return 4;  // still alive
              }),
              128 + signal_number);
  }
}

// Without a signal the run ends as it would have; a signal ignored from the start (as under
// nohup) stays ignored.
TEST(EndSignalsTest, NoSignalEndsNothingAndAnIgnoredOneStaysIgnored) {
  EXPECT_EQ(InChild([] {
              std::signal(SIGHUP, SIG_IGN);
              EndSignals signals;
              raise(SIGHUP);
              if (EndSignals::Raised()) return 1;
              signals.ReRaise();
              return 0;
            }),
            0);
  // Once the instance is gone, the signals are as they were found: SIGTERM kills again.
  EXPECT_EQ(InChild([] {
              { EndSignals signals; }
              raise(SIGTERM);
              return 0;
            }),
            128 + SIGTERM);
}

}  // namespace
}  // namespace morvane
