// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace morvane {

// The pace of the doodling loop, which the user may change while it runs: the limit given
// with --speed (or none, full speed), halved and doubled by the host's own keys
// (Ctrl+Alt+Minus and Ctrl+Alt+Plus). Any thread asks for a change; the program's thread
// makes it at the keyboard's attention point, where it knows the loop's rate (PacedHost).
//
// Halving from full speed starts from the rate measured last; until one is known (the loop
// has not run yet) the halving waits. Doubling past the machine's rate, as measured at full
// speed or seen in a loop that cannot keep up, returns to full speed; a doubling made before
// the pace it doubles was measured is judged so by the first rate measured at the new pace.
// A loop that waited for its pace keeps up, whatever its rate: on a loaded machine a wait
// may overrun its time.
class LivePace {
 public:
  explicit LivePace(std::optional<std::uint64_t> passes_per_second = std::nullopt)
      : limit_(passes_per_second.value_or(kFullSpeed)) {}

  static constexpr std::uint64_t kFullSpeed = 0;

  // --- Any thread ---
  void Slower() { steps_.fetch_sub(1, std::memory_order_relaxed); }
  void Faster() { steps_.fetch_add(1, std::memory_order_relaxed); }
  // The limit in passes a second, or kFullSpeed.
  std::uint64_t limit() const { return limit_.load(std::memory_order_relaxed); }

  // --- The program's thread ---
  // Makes the changes asked for. `measured`: the loop's passes a second lately, at the
  // present limit, when known; `waited`: whether the loop waited for its pace meanwhile.
  // True when the limit changed.
  bool Apply(std::optional<double> measured, bool waited = false);

 private:
  std::atomic<int> steps_{0};  // halvings (negative) or doublings asked for, not yet made
  std::atomic<std::uint64_t> limit_;
  std::optional<double> full_rate_;   // the rate last measured at full speed
  bool doubling_unmeasured_ = false;  // the limit is a doubling not yet measured
};

// The window title for a pace: "MORVANE" at full speed, "MORVANE - 3,000 passes/s" else.
std::string TitleForPace(std::uint64_t limit);

}  // namespace morvane
