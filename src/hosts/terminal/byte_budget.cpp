// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/byte_budget.h"

#include <algorithm>

namespace morvane {

// Limits output to a byte rate: Available first credits the time passed since the last refill, and
// Spend debits. It starts full, so a first burst may go at once.
ByteBudget::ByteBudget(std::size_t bytes_per_second, std::size_t most_saved, Clock::time_point now)
    : bytes_per_second_(static_cast<double>(bytes_per_second)),
      most_saved_(static_cast<double>(most_saved)),
      balance_(static_cast<double>(most_saved)),
      filled_at_(now) {}

void ByteBudget::Refill(Clock::time_point now) {
  if (now <= filled_at_) return;
  const double seconds = std::chrono::duration<double>(now - filled_at_).count();
  balance_ = std::min(most_saved_, balance_ + seconds * bytes_per_second_);
  filled_at_ = now;
}

std::size_t ByteBudget::Available(Clock::time_point now) {
  Refill(now);
  // Spend can leave the balance negative, which must not be cast to an unsigned size.
  return balance_ > 0 ? static_cast<std::size_t>(balance_) : 0;
}

}  // namespace morvane
