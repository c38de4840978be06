// SPDX-License-Identifier: GPL-2.0-or-later
#include "pseudo_terminal.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morvane::testing {

// Runs a program in a pseudo-terminal whose other end the test holds. The constructor forks: the
// child becomes the program, and the parent keeps its process number and the descriptor that Read
// and Type share. Finish sets the process number to -1 once it has collected the exit status, so
// the destructor kills and waits only for a program not yet collected.
PseudoTerminal::PseudoTerminal(const std::vector<std::string>& argv,
                               const std::vector<std::string>& env, winsize size) {
  std::vector<char*> arguments;
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  std::vector<char*> environment;
  for (const std::string& entry : env) environment.push_back(const_cast<char*>(entry.c_str()));
  environment.push_back(nullptr);
  pid_ = forkpty(&terminal_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    execve(arguments[0], arguments.data(), environment.data());
    // Reached only if execve failed; _exit ends the child without running the exit handlers it
    // copied from the test.
    _exit(127);
  }
}

PseudoTerminal::~PseudoTerminal() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    // Collects the killed child, which would otherwise stay as a zombie.
    waitpid(pid_, nullptr, 0);
  }
  if (terminal_ >= 0) close(terminal_);
}

long PseudoTerminal::Read(std::size_t most, std::chrono::milliseconds wait) {
  if (terminal_ < 0) return -1;
  pollfd in{terminal_, POLLIN, 0};
  // Nothing in time gives 0, so a caller can tell silence from the end, -1.
  if (poll(&in, 1, static_cast<int>(wait.count())) <= 0) return 0;
  char bytes[65536];
  const ssize_t got = read(terminal_, bytes, std::min(most, sizeof bytes));
  if (got <= 0) return -1;  // the program has ended and closed the terminal
  written_.append(bytes, static_cast<std::size_t>(got));
  return got;
}

void PseudoTerminal::Type(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t put = write(terminal_, bytes.data(), bytes.size());
    if (put <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

int PseudoTerminal::Finish(std::chrono::seconds limit) {
  // One deadline covers both the reading and the wait for the status.
  const auto until = std::chrono::steady_clock::now() + limit;
  while (pid_ > 0 && std::chrono::steady_clock::now() < until) {
    if (Read(1 << 16, std::chrono::milliseconds(50)) < 0) break;
  }
  int status = -1;
  while (pid_ > 0 && std::chrono::steady_clock::now() < until) {
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) == pid_) {
      pid_ = -1;
      status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      break;
    }
    // With no descriptors this is just a sleep of 20 ms.
    poll(nullptr, 0, 20);
  }
  return status;
}

}  // namespace morvane::testing
