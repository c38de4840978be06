// SPDX-License-Identifier: GPL-2.0-or-later
#include "runtime/random_generator.h"

#include <bit>
#include <cmath>

#include "runtime/program_end.h"

namespace morvane {

void RandomGenerator::SeedRandom(long double seed) {
  constexpr int kOverflow = 6;
  // From this magnitude on a value rounds to infinity, which has no encoding as a seed.
  constexpr long double kRoundsBeyondSingle = 0x1.ffffffp127L;
  if (std::fabs(seed) >= kRoundsBeyondSingle) StopWithError(platform_, kOverflow);
  const auto single = static_cast<float>(seed);  // to nearest, ties to even
  state_ = std::bit_cast<std::uint32_t>(single);
}

}  // namespace morvane
