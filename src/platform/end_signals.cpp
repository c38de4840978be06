// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/end_signals.h"

#include <atomic>
#include <cstdio>
#include <iterator>

namespace morvane {

namespace {

// Every signal whose default action ends the process, but for those that tell of a fault of
// the program's own (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS), after which
// it cannot go on; the real-time signals follow.
constexpr int kEndSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGPIPE, SIGALRM, SIGTERM,
    SIGUSR1,   SIGUSR2, SIGXCPU, SIGXFSZ, SIGPROF, SIGIO,
#ifdef SIGVTALRM
    SIGVTALRM,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// The signal that came first, set by the handler, which can reach nothing else: a signal
// arrives on whichever thread the system picks, and all a handler may safely do is store
// to a lock-free atomic. Atomic rather than a volatile sig_atomic_t, since another thread
// (a window's) reads it.
std::atomic<int> g_end_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnEndSignal(int signal_number) {
  int none = 0;
  g_end_signal.compare_exchange_strong(none, signal_number, std::memory_order_relaxed);
}

std::vector<int> SignalsToCatch() {
  std::vector<int> signals(std::begin(kEndSignals), std::end(kEndSignals));
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    signals.push_back(signal_number);
  }
#endif
  return signals;
}

}  // namespace

EndSignals::EndSignals() {
  const std::vector<int> signals = SignalsToCatch();
  std::vector<Found> found(signals.size());
  for (std::size_t i = 0; i < signals.size(); ++i) {
    found[i].signal_number = signals[i];
    if (sigaction(signals[i], nullptr, &found[i].action) != 0) found[i].signal_number = 0;
    // Caught already: this one lives inside another.
    if ((found[i].action.sa_flags & SA_SIGINFO) == 0 && found[i].action.sa_handler == OnEndSignal) {
      return;
    }
  }
  outermost_ = true;
  g_end_signal.store(0, std::memory_order_relaxed);
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  // Restarted, so that no system call of the program's thread fails for the signal.
  action.sa_flags = SA_RESTART;
  for (const Found& was : found) {
    // Ignored from the start (nohup, a background job) or someone else's: left alone.
    if (was.signal_number == 0 || (was.action.sa_flags & SA_SIGINFO) != 0 ||
        was.action.sa_handler != SIG_DFL) {
      continue;
    }
    if (sigaction(was.signal_number, &action, nullptr) == 0) caught_.push_back(was);
  }
}

EndSignals::~EndSignals() {
  PutBack();
}

int EndSignals::Taken() {
  return g_end_signal.load(std::memory_order_relaxed);
}

void EndSignals::PutBack() {
  for (const Found& found : caught_) sigaction(found.signal_number, &found.action, nullptr);
  caught_.clear();
}

void EndSignals::ReRaise() {
  const int signal_number = Taken();
  if (!outermost_ || signal_number == 0) return;
  PutBack();
  std::fflush(nullptr);
  struct sigaction fatal {};
  fatal.sa_handler = SIG_DFL;
  sigemptyset(&fatal.sa_mask);
  sigaction(signal_number, &fatal, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signal_number);
}

}  // namespace morvane
