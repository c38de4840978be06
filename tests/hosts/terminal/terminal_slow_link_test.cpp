// SPDX-License-Identifier: GPL-2.0-or-later
// The program over a slow link (SSH_CONNECTION set), in a terminal of the test's own (a
// pseudo-terminal) of 160x60 cells read as fast as the program writes, or at the pace of a
// link of 1 Mbit/s: the bytes a second it writes while the doodle runs at full speed, and
// how soon the whole report has crossed the link after the key that stops the doodle.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "expected_cells.h"
#include "pseudo_terminal.h"
#include "support/program_run.h"

namespace morvane {
namespace {

using testing::kClock;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kColumns = 160;
constexpr int kRows = 60;
// The budget over SSH, in bytes a second, and the link of the lag's measure.
constexpr double kBudget = 100'000;
constexpr double kLinkBytesPerSecond = 125'000;

// The program in a 160x60 terminal without pixel graphics, as over SSH, with its figures.
testing::PseudoTerminal StartOverSsh() {
  return testing::PseudoTerminal(
      {MORVANE_BINARY, "--terminal", "--clock", kClock, "--stats"},
      {"TERM=xterm-256color", "SSH_CONNECTION=192.0.2.1 50000 192.0.2.2 22"},
      {kRows, kColumns, 0, 0});
}

// Reads until the program has asked its questions and answers them as a terminal with no
// pixel graphics, then until it has drawn the title; false if it never does.
bool AnswerAndWaitForTheTitle(testing::PseudoTerminal& terminal) {
  const auto until = Clock::now() + seconds(20);
  bool answered = false;
  while (Clock::now() < until) {
    if (terminal.Read(1 << 16, milliseconds(20)) < 0) return false;
    const std::string& written = terminal.written();
    if (!answered && written.find("\x1b[c") != std::string::npos) {
      terminal.Type("\x1b[?62;c");
      answered = true;
    }
    // The title, a character every second cell.
    if (answered && written.find("M O R V A N E") != std::string::npos) return true;
  }
  return false;
}

TEST(TerminalSlowLinkTest, OverSshTheDoodleAtFullSpeedKeepsToTheBudget) {
  testing::PseudoTerminal terminal = StartOverSsh();
  ASSERT_TRUE(AnswerAndWaitForTheTitle(terminal));
  terminal.Type(" ");
  // Half a second into the doodle, two seconds counted, everything read as it comes.
  const auto counting_from = Clock::now() + milliseconds(500);
  while (Clock::now() < counting_from) terminal.Read(1 << 16, milliseconds(10));
  const std::size_t before = terminal.written().size();
  const auto counted_until = counting_from + seconds(2);
  while (Clock::now() < counted_until) terminal.Read(1 << 16, milliseconds(10));
  const double seconds_counted =
      std::chrono::duration<double>(Clock::now() - counting_from).count();
  const double rate = static_cast<double>(terminal.written().size() - before) / seconds_counted;
  terminal.Type("  ");
  EXPECT_EQ(terminal.Finish(), 0);
  // What was saved up and the last row of a frame may go over by a little.
  EXPECT_LE(rate, kBudget * 1.1) << "bytes a second";
  const std::uint64_t passes = testing::Passes(terminal.written());
  EXPECT_GT(passes, 1'000'000u) << "the doodle ran at full speed";
  std::printf("over SSH: %.0f bytes/s at %llu passes\n", rate,
              static_cast<unsigned long long>(passes));
}

// A link of 1 Mbit/s between the program and the terminal, with what stands before it.
enum class Link {
  // The pseudo-terminal itself is drained at the link's pace: the program finds it full.
  kDrainedAtItsPace,
  // As over SSH: what the program writes is taken at once (by sshd) and queued before the
  // link (TCP's buffers), which delivers it at its pace.
  kQueuedBeforeIt,
};

class TerminalSlowLinkLagTest : public ::testing::TestWithParam<Link> {};

TEST_P(TerminalSlowLinkLagTest, TheReportIsWholeAtTheFarEndWithinASecondOfTheKey) {
  const bool queued = GetParam() == Link::kQueuedBeforeIt;
  testing::PseudoTerminal terminal = StartOverSsh();
  ASSERT_TRUE(AnswerAndWaitForTheTitle(terminal));
  terminal.Type(" ");
  // Drained at its pace, the terminal is read no faster than the link, a few kilobytes at
  // once; queued, it is read as it comes, and each byte arrives once the link has delivered
  // all before it.
  double can_take = 0;
  auto link_at = Clock::now();
  auto delivered_until = Clock::now();  // when the link has delivered all that came so far
  const auto cross = [&](milliseconds wait) {
    const auto now = Clock::now();
    std::size_t most = 1 << 16;
    if (!queued) {
      can_take =
          std::min(4096.0, can_take + kLinkBytesPerSecond *
                                          std::chrono::duration<double>(now - link_at).count());
      link_at = now;
      if (can_take < 1) {
        // The link is busy with what it took: it takes more a moment later.
        std::this_thread::sleep_for(milliseconds(1));
        return 0L;
      }
      most = static_cast<std::size_t>(can_take);
    }
    const long got = terminal.Read(most, wait);
    if (got <= 0) return got;
    const auto read_at = Clock::now();
    if (!queued) {
      can_take -= static_cast<double>(got);
      delivered_until = read_at;
    } else {
      delivered_until = std::max(delivered_until, read_at) +
                        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                            static_cast<double>(got) / kLinkBytesPerSecond));
    }
    return got;
  };
  // A second and a half of the doodle at full speed, its frames crossing the link.
  const auto doodle_until = Clock::now() + milliseconds(1500);
  while (Clock::now() < doodle_until) cross(milliseconds(1));
  terminal.Type(" ");
  const auto key_at = Clock::now();
  const std::size_t at_key = terminal.written().size();
  // The report and whatever was on its way: until nothing more comes for two seconds.
  auto last_read_at = key_at;
  while (Clock::now() - last_read_at < seconds(2)) {
    if (cross(milliseconds(5)) > 0) last_read_at = Clock::now();
  }
  const double lag = std::chrono::duration<double>(delivered_until - key_at).count();
  const std::size_t after_key = terminal.written().size() - at_key;
  testing::ScreenModel screen(kColumns, kRows);
  screen.Feed(terminal.written());
  const testing::ScreenCells report = screen.cells();
  terminal.Type(" ");
  ASSERT_EQ(terminal.Finish(), 0);
  std::printf("on a 125 kB/s link (%s): the report's last byte %.3f s after the key\n",
              queued ? "queued before it" : "drained at its pace", lag);
  if (!queued) {
    // All that crosses the link after the key takes a second at most; the time itself may
    // stretch on a loaded machine, whose scheduler the link's reader waits for too.
    EXPECT_LE(static_cast<double>(after_key), kLinkBytesPerSecond) << "bytes after the key";
  }
  EXPECT_LE(lag, queued ? 1.0 : 1.5) << "seconds from the key to the report's last byte";

  // The report as it crossed the link is whole: the picture the headless host draws.
  const std::uint64_t passes = testing::Passes(terminal.written());
  ASSERT_GT(passes, 1000u);
  const testing::HeadlessPictures headless = testing::DrawHeadless(
      "space,+" + std::to_string(passes) + ",space,space",
      testing::FreshFolder("terminal", queued ? "link_queued" : "link_drained"));
  EXPECT_EQ(testing::Differences(testing::ShownCells(report, kColumns, kRows),
                                 testing::ExpectedCells(*headless.report, kColumns, kRows)),
            "");
}

INSTANTIATE_TEST_SUITE_P(Links, TerminalSlowLinkLagTest,
                         ::testing::Values(Link::kDrainedAtItsPace, Link::kQueuedBeforeIt),
                         [](const ::testing::TestParamInfo<Link>& info) {
                           return info.param == Link::kQueuedBeforeIt ? "QueuedBeforeIt"
                                                                      : "DrainedAtItsPace";
                         });

}  // namespace
}  // namespace morvane
