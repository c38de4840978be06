// SPDX-License-Identifier: GPL-2.0-or-later
#include "runtime/format_count.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace morvane {
namespace {

// Right-aligns `number` in the 18-character field.
std::string Field(const std::string& number) {
  return std::string(18 - number.size(), ' ') + number;
}

TEST(FormatCountTest, RightAlignsGroupedWholeNumbers) {
  struct Case {
    long double value;
    std::string text;
  } cases[] = {
      {0.0L, Field("0")},
      {1.0L, Field("1")},
      {999.0L, Field("999")},
      {1000.0L, Field("1,000")},
      {123456.0L, Field("123,456")},
      {1234567.0L, Field("1,234,567")},
      {16777216.0L, Field("16,777,216")},
      {-1.0L, Field("-1")},
      {-1234.0L, Field("-1,234")},
      {-999999.0L, Field("-999,999")},
      // The widest numbers that still fit, with and without a sign.
      {99999999999999.0L, "99,999,999,999,999"},
      {-9999999999999.0L, "-9,999,999,999,999"},
  };
  for (const auto& c : cases) {
    const Text text = FormatCount(c.value);
    EXPECT_EQ(text, c.text) << static_cast<double>(c.value);
    EXPECT_EQ(text.size(), 18u) << static_cast<double>(c.value);
  }
}

TEST(FormatCountTest, RoundsHalvesAwayFromZero) {
  struct Case {
    long double value;
    std::string text;
  } cases[] = {
      {2.5L, Field("3")},
      {-2.5L, Field("-3")},
      {2.4999L, Field("2")},
      {0.5L, Field("1")},
      {-0.5L, Field("-1")},
      {0.4L, Field("0")},
      {999.5L, Field("1,000")},
      {-999.5L, Field("-1,000")},
      {1234567.49L, Field("1,234,567")},
      // Only the first fraction digit counts.
      {7.59L, Field("8")},
      {7.49999L, Field("7")},
      // The carry runs through every nine and can push the number out of the field.
      {99999999999999.5L, "%100,000,000,000,000"},
      {-9999999999999.5L, "%-10,000,000,000,000"},
      // With 17 digits before the point, the 18th digit is the first after it.
      {12345678901234567.5L, "%12,345,678,901,234,568"},
      {12345678901234567.4L, "%12,345,678,901,234,567"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatCount(c.value), c.text) << static_cast<double>(c.value);
}

TEST(FormatCountTest, RoundsTheEighteenDigitFormNotTheBinaryValue) {
  // Just below one half: the 18-digit form reads 0.500000000000000000.
  EXPECT_EQ(FormatCount(std::nextafter(0.5L, 0.0L)), Field("1"));
  EXPECT_EQ(FormatCount(-std::nextafter(0.5L, 0.0L)), Field("-1"));
  // Just below 2.5, with a digit to spare, the same happens.
  EXPECT_EQ(FormatCount(std::nextafter(2.5L, 0.0L)), Field("3"));
  // A double just below one half is far enough away to stay below it.
  EXPECT_EQ(FormatCount(std::nextafter(0.5, 0.0)), Field("0"));
  // With 18 digits before the point there is no fraction digit left: a half is rounded to
  // 18 digits first (ties to even), and nothing more.
  EXPECT_EQ(FormatCount(123456789012345678.5L), "%123,456,789,012,345,678");
  EXPECT_EQ(FormatCount(123456789012345677.5L), "%123,456,789,012,345,678");
  EXPECT_EQ(FormatCount(999999999999999999.5L), "%1,000,000,000,000,000,000");
}

TEST(FormatCountTest, WritesNearZeroNegativesAsZero) {
  for (long double value :
       {-0.0L, -0.4L, -0.49L, -1e-4000L, -std::numeric_limits<long double>::denorm_min()}) {
    EXPECT_EQ(FormatCount(value), Field("0")) << static_cast<double>(value);
  }
  for (long double value : {1e-4000L, std::numeric_limits<long double>::denorm_min(),
                            std::numeric_limits<long double>::min()}) {
    EXPECT_EQ(FormatCount(value), Field("0")) << static_cast<double>(value);
  }
}

TEST(FormatCountTest, PadsLargeValuesWithZerosAfterEighteenDigits) {
  struct Case {
    long double value;
    std::string text;
  } cases[] = {
      {1e17L, "%100,000,000,000,000,000"},
      {-1e17L, "%-100,000,000,000,000,000"},
      {18446744073709551616.0L, "%18,446,744,073,709,551,600"},  // 2^64
      {1e30L, "%1,000,000,000,000,000,000,000,000,000,000"},
      {-1.5e20L, "%-150,000,000,000,000,000,000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatCount(c.value), c.text) << static_cast<double>(c.value);
}

TEST(FormatCountTest, WritesTheLargestValueInFull) {
  // 1.18973149535723176502e4932: 4933 digits, the first 18 significant and the rest zeros,
  // in 1645 groups, the first of one digit.
  const std::string digits = "118973149535723177" + std::string(4933 - 18, '0');
  for (const bool negative : {false, true}) {
    const long double max = std::numeric_limits<long double>::max();
    const Text text = FormatCount(negative ? -max : max);
    const std::string head =
        negative ? "%-1,189,731,495,357,231,770," : "%1,189,731,495,357,231,770,";
    ASSERT_EQ(text.size(), 1 + (negative ? 1 : 0) + 4933 + 1644u) << negative;
    EXPECT_EQ(text.substr(0, head.size()), head);
    std::string bare;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::size_t from_right = text.size() - i;
      if (from_right % 4 == 0 && i >= head.size()) {
        ASSERT_EQ(text[i], ',') << i;
      } else if (text[i] >= '0' && text[i] <= '9') {
        bare += text[i];
      }
    }
    EXPECT_EQ(bare, digits);
  }
}

TEST(FormatCountTest, MarksNonFiniteValues) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  EXPECT_EQ(FormatCount(inf), "%INF");
  EXPECT_EQ(FormatCount(-inf), "%-INF");
  EXPECT_EQ(FormatCount(nan), "%NAN");
  EXPECT_EQ(FormatCount(-nan), "%NAN");
}

}  // namespace
}  // namespace morvane
