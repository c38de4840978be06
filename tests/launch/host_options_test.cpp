// SPDX-License-Identifier: GPL-2.0-or-later
#include "launch/host_options.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

bool Parse(const std::vector<std::string>& args, HostOptions& options, std::string& error) {
  return ParseHostOptions(args, options, error);
}

TEST(HostOptionsTest, AcceptsEveryOption) {
  HostOptions options;
  std::string error;
  ASSERT_TRUE(Parse({"--headless", "--clock", "23:59:59.99", "--keys=space,+5", "--snapshot", "out",
                     "--stats", "--speed", "3000"},
                    options, error))
      << error;
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.clock_ms_of_day, 86'399'990);
  ASSERT_TRUE(options.key_script);
  EXPECT_EQ(options.key_script->end_at, 6u);
  EXPECT_EQ(options.snapshot_dir, std::filesystem::path("out"));
  EXPECT_TRUE(options.stats);
  EXPECT_EQ(options.speed, 3000u);
  ASSERT_TRUE(Parse({"--scale", "3", "--fullscreen", "--verbose"}, options, error)) << error;
  EXPECT_EQ(options.scale, 3);
  EXPECT_TRUE(options.fullscreen);
  EXPECT_TRUE(options.verbose);
  ASSERT_TRUE(Parse({"-h"}, options, error)) << error;
  EXPECT_TRUE(options.help);
  ASSERT_TRUE(Parse({"--terminal", "--speed", "10"}, options, error)) << error;
  EXPECT_TRUE(options.terminal);
  EXPECT_FALSE(options.ascii_symbols);
  ASSERT_TRUE(Parse({"--terminal-symbols=ascii"}, options, error)) << error;
  EXPECT_TRUE(options.ascii_symbols);
  ASSERT_TRUE(Parse({"--terminal", "--terminal-symbols", "blocks"}, options, error)) << error;
  EXPECT_FALSE(options.ascii_symbols);
  ASSERT_TRUE(Parse({}, options, error));
  EXPECT_FALSE(options.headless);
  EXPECT_FALSE(options.terminal);
}

TEST(HostOptionsTest, RejectsBadInputWithOneLineNamingIt) {
  struct Case {
    std::vector<std::string> args;
    const char* named;  // what the message must name
  } cases[] = {
      {{"--frobnicate"}, "--frobnicate"},
      {{"-x"}, "-x"},
      {{"-h", "--help"}, "--help given twice"},
      {{"--headless"}, "--keys SCRIPT"},
      {{"extra"}, "extra"},
      {{"--stats", "--stats"}, "--stats"},
      {{"--clock", "1:00:00", "--clock=2:00:00"}, "--clock"},
      {{"--clock"}, "--clock"},
      {{"--clock", "24:00:00"}, "24:00:00"},
      {{"--clock", "12:60:00"}, "12:60:00"},
      {{"--clock", "12:00:60"}, "12:00:60"},
      {{"--clock", "1:2"}, "1:2"},
      {{"--clock", "12:00:00.5"}, "12:00:00.5"},
      {{"--clock", "12:00:00.100"}, "12:00:00.100"},
      {{"--speed", "0"}, "--speed"},
      {{"--speed", "-5"}, "-5"},
      {{"--speed", "abc"}, "abc"},
      {{"--speed", "+5"}, "+5"},
      {{"--scale", "0"}, "--scale"},
      {{"--scale", "2.5"}, "2.5"},
      {{"--headless", "--keys", "f13"}, "f13"},
      {{"--headless", "--keys", "a,,b"}, "empty"},
      {{"--keys", "a"}, "--headless"},
      {{"--headless", "--scale", "2"}, "--scale"},
      {{"--terminal", "--headless", "--keys", "a"}, "--terminal and --headless"},
      {{"--terminal", "--scale", "2"}, "--scale works only in a window, not with --terminal"},
      {{"--terminal-symbols", "utf8"}, "--terminal-symbols 'utf8' is neither blocks nor ascii"},
      {{"--headless", "--keys", "a", "--terminal-symbols", "ascii"},
       "--terminal-symbols works only in a terminal"},
      {{"--stats=yes"}, "--stats"},
      {{"--snapshot", ""}, "--snapshot"},
      // What was typed is quoted with its control characters spelled out.
      {{"--frob\nnicate"}, "'--frob\\x0Anicate'"},
      {{"--clock", "12:00:00\r"}, "'12:00:00\\x0D'"},
      {{"--headless", "--keys", "space,\x1b[2J"}, "'\\x1B[2J'"},
  };
  for (const auto& c : cases) {
    HostOptions options;
    std::string error;
    EXPECT_FALSE(Parse(c.args, options, error)) << c.args[0];
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace morvane
