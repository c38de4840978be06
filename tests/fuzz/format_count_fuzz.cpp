// SPDX-License-Identifier: GPL-2.0-or-later
// FormatCount on any long double, against the same rule worked out here by exact decimal
// arithmetic: the binary value is turned into its exact decimal digits with big integers,
// those are rounded to 18 significant digits (ties to even), the result is taken to a whole
// number by adding one half and dropping the fraction, then grouped, signed and padded.
//
// The input: a byte whose value modulo 5 picks how the next ten (missing ones read as 0) make
// the value: 0 any 80-bit pattern (eight mantissa bytes, then sign and exponent, little-
// endian), made canonical; 1 the same with the exponent brought to 2^-4 .. 2^75; 2 the
// first eight bytes as a double; 3 the first four as a float; 4 the eight as a whole number
// (unsigned when the ninth byte is odd, else signed) plus the tenth byte, signed, /128.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/format_count.h"

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "the decoding below is for the x87 80-bit format");

namespace {

// A natural number in base 10^9, least significant limb first.
class BigNumber {
 public:
  explicit BigNumber(std::uint64_t value) {
    do {
      limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
      value /= kBase;
    } while (value != 0);
  }

  void MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }

  // Times base^count, by factors that keep every limb product within 64 bits.
  void MultiplyByPower(std::uint32_t base, std::uint32_t largest_power_factor, int per_factor,
                       int count) {
    for (; count >= per_factor; count -= per_factor) MultiplyBy(largest_power_factor);
    for (; count > 0; --count) MultiplyBy(base);
  }

  // Decimal digits without leading zeros ("0" for zero).
  std::string Digits() const {
    std::string digits = std::to_string(limbs_.back());
    char limb[16];
    for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
      std::snprintf(limb, sizeof limb, "%09u", limbs_[i]);
      digits += limb;
    }
    return digits;
  }

 private:
  static constexpr std::uint64_t kBase = 1'000'000'000;
  std::vector<std::uint32_t> limbs_;
};

// The parts of a canonical finite x87 value: magnitude = mantissa * 2^exponent.
struct Parts {
  bool negative;
  std::uint64_t mantissa;
  int exponent;
};

Parts Decompose(long double value) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &value, 10);
  Parts parts;
  std::memcpy(&parts.mantissa, bytes, 8);
  const int sign_and_exponent = bytes[8] | bytes[9] << 8;
  parts.negative = sign_and_exponent & 0x8000;
  const int biased = sign_and_exponent & 0x7FFF;
  parts.exponent = (biased == 0 ? 1 : biased) - 16383 - 63;
  return parts;
}

// The exact decimal value as digits and the number of them before the decimal point (it may
// be zero or negative for values below one, or exceed the digits for those with zeros after).
struct Decimal {
  std::string digits;
  long point;
};

Decimal ExactDecimal(const Parts& parts) {
  BigNumber number(parts.mantissa);
  if (parts.exponent >= 0) {
    number.MultiplyByPower(2, 1u << 31, 31, parts.exponent);
    const std::string digits = number.Digits();
    return {digits, static_cast<long>(digits.size())};
  }
  // m * 2^-k = m * 5^k / 10^k
  number.MultiplyByPower(5, 1'220'703'125u, 13, -parts.exponent);
  const std::string digits = number.Digits();
  return {digits, static_cast<long>(digits.size()) + parts.exponent};
}

// Rounded to at most 18 significant digits, ties to the even digit.
Decimal RoundTo18Digits(Decimal value) {
  if (value.digits.size() <= 18) return value;
  const std::string rest = value.digits.substr(18);
  std::string head = value.digits.substr(0, 18);
  bool up = rest[0] > '5';
  if (rest[0] == '5') {
    const bool beyond_half = rest.find_first_not_of('0', 1) != std::string::npos;
    up = beyond_half || (head.back() - '0') % 2 == 1;
  }
  if (up) {
    int i = 17;
    while (i >= 0 && head[i] == '9') head[i--] = '0';
    if (i >= 0) {
      ++head[i];
    } else {
      head = "1" + std::string(17, '0');
      ++value.point;
    }
  }
  return {head, value.point};
}

// The whole number nearest to the value, halves up, as digits without leading zeros.
std::string WholeHalfUp(const Decimal& value) {
  if (value.digits == "0") return "0";
  const long digits = static_cast<long>(value.digits.size());
  if (value.point >= digits) return value.digits + std::string(value.point - digits, '0');
  if (value.point < 0) return "0";  // below 0.1, so below one half
  // digits * 10^(point - size), with point < size <= 18: (digits + half) / 10^(size - point)
  const std::uint64_t significand = std::stoull(value.digits);
  std::uint64_t scale = 1;
  for (long i = value.point; i < digits; ++i) scale *= 10;
  return std::to_string((significand + scale / 2) / scale);
}

std::string Expected(long double value) {
  if (std::isnan(value)) return "%NAN";
  if (std::isinf(value)) return value < 0 ? "%-INF" : "%INF";
  const Parts parts = Decompose(value);
  std::string whole = parts.mantissa == 0 ? "0" : WholeHalfUp(RoundTo18Digits(ExactDecimal(parts)));
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    grouped += whole[i];
    const std::size_t left = whole.size() - 1 - i;
    if (left > 0 && left % 3 == 0) grouped += ',';
  }
  if (parts.negative && whole != "0") grouped = "-" + grouped;
  if (grouped.size() > 18) return "%" + grouped;
  return std::string(18 - grouped.size(), ' ') + grouped;
}

long double ValueFrom(const std::uint8_t* bytes, std::size_t size) {
  std::uint8_t in[11] = {};
  std::memcpy(in, bytes, size < sizeof in ? size : sizeof in);
  std::uint64_t mantissa;
  std::memcpy(&mantissa, in + 1, sizeof mantissa);
  unsigned exponent = in[9] | in[10] << 8;
  switch (in[0] % 5) {
    case 0:
      break;
    case 1:
      exponent = (exponent & 0x8000) | (16383 - 4 + (exponent & 0x7F) % 80);
      break;
    case 2: {
      double value;
      std::memcpy(&value, &mantissa, sizeof value);
      return value;
    }
    case 3: {
      float value;
      std::memcpy(&value, &mantissa, sizeof value);
      return value;
    }
    default: {
      const long double whole =
          (exponent & 1) ? static_cast<long double>(mantissa) : static_cast<std::int64_t>(mantissa);
      return whole + static_cast<std::int8_t>(exponent >> 8) / 128.0L;
    }
  }
  // The integer bit is set exactly for normal numbers, infinities and NaNs; the other
  // patterns are not values that arithmetic makes.
  if ((exponent & 0x7FFF) == 0) {
    mantissa &= ~(1ULL << 63);
  } else {
    mantissa |= 1ULL << 63;
  }
  unsigned char raw[sizeof(long double)] = {};
  std::memcpy(raw, &mantissa, 8);
  raw[8] = static_cast<unsigned char>(exponent);
  raw[9] = static_cast<unsigned char>(exponent >> 8);
  long double value;
  std::memcpy(&value, raw, sizeof value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const long double value = ValueFrom(bytes, size);
  const std::string actual = morvane::FormatCount(value);
  const std::string expected = Expected(value);
  const bool fits = expected[0] != '%';
  if (actual != expected || (fits && actual.size() != 18)) {
    std::fprintf(stderr, "FormatCount(%.21Lg) gave\n  '%s'\nnot\n  '%s'\n", value, actual.c_str(),
                 expected.c_str());
    std::abort();
  }
  return 0;
}
