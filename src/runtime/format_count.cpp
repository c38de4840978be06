// SPDX-License-Identifier: GPL-2.0-or-later
#include "runtime/format_count.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace morvane {
namespace {

// Width of the field, in characters.
constexpr std::size_t kFieldWidth = 18;

// Significant digits the value is taken to before rounding to a whole number.
constexpr int kSignificantDigits = 18;

// The whole part of `magnitude` (finite, not negative) as decimal digits without leading zeros,
// or an empty text when it is below one half. The magnitude is first rounded to 18 significant
// digits; the first digit after the point of that form decides, half rounding up.
Text WholeDigits(long double magnitude) {
  if (magnitude == 0.0L) return Text();
  // "d.ddddddddddddddddde+x": exactly 18 significant digits, correctly rounded.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Le", kSignificantDigits - 1, magnitude);
  Text digits;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  const long exponent = std::strtol(p + 1, nullptr, 10);

  // Digits before the point; any beyond the 18 significant ones are zeros.
  const long before_point = exponent + 1;
  Text whole;
  char first_fraction_digit = '0';
  if (before_point > 0) {
    if (before_point < kSignificantDigits) {
      whole = digits.substr(0, static_cast<std::size_t>(before_point));
      first_fraction_digit = digits[static_cast<std::size_t>(before_point)];
    } else {
      whole = digits;
      whole.append(static_cast<std::size_t>(before_point - kSignificantDigits), '0');
    }
  } else if (before_point == 0) {
    first_fraction_digit = digits[0];
  }

  if (first_fraction_digit >= '5') {
    std::size_t i = whole.size();
    while (i > 0 && whole[i - 1] == '9') whole[--i] = '0';
    if (i > 0) {
      ++whole[i - 1];
    } else {
      whole.insert(whole.begin(), '1');
    }
  }
  return whole;
}

// `digits` with a comma between each group of three, counted from the right.
Text Grouped(const Text& digits) {
  Text out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

// Decisions beyond the pattern itself:
// - A negative value whose whole part rounds to zero (-0.4, -0.0, -1e-4000) is written as "0"
//   without a sign, like zero itself: a "-0" would read as a different count.
// - Infinities and NaN cannot be written as digits, so they take the overflow form:
//   "%INF", "%-INF" and "%NAN" (the sign of a NaN is ignored).
Text FormatCount(long double value) {
  if (std::isnan(value)) return "%NAN";
  if (std::isinf(value)) return value < 0 ? "%-INF" : "%INF";

  Text whole = WholeDigits(std::fabs(value));
  const bool negative = value < 0 && !whole.empty();
  if (whole.empty()) whole = "0";

  Text number = Grouped(whole);
  if (negative) number.insert(number.begin(), '-');
  if (number.size() > kFieldWidth) return "%" + number;
  return Text(kFieldWidth - number.size(), ' ') + number;
}

}  // namespace morvane
