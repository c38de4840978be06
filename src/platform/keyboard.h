// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>

#include "platform/key.h"

namespace morvane {

class Host;
class RunWatcher;

// The keyboard: the queue of typed keys, the break request, and the count of polls.
//
// A poll is the hot path of the doodling loop. It costs one increment, one compare with
// the attention point and one test of the queue; only when the attention point is reached
// does the host get a call, to deliver keys or end the run. Another thread (a window
// host's event thread) may raise the break request or call for attention at any time;
// everything else is touched only by the program's thread.
class Keyboard {
 public:
  // An attention point no poll reaches.
  static constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

  // The keyboard of one run on this host; `watcher` is told of every key taken.
  Keyboard(Host& host, RunWatcher& watcher) : host_(host), watcher_(watcher) {}

  // One poll: true when a key is waiting or the run is to end.
  bool KeyWaiting() {
    ++polls_;
    if (polls_ >= attention_at_.load(std::memory_order_relaxed)) Attend();
    return has_news_;
  }
  // Removes and returns the oldest key; only after KeyWaiting() found one.
  Key TakeKey();
  // Removes every waiting key.
  void DiscardKeys() {
    queue_.clear();
    has_news_ = end_requested_;
  }
  // Lets the host block until it may have input (between the polls of a key wait).
  void IdleUntilInput();

  // Whether Ctrl+Break has been pressed and not yet honoured.
  bool break_requested() const { return break_requested_.load(std::memory_order_acquire); }
  // The break request is honoured.
  void ClearBreak() { break_requested_.store(false, std::memory_order_release); }
  // True once the host has said that the run must end (input closed, window closed).
  bool end_requested() const { return end_requested_; }

  // --- The doodling loop's quiet polls ---
  // A poll is quiet when it finds no key waiting and no end of the run and does not
  // reach the attention point: all it does then is count itself. The doodling loop holds
  // the count in a register through a run of such polls and counts them itself; every
  // other poll it makes through KeyWaiting, as always, with the count given back first.
  // Only a poll (and what the host does in Attend) changes whether there is news, so the
  // loop may take it once when it takes the count.
  bool has_news() const { return has_news_; }
  // Whether poll number `poll` (the count after it) stays short of the attention point.
  // Read at every poll: another thread may call for attention at any time.
  bool BeforeAttention(std::uint64_t poll) const {
    return poll < attention_at_.load(std::memory_order_relaxed);
  }
  // The polls made so far, given back after a run of quiet polls the caller counted.
  void CountQuietPolls(std::uint64_t polls) { polls_ = polls; }

  // Read through the enhanced functions (every key) or the standard ones.
  void SetEnhanced(bool enhanced) { enhanced_ = enhanced; }

  // --- The host's side, on the program's thread (from Host::Attend) ---
  // A key typed; through the standard functions it may be changed or never delivered.
  void Type(Key key);
  // The host asks for the run to end at the next poll.
  void RequestEnd() {
    end_requested_ = true;
    has_news_ = true;
  }
  // The next poll number at which the host wants Attend.
  void SetAttentionAt(std::uint64_t poll) { attention_at_.store(poll, std::memory_order_relaxed); }
  // Brings the attention point forward to this poll at the latest; never moves it later,
  // so that a call for attention from another thread in the meantime is kept.
  void SetAttentionNoLaterThan(std::uint64_t poll) {
    std::uint64_t at = attention_at_.load(std::memory_order_relaxed);
    while (at > poll && !attention_at_.compare_exchange_weak(at, poll, std::memory_order_relaxed)) {
    }
  }
  // Whether the next poll will call Host::Attend (another thread may have called for it).
  bool attention_due() const { return attention_at_.load(std::memory_order_relaxed) <= polls_ + 1; }
  // The polls made so far.
  std::uint64_t polls() const { return polls_; }
  // Whether no key is waiting.
  bool queue_empty() const { return queue_.empty(); }

  // --- The host's side, from any thread ---
  // Ctrl+Break is pressed: the program honours it at its next look.
  void RaiseBreak() { break_requested_.store(true, std::memory_order_release); }
  // Makes the next poll call Host::Attend.
  void CallAttention() { attention_at_.store(0, std::memory_order_relaxed); }

 private:
  void Attend();

  Host& host_;
  RunWatcher& watcher_;
  std::uint64_t polls_ = 0;
  std::atomic<std::uint64_t> attention_at_{0};
  std::deque<Key> queue_;
  std::atomic<bool> break_requested_{false};
  bool end_requested_ = false;
  // A key is waiting or the run is to end: what a poll answers, kept in one flag.
  bool has_news_ = false;
  bool enhanced_ = true;
};

// Every host's keyboard is an enhanced (101/102-key) one, as any keyboard of today is: the
// program reads it through the enhanced functions unless "101KEY" says otherwise.
inline constexpr bool kEnhancedKeyboardPresent = true;

// How the standard keyboard functions deliver a key queued by the enhanced keyboard:
// keys of the separate cursor block lose their 224 character code, and keys that exist
// only on the enhanced keyboard (F11, F12, and the other new combinations) are not
// delivered at all.
std::optional<Key> ReadThroughStandard(Key key);

}  // namespace morvane
