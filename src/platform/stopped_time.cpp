// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/stopped_time.h"

#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace morvane {

namespace {

// The nanoseconds spent stopped, added to by the signal handler, which can reach nothing
// else; a lock-free atomic is all a handler may safely touch, and the program's thread reads
// it.
std::atomic<std::int64_t> g_stopped_ns{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free);

std::int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Stops as SIGTSTP's default action does, the whole group or this process alone, until
// continued; the time it lasted is added up. Only calls a signal handler may make.
void StopTimed(bool whole_group) {
  const std::int64_t before = MonotonicNs();
  struct sigaction stop {};
  struct sigaction previous {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &previous);
  sigset_t only;
  sigset_t was;
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &only, &was);
  if (whole_group) {
    kill(0, SIGTSTP);
  } else {
    raise(SIGTSTP);
  }
  // Continued.
  pthread_sigmask(SIG_SETMASK, &was, nullptr);
  sigaction(SIGTSTP, &previous, nullptr);
  g_stopped_ns.fetch_add(MonotonicNs() - before, std::memory_order_relaxed);
}

extern "C" void OnStopRequest(int) {
  const int saved_errno = errno;
  StopTimed(false);
  errno = saved_errno;
}

}  // namespace

StoppedTime::StoppedTime() {
  if (sigaction(SIGTSTP, nullptr, &found_) != 0) return;
  if ((found_.sa_flags & SA_SIGINFO) != 0 || found_.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = OnStopRequest;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  caught_ = sigaction(SIGTSTP, &action, nullptr) == 0;
}

StoppedTime::~StoppedTime() {
  if (caught_) sigaction(SIGTSTP, &found_, nullptr);
}

std::chrono::nanoseconds StoppedTime::Total() {
  return std::chrono::nanoseconds(g_stopped_ns.load(std::memory_order_relaxed));
}

void StoppedTime::SuspendGroup() {
  StopTimed(true);
}

}  // namespace morvane
