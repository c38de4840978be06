// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/terminal_session.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>

#include "support/program_run.h"

namespace morvane {
namespace {

// Calls itself until the stack is gone: each call keeps a frame that the next one reads, so
// that no compiler makes a loop of it.
[[gnu::noinline]] std::uint64_t Deeper(volatile std::uint64_t* outer, std::uint64_t depth) {
  volatile std::uint64_t frame[64];
  frame[0] = outer != nullptr ? outer[0] + 1 : 1;
  if (depth == 0) return frame[0];
  return Deeper(frame, depth - 1) + frame[0];
}

// A crash of the program's thread whose stack has overflowed (as a parser that called itself
// once per byte of a long paste would): the crash handler still runs, on a stack of its own,
// and gives the terminal back before the signal ends the process.
TEST(TerminalSessionTest, ACrashByAnOverflowedStackStillGivesTheTerminalBack) {
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    testing::StartAsFromAShell();
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    TerminalSession session;
    std::string why;
    if (!session.Enter(STDIN_FILENO, STDOUT_FILENO, why)) _exit(3);
    // As deep as it takes: the depth only keeps the compiler from seeing no end.
    static volatile std::uint64_t kEndless = UINT64_MAX;
    _exit(static_cast<int>(Deeper(nullptr, kEndless) & 1));
  }
  termios found{};
  std::string written;
  int raw = 0;
  bool ended = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!ended && std::chrono::steady_clock::now() < until) {
    pollfd in{terminal, POLLIN, 0};
    if (poll(&in, 1, 50) > 0) {
      char bytes[4096];
      const ssize_t got = read(terminal, bytes, sizeof bytes);
      if (got > 0) written.append(bytes, static_cast<std::size_t>(got));
    }
    ended = waitpid(child, &raw, WNOHANG) == child;
  }
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &raw, 0);
  }
  ASSERT_TRUE(ended) << "the child did not end";
  // The terminal's settings, as the child's side of it has them now.
  ASSERT_EQ(tcgetattr(terminal, &found), 0);
  for (int reads = 0; reads < 100; ++reads) {
    pollfd in{terminal, POLLIN, 0};
    if (poll(&in, 1, 0) <= 0) break;
    char bytes[4096];
    const ssize_t got = read(terminal, bytes, sizeof bytes);
    if (got <= 0) break;
    written.append(bytes, static_cast<std::size_t>(got));
  }
  close(terminal);
  if (testing::kSanitized) {
    // AddressSanitizer takes the crash over: it reports the overflow and exits with 1.
    EXPECT_TRUE(WIFSIGNALED(raw) || (WIFEXITED(raw) && WEXITSTATUS(raw) == 1));
  } else {
    ASSERT_TRUE(WIFSIGNALED(raw)) << "exit status " << WEXITSTATUS(raw);
    EXPECT_EQ(WTERMSIG(raw), SIGSEGV);
  }
  EXPECT_NE(written.find("\x1b[?1049h"), std::string::npos) << "the session did not begin";
  EXPECT_NE(written.find("\x1b[?25h\x1b[?1049l"), std::string::npos)
      << "the cursor and the main screen were not given back";
  EXPECT_NE(found.c_lflag & ICANON, 0u) << "the terminal was left raw";
  EXPECT_NE(found.c_lflag & ECHO, 0u) << "the terminal was left without echo";
}

}  // namespace
}  // namespace morvane
