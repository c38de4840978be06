// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keyboard/alt_number_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace morvane {
namespace {

// Digits typed with Alt, then Alt let go.
std::optional<Key> Typed(const std::string& digits) {
  // A new entry for each call, so no digits carry over between the expectations.
  AltNumberEntry entry;
  // Digits are handed over as numbers, '6' as 6. For an empty text the loop does nothing, which
  // stands for Alt pressed and let go alone.
  for (const char digit : digits) entry.Digit(digit - '0');
  return entry.AltReleased();
}

TEST(AltNumberEntryTest, DigitsMakeACharacterWithScanCodeZero) {
  EXPECT_EQ(Typed("65"), (Key{65, 0}));
  EXPECT_EQ(Typed("224"), (Key{224, 0}));
  EXPECT_EQ(Typed("0065"), (Key{65, 0}));
  EXPECT_EQ(Typed("255"), (Key{255, 0}));
  EXPECT_EQ(Typed("256"), std::nullopt) << "kept in a byte: 0, which queues nothing";
  EXPECT_EQ(Typed("321"), (Key{65, 0})) << "321 is 65 in a byte";
  EXPECT_EQ(Typed("0"), std::nullopt);
  EXPECT_EQ(Typed(""), std::nullopt) << "Alt alone";
}

TEST(AltNumberEntryTest, EachEntryStartsAfresh) {
  AltNumberEntry entry;
  entry.Digit(6);
  entry.Digit(6);
  EXPECT_EQ(entry.AltReleased(), (Key{66, 0}));
  // The release before has used up the digits, so this one has no number to give.
  EXPECT_EQ(entry.AltReleased(), std::nullopt);
  entry.Digit(9);
  // Drops the 9. Had it stayed, the 7 would make 97 and not 7.
  entry.Cancel();
  entry.Digit(7);
  EXPECT_EQ(entry.AltReleased(), (Key{7, 0}));
}

}  // namespace
}  // namespace morvane
