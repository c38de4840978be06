// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/terminal_session.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

#include "platform/stopped_time.h"

namespace morvane {

namespace {

// Alternate screen, hidden cursor, xterm's modifyOtherKeys (so that Ctrl and Alt with keys
// such as = and - reach the program), and bracketed paste (so that a paste is one press).
constexpr std::string_view kEnterModes = "\x1b[?1049h\x1b[?25l\x1b[>4;1m\x1b[?2004h";
// CAN and ST first end any sequence or string that a frame broken off has left open; then
// the modes go back: paste, other keys, colours, the cursor, the main screen.
constexpr std::string_view kLeaveModes = "\x18\x1b\\\x1b[?2004l\x1b[>4m\x1b[0m\x1b[?25h\x1b[?1049l";

// The faults of the program's own, after which it cannot go on: the terminal is given back
// at once, and the signal goes on. (The signals from outside end the run through its normal
// end; see EndSignals.)
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// The signals of job control and of the terminal's size, caught as flags while entered.
constexpr int kTerminalSignals[] = {SIGWINCH, SIGTSTP, SIGCONT, SIGTTOU};

// The crash handler's own stack: a crash by a stack that overflowed leaves it none to run on.
constexpr std::size_t kCrashStackSize = 64 * 1024;

// What the crash handler needs to give the terminal back. A signal handler can reach
// nothing but globals, so the one terminal taken over keeps them here while it is.
struct CrashRestore {
  volatile std::sig_atomic_t active = 0;
  int input_fd = -1;
  int output_fd = -1;
  termios found{};
  struct sigaction previous[std::size(kCrashSignals)]{};
  alignas(16) char stack[kCrashStackSize];
};
CrashRestore g_restore;

// Raised by the handlers of SIGWINCH, SIGTSTP and SIGCONT, taken by the program's thread.
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_suspend_requested = 0;
volatile std::sig_atomic_t g_continued = 0;

// Writes everything, waiting while the terminal is full; only calls a handler may make.
void WriteFully(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written > 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
    } else if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
      // A terminal that takes nothing for a second is left as it is.
      pollfd out{fd, POLLOUT, 0};
      const int ready = poll(&out, 1, 1000);
      if (ready == 0 || (ready < 0 && errno != EINTR)) return;
    } else {
      return;  // the terminal is gone (hung up): nothing more can be given back
    }
  }
}

extern "C" void OnCrashSignal(int signal_number) {
  if (g_restore.active != 0) {
    const int saved_errno = errno;
    WriteFully(g_restore.output_fd, kLeaveModes.data(), kLeaveModes.size());
    tcflush(g_restore.input_fd, TCIFLUSH);  // what was typed for the program is not the shell's
    tcsetattr(g_restore.input_fd, TCSANOW, &g_restore.found);
    g_restore.active = 0;
    errno = saved_errno;
  }
  // The signal goes on to whoever had it before (the default: a core dump).
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    if (kCrashSignals[i] == signal_number)
      sigaction(signal_number, &g_restore.previous[i], nullptr);
  }
  std::raise(signal_number);
}

extern "C" void OnResize(int) {
  g_resized = 1;
}
extern "C" void OnSuspendRequest(int) {
  g_suspend_requested = 1;
}
extern "C" void OnContinue(int) {
  g_continued = 1;
}

void Catch(int signal_number, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, previous);
}

bool Take(volatile std::sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}

}  // namespace

bool TerminalSession::Enter(int input_fd, int output_fd, std::string& why) {
  if (entered_) return true;
  termios found{};
  if (tcgetattr(input_fd, &found) != 0) {
    why = std::string("the terminal's settings cannot be read: ") + std::strerror(errno);
    return false;
  }
  termios raw = found;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // A read returns at once with what has come, or with nothing.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  input_fd_ = input_fd;
  output_fd_ = output_fd;
  found_ = found;
  g_restore.input_fd = input_fd;
  g_restore.output_fd = output_fd;
  g_restore.found = found;
  g_restore.active = 1;
  InstallHandlers();
  if (tcsetattr(input_fd, TCSANOW, &raw) != 0) {
    why = std::string("the terminal cannot be put in raw mode: ") + std::strerror(errno);
    g_restore.active = 0;
    RemoveHandlers();
    return false;
  }
  entered_ = true;
  WriteAll(kEnterModes);
  return true;
}

void TerminalSession::Leave() {
  if (!entered_) return;
  entered_ = false;
  WriteAll(kLeaveModes);
  // Input the program has not read is discarded: it was typed for the program, not the shell.
  tcsetattr(input_fd_, TCSAFLUSH, &found_);
  g_restore.active = 0;
  RemoveHandlers();
}

void TerminalSession::Suspend() {
  const bool was_entered = entered_;
  Leave();
  // Stopped here, as by the terminal's own suspend key (which stops the whole foreground
  // process group, so that a shell sees its job stop), until continued.
  StoppedTime::SuspendGroup();
  if (was_entered) {
    std::string ignored;
    Enter(input_fd_, output_fd_, ignored);
  }
  g_continued = 1;
}

void TerminalSession::WriteAll(std::string_view bytes) const {
  WriteFully(output_fd_, bytes.data(), bytes.size());
}

bool TerminalSession::TakeResized() {
  return Take(g_resized);
}
bool TerminalSession::TakeSuspendRequest() {
  return Take(g_suspend_requested);
}
bool TerminalSession::TakeContinued() {
  return Take(g_continued);
}

void TerminalSession::InstallHandlers() {
  // The crash handler runs on a stack of its own, unless the thread has one already (a
  // sanitizer's).
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    stack_t crash_stack{};
    crash_stack.ss_sp = g_restore.stack;
    crash_stack.ss_size = sizeof g_restore.stack;
    own_crash_stack_ = sigaltstack(&crash_stack, nullptr) == 0;
  }
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    Catch(kCrashSignals[i], OnCrashSignal, SA_ONSTACK, &g_restore.previous[i]);
  }
  Catch(SIGWINCH, OnResize, SA_RESTART, &found_actions_[0]);
  Catch(SIGTSTP, OnSuspendRequest, SA_RESTART, &found_actions_[1]);
  Catch(SIGCONT, OnContinue, SA_RESTART, &found_actions_[2]);
  // Written while in the background (after a continue with bg): not stopped for it.
  Catch(SIGTTOU, SIG_IGN, 0, &found_actions_[3]);
}

void TerminalSession::RemoveHandlers() {
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    sigaction(kCrashSignals[i], &g_restore.previous[i], nullptr);
  }
  // As found: the default, or whoever had them before (the stops' timing, see StoppedTime).
  for (std::size_t i = 0; i < std::size(kTerminalSignals); ++i) {
    sigaction(kTerminalSignals[i], &found_actions_[i], nullptr);
  }
  if (own_crash_stack_) {
    stack_t none{};
    none.ss_flags = SS_DISABLE;
    sigaltstack(&none, nullptr);
    own_crash_stack_ = false;
  }
}

}  // namespace morvane
