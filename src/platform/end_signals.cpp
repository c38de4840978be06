// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/end_signals.h"

#include <atomic>

namespace morvane {

namespace {

constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

// Set by the signal handler, which can reach nothing else: a signal arrives on whichever
// thread the system picks, and all a handler may safely do is store to a lock-free atomic.
// Atomic rather than a volatile sig_atomic_t, since another thread (a window's) reads it.
std::atomic<bool> g_end_signal_raised{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnEndSignal(int) {
  g_end_signal_raised.store(true, std::memory_order_relaxed);
}

}  // namespace

EndSignals::EndSignals() {
  g_end_signal_raised.store(false, std::memory_order_relaxed);
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  // Restarted, so that no system call of the program's thread fails for the signal.
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) {
    sigaction(kSignals[i], nullptr, &previous_[i]);
    // A signal ignored from the start (nohup, a background job) stays ignored.
    if (previous_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
  }
}

EndSignals::~EndSignals() {
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

bool EndSignals::Raised() {
  return g_end_signal_raised.load(std::memory_order_relaxed);
}

}  // namespace morvane
