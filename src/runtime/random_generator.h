// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/platform.h"

namespace morvane {

// A fraction drawn by the generator, 0 <= r < 1: exactly numerator / 2^31. It reads as a
// number wherever one is wanted; kept as its numerator, a whole multiple of it and that
// multiple's floor are exact integer operations, which is what the walk and the colour
// draws take from it twice or three times a pass.
class RandomFraction {
 public:
  constexpr explicit RandomFraction(std::uint32_t numerator) : numerator_(numerator) {}
  constexpr operator double() const { return numerator_ * 0x1p-31; }
  constexpr std::uint32_t numerator() const { return numerator_; }

 private:
  std::uint32_t numerator_;
};

// A whole number times a drawn fraction, exactly: scaled_numerator / 2^31.
struct ScaledFraction {
  std::int64_t scaled_numerator;
  constexpr operator double() const { return static_cast<double>(scaled_numerator) * 0x1p-31; }
};

constexpr ScaledFraction operator*(int factor, RandomFraction fraction) {
  return {static_cast<std::int64_t>(factor) * fraction.numerator()};
}

// The largest whole number not greater than the scaled fraction (the shift of a signed
// value rounds toward minus infinity).
constexpr std::int64_t FloorValue(ScaledFraction value) {
  return value.scaled_numerator >> 31;
}

// The x with m x = 1 modulo 2^32, for an odd m. Newton's step x (2 - m x) doubles the
// number of correct low bits; m is its own inverse modulo 8, and four steps make 3 bits 48.
constexpr std::uint32_t InverseModulo2To32(std::uint32_t m) {
  std::uint32_t x = m;
  for (int i = 0; i < 4; ++i) x *= 2u - m * x;
  return x;
}

// The pseudo-random generator: a 32-bit linear congruential state whose top 31 bits
// make each fraction.
class RandomGenerator {
 public:
  static constexpr std::uint32_t kStartState = 0xFFFFFFFF;

  explicit RandomGenerator(Platform& platform) : platform_(platform) {}

  // The state becomes the single-precision encoding of the seed (rounded to nearest);
  // run-time error 6 when the seed is beyond the single-precision range.
  void SeedRandom(long double seed);

  // A positive selector draws the next fraction, zero repeats the last one, a negative
  // one seeds from itself and then draws.
  RandomFraction RandomUnit(long double selector) {
    if (selector > 0) {
      Advance();
    } else if (selector < 0) {
      SeedRandom(selector);
      Advance();
    }
    return RandomFraction(last_draw_);
  }

  std::uint32_t state() const { return state_; }

  // One advance of a state: times the multiplier plus one, modulo 2^32.
  static constexpr std::uint32_t Next(std::uint32_t state) {
    return state * kMultiplier + kIncrement;
  }
  // Two advances as one multiply and one add: (s m + c) m + c = s m^2 + (m c + c), modulo
  // 2^32. The doodling loop takes a pass's second draw from the state before the first,
  // so the two draws do not wait for each other.
  static constexpr std::uint32_t NextButOne(std::uint32_t state) {
    return state * kTwoStepMultiplier + kTwoStepIncrement;
  }
  // The state that one advance turned into this one: the multiplier is odd, so it has an
  // inverse modulo 2^32.
  static constexpr std::uint32_t Previous(std::uint32_t state) {
    return (state - kIncrement) * kInverseMultiplier;
  }
  // The generator goes on from a state that advancing a copy of it has reached (the
  // doodling loop draws from its own copy between two colour picks).
  void ContinueFrom(std::uint32_t advanced_state) {
    state_ = advanced_state;
    last_draw_ = advanced_state >> 1;
  }

 private:
  static constexpr std::uint32_t kMultiplier = 134'775'813u;  // 0x08088405
  static constexpr std::uint32_t kIncrement = 1u;
  static constexpr std::uint32_t kTwoStepMultiplier = kMultiplier * kMultiplier;
  static constexpr std::uint32_t kTwoStepIncrement = kMultiplier * kIncrement + kIncrement;
  static constexpr std::uint32_t kInverseMultiplier = InverseModulo2To32(kMultiplier);
  static_assert(kMultiplier * kInverseMultiplier == 1u);

  void Advance() {
    state_ = Next(state_);
    last_draw_ = state_ >> 1;
  }

  Platform& platform_;
  std::uint32_t state_ = kStartState;
  std::uint32_t last_draw_ = 0;
};

// The largest whole number not greater than the value. Kept inline and free of library
// calls, since the walk takes two of them per pass.
inline double FloorValue(double value) {
  if (!(std::fabs(value) < 0x1p52)) return value;  // already whole, or not a number
  const double truncated = static_cast<double>(static_cast<std::int64_t>(value));
  // The sign of a floor always follows the sign of its argument (floor(-0.0) is -0.0).
  return std::copysign(truncated > value ? truncated - 1.0 : truncated, value);
}

inline long double FloorValue(long double value) {
  return std::floor(value);
}

}  // namespace morvane
