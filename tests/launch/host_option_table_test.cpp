// SPDX-License-Identifier: GPL-2.0-or-later
#include "launch/host_option_table.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

// A row added without its reader or its refusal would crash, or refuse a value with an
// empty line, only when someone gives that option.
TEST(HostOptionTableTest, EveryRowReadsItsOptionAndNamesItWhenItRefuses) {
  for (const HostOptionDescription& row : kHostOptionTable) {
    ASSERT_NE(row.read, nullptr) << row.name;
    if (row.value.empty()) {
      // A flag is set by being given; it has no value to refuse.
      HostOptions options;
      std::string why;
      EXPECT_TRUE(row.read("", options, why)) << row.name;
      EXPECT_TRUE(row.refusal.empty()) << row.name;
    } else {
      const std::string line = RefusalLine(row, row.name, std::string(row.name) + " 'x'", "why");
      EXPECT_NE(line.find(row.name), std::string::npos) << row.name << ": " << line;
      EXPECT_EQ(line.find('{'), std::string::npos) << row.name << ": " << line;
    }
  }
}

TEST(HostOptionTableTest, RefusalLinesPutInTheOptionTheValueAndTheReadersWords) {
  const struct {
    const char* refusal;
    const char* line;
  } cases[] = {
      {"{given} is not a time of day", "clock='25:00' is not a time of day"},
      {"{option} needs a folder name", "clock needs a folder name"},
      {"{option}: {why}", "clock: no such key"},
      {"{option} {given} {why}{why}", "clock clock='25:00' no such keyno such key"},
      {"{unknown} stays {as it is", "{unknown} stays {as it is"},
  };
  for (const auto& c : cases) {
    const HostOptionDescription row{
        .name = "--clock", .value = "T", .summary = "s", .refusal = c.refusal};
    EXPECT_EQ(RefusalLine(row, "clock", "clock='25:00'", "no such key"), c.line) << c.refusal;
  }
}

}  // namespace
}  // namespace morvane
