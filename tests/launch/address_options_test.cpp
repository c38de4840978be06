// SPDX-License-Identifier: GPL-2.0-or-later
#include "launch/address_options.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

TEST(AddressOptionsTest, ReadsEveryOption) {
  HostOptions options;
  std::string error;
  ASSERT_TRUE(ParseAddressOptions("clock=23:59:59.99&keys=space,%2B5,ctrl%2bbreak&speed=3000&stats",
                                  options, error))
      << error;
  EXPECT_EQ(options.clock_ms_of_day, 86'399'990);
  ASSERT_TRUE(options.key_script);
  ASSERT_EQ(options.key_script->items.size(), 2u);
  EXPECT_EQ(options.key_script->items[1].release_at, 6u);
  EXPECT_TRUE(options.key_script->items[1].is_break);
  EXPECT_EQ(options.speed, 3000u);
  EXPECT_TRUE(options.stats);

  // Escapes anywhere, empty pairs, "stats=" and no query at all.
  ASSERT_TRUE(ParseAddressOptions("%63lock=12%3A00%3A00&&stats=", options, error)) << error;
  EXPECT_EQ(options.clock_ms_of_day, 43'200'000);
  EXPECT_TRUE(options.stats);
  ASSERT_TRUE(ParseAddressOptions("screensaver&screensaver-minutes=20", options, error)) << error;
  EXPECT_TRUE(options.screensaver);
  EXPECT_EQ(options.screensaver_minutes, 20);
  ASSERT_TRUE(ParseAddressOptions("", options, error));
  EXPECT_FALSE(options.clock_ms_of_day || options.key_script || options.speed || options.stats ||
               options.unattended());
}

TEST(AddressOptionsTest, RefusesBadInputWithOneLineNamingIt) {
  // An address of any length: what it names is quoted in part, and the line stays a line.
  const std::string huge(10 << 20, 'q');
  const std::string huge_keys = "keys=space," + huge;
  const std::string huge_speed = "speed=" + huge;
  const std::string huge_part = "'" + std::string(64, 'q') + "'... (10485760 bytes)";
  const std::string huge_key_named = "keys: " + huge_part + " in key script is not a key name";
  const std::string huge_speed_named = "speed=" + huge_part + " is not";
  const std::pair<const char*, const char*> cases[] = {
      {huge_keys.c_str(), huge_key_named.c_str()},
      {huge_speed.c_str(), huge_speed_named.c_str()},
      {"clock=25:00:00", "clock='25:00:00' is not a time of day HH:MM:SS or HH:MM:SS.hh"},
      {"clock=", "clock='' is not a time of day"},
      {"keys=space,+1000", "(write '+' as %2B)"},
      {"keys=spacebar", "keys: "},
      {"speed=0", "speed='0' is not a whole number of passes per second from 1"},
      {"speed=1e3", "speed='1e3'"},
      {"stats=yes", "the address option stats takes no value"},
      {"scale=2",
       "the address option 'scale' is unknown (known: clock, keys, screensaver, "
       "screensaver-minutes, speed, stats)"},
      {"root", "the address option 'root' is unknown"},
      {"screensaver-minutes=3", "screensaver-minutes works only with screensaver"},
      {"screensaver&screensaver-minutes=0", "screensaver-minutes='0' is not a whole number"},
      {"screensaver=1", "the address option screensaver takes no value"},
      {"clock=12:00:00&clock=13:00:00", "the address option clock is given twice"},
      {"clock=12%3", "the address has a bad escape in 'clock=12%3'"},
      {"keys=%zz", "bad escape"},
      {"clock=%0A", "clock='\\x0A'"},
  };
  for (const auto& [query, named] : cases) {
    HostOptions options;
    std::string error;
    EXPECT_FALSE(ParseAddressOptions(query, options, error)) << query;
    EXPECT_NE(error.find(named), std::string::npos) << query << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << query << ": " << error;
    EXPECT_LT(error.size(), 200u) << error.substr(0, 200);
  }
}

}  // namespace
}  // namespace morvane
