// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/process.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Text of any length is quoted in a line's worth: short text whole, long text in part, never
// a character cut in two, control characters spelled out as always.
TEST(QuotedPrefixTest, QuotesAShortTextWholeAndALongOneInPart) {
  const std::string e_acute = "\xc3\xa9";
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"space", "'space'"},
      {Repeated("a", 64), "'" + Repeated("a", 64) + "'"},
      {Repeated("a", 65), "'" + Repeated("a", 64) + "'... (65 bytes)"},
      // "é" is two bytes: whole as the 63rd and 64th, left out where the 64th is its first.
      {Repeated("a", 62) + e_acute + "b", "'" + Repeated("a", 62) + e_acute + "'... (65 bytes)"},
      {Repeated("a", 63) + e_acute, "'" + Repeated("a", 63) + "'... (65 bytes)"},
      {Repeated("\n", 70), "'" + Repeated("\\x0A", 64) + "'... (70 bytes)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuotedPrefix(c.text), c.quoted) << c.text.substr(0, 10);
  }
}

}  // namespace
}  // namespace morvane
