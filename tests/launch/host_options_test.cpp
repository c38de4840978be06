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
  EXPECT_FALSE(options.unattended());
}

// The unattended mode, asked for or implied by a window to draw into (the screensaver's
// conventions: one dash or two), and the pace it runs at where it has real time.
TEST(HostOptionsTest, TheUnattendedModeAndItsPace) {
  struct Case {
    std::vector<std::string> args;
    bool screensaver;
    bool root;
    std::optional<std::uint64_t> window_id;
    std::optional<int> minutes;
    std::optional<std::uint64_t> pace;
  };
  const Case cases[] = {
      {{"--screensaver"}, true, false, {}, {}, 20'000},
      {{"--screensaver", "--screensaver-minutes", "12", "--speed", "500"},
       true,
       false,
       {},
       12,
       500},
      {{"--screensaver", "--headless", "--keys", "+5"}, true, false, {}, {}, {}},
      {{"--screensaver", "--headless", "--keys", "+5", "--speed", "7"}, true, false, {}, {}, 7},
      {{"-root"}, false, true, {}, {}, 20'000},
      {{"--root", "--screensaver-minutes=3"}, false, true, {}, 3, 20'000},
      {{"-window-id", "0x2a00007"}, false, false, 0x2a00007, {}, 20'000},
      {{"--window-id=44040199", "--verbose"}, false, false, 44040199, {}, 20'000},
      {{"--speed", "3000"}, false, false, {}, {}, 3000},
      {{}, false, false, {}, {}, {}},
  };
  for (const Case& c : cases) {
    HostOptions options;
    std::string error;
    ASSERT_TRUE(Parse(c.args, options, error)) << error;
    EXPECT_EQ(options.screensaver, c.screensaver) << c.args.size();
    EXPECT_EQ(options.root, c.root);
    EXPECT_EQ(options.window_id, c.window_id);
    EXPECT_EQ(options.screensaver_minutes, c.minutes);
    EXPECT_EQ(options.unattended(), c.screensaver || c.root || c.window_id);
    EXPECT_EQ(PaceOf(options), c.pace);
  }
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
      {{"--screensaver-minutes", "5"}, "--screensaver-minutes works only with --screensaver"},
      {{"--screensaver", "--screensaver-minutes", "0"}, "'0' is not a whole number of minutes"},
      {{"--screensaver", "--screensaver-minutes", "1441"}, "'1441'"},
      {{"--screensaver", "--screensaver-minutes", "2.5"}, "'2.5'"},
      {{"-root", "--window-id", "7"}, "--root and --window-id cannot be given together"},
      {{"-root", "--headless", "--keys", "a"}, "--root draws into a window it is handed"},
      {{"-window-id", "0x40", "--terminal"}, "--terminal"},
      {{"--root", "--scale", "2"}, "--scale"},
      {{"--root", "--fullscreen"}, "--fullscreen"},
      {{"-window-id", "0x"}, "'0x' is not a window's id"},
      {{"-window-id", "0"}, "'0'"},
      {{"-window-id", "0x100000000"}, "'0x100000000'"},
      {{"-window-id", "12ab"}, "'12ab'"},
      {{"-window-id", "-5"}, "'-5'"},
      {{"-window-id"}, "--window-id needs a value"},
      {{"-root=1"}, "-root=1"},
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
