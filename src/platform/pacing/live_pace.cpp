// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pacing/live_pace.h"

#include <algorithm>
#include <cmath>

namespace morvane {

namespace {

// A limited loop whose measured rate stays below this share of its limit cannot keep up.
constexpr double kKeepingUp = 0.9;

}  // namespace

bool LivePace::Apply(std::optional<double> measured, bool waited) {
  std::uint64_t limit = limit_.load(std::memory_order_relaxed);
  if (limit == kFullSpeed && measured) full_rate_ = measured;
  const auto behind = [&](std::uint64_t pace) {
    return !waited && measured && *measured < kKeepingUp * static_cast<double>(pace);
  };
  const std::uint64_t before = limit;
  // A doubling made before its pace could be measured (keys pressed in quick succession,
  // or held down) is judged by the first rate measured at that pace.
  if (doubling_unmeasured_ && measured) {
    doubling_unmeasured_ = false;
    if (behind(limit)) limit = kFullSpeed;
  }
  int steps = steps_.exchange(0, std::memory_order_relaxed);
  for (; steps < 0; ++steps) {
    doubling_unmeasured_ = false;
    if (limit != kFullSpeed) {
      limit = std::max<std::uint64_t>(limit / 2, 1);
    } else if (measured && *measured >= 2) {
      limit = static_cast<std::uint64_t>(std::llround(*measured / 2));
    } else {
      // No rate known yet: the halvings left wait for one.
      steps_.fetch_add(steps, std::memory_order_relaxed);
      break;
    }
  }
  for (; steps > 0 && limit != kFullSpeed; --steps) {
    const std::uint64_t doubled = limit * 2;
    if (behind(limit) || (full_rate_ && static_cast<double>(doubled) >= *full_rate_)) {
      limit = kFullSpeed;
    } else {
      limit = doubled;
      doubling_unmeasured_ = true;
    }
  }
  limit_.store(limit, std::memory_order_relaxed);
  return limit != before;
}

std::string TitleForPace(std::uint64_t limit) {
  if (limit == LivePace::kFullSpeed) return "MORVANE";
  std::string digits = std::to_string(limit);
  // Works from the right, so positions still to come stay valid: 1234567 gets commas at 4, then 1.
  // The index is signed because it may pass below zero.
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return "MORVANE - " + digits + " passes/s";
}

}  // namespace morvane
