// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/unattended/unattended_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "launch/host_run.h"
#include "program/main_flow.h"
#include "support/test_rig.h"

namespace morvane {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const Environment kNoVariables = [](const std::string&) { return std::optional<std::string>(); };

KeyScript Script(const std::string& keys) {
  KeyScript script;
  std::string error;
  EXPECT_TRUE(KeyScript::Parse(keys, script, error)) << error;
  return script;
}

// What the watcher at the end of the chain is told: "wait" for a key wait, "key@P" for a key
// taken at poll P, "end@P" for the end after P polls.
struct TurningPoints final : RunWatcher {
  void KeyWaitBegins() override { seen.push_back("wait"); }
  void KeyTaken(std::uint64_t poll) override { seen.push_back("key@" + std::to_string(poll)); }
  void ProgramEnds(std::uint64_t polls) override { seen.push_back("end@" + std::to_string(polls)); }
  std::vector<std::string> seen;
};

// Headless, a second is as many polls as the pace allows passes: the title's key comes at
// 5 s, the doodling's after its minutes, the report's 10 s later, and the next run follows
// with its polls counted on, until the key script runs out.
TEST(UnattendedRunTest, HeadlessTheStagesLastTheirTimeInPollsOfThePace) {
  struct Case {
    std::optional<std::uint64_t> speed;
    int minutes;
    std::uint64_t pace;  // the polls a second that follow
  };
  for (const Case& c : {Case{std::nullopt, 1, kUnattendedPace}, Case{1'000, 2, 1'000}}) {
    HostOptions options;
    options.screensaver = true;
    options.headless = true;
    options.speed = c.speed;
    options.screensaver_minutes = c.minutes;
    options.clock_ms_of_day = 43'200'000;
    testing::RecordingProcess process;
    HostRun run(options, kNoVariables, process);
    const std::uint64_t title = 5 * c.pace;
    const std::uint64_t doodling = 60 * c.minutes * c.pace;
    const std::uint64_t report = 10 * c.pace;
    const std::uint64_t one_run = title + doodling + report;
    // The script ends in the third run's doodling.
    const std::uint64_t polls = 2 * one_run + title + 100;
    TurningPoints watcher;
    // No pacing around the host (the entry point adds it): --speed only sets the polls a
    // second.
    const int status = run.Run(
        std::make_unique<HeadlessHost>(Script("+" + std::to_string(polls)), process), &watcher);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(process.errors, "morvane: key script ended\n");
    const auto key = [](std::uint64_t poll) { return "key@" + std::to_string(poll); };
    const std::vector<std::string> expected = {"wait",
                                               key(title),
                                               key(title + doodling),
                                               "wait",
                                               key(one_run),
                                               "wait",
                                               key(one_run + title),
                                               key(one_run + title + doodling),
                                               "wait",
                                               key(2 * one_run),
                                               "wait",
                                               key(2 * one_run + title),
                                               "end@" + std::to_string(polls + 1)};
    EXPECT_EQ(watcher.seen, expected) << "pace " << c.pace;
  }
}

// A key of the script drives the program as it would in the normal flow: it ends the stage
// it comes in at once, and the stage after it has its whole time from there. A break ends
// the program at the next key (here the one typed when the report's time is up), and the
// unattended mode with it.
TEST(UnattendedRunTest, HeadlessAScriptsKeysEndStagesEarlyAndItsBreakEndsTheMode) {
  HostOptions options;
  options.screensaver = true;
  options.headless = true;
  options.screensaver_minutes = 1;
  options.clock_ms_of_day = 43'200'000;
  testing::RecordingProcess process;
  HostRun run(options, kNoVariables, process);
  TurningPoints watcher;
  // A key at poll 1,000 ends the title; the break comes in the report's wait.
  const std::uint64_t doodled = 1'000 + 60 * kUnattendedPace;
  const std::string script =
      "+999,space,+" + std::to_string(doodled - 1'000 + 5'000) + ",ctrl+break,+1000000000";
  EXPECT_EQ(run.Run(std::make_unique<HeadlessHost>(Script(script), process), &watcher), 0);
  const std::vector<std::string> expected = {
      "wait", "key@1000", "key@" + std::to_string(doodled), "wait",
      "end@" + std::to_string(doodled + 10 * kUnattendedPace)};
  EXPECT_EQ(watcher.seen, expected);
  EXPECT_EQ(process.errors, "");
}

// A host with real time, for the flow's timed waits: its idling sleeps until the time it is
// given (never longer than a second, as a host woken by nothing), and it notes how it was
// asked to idle and whether the display was given back.
class TimedHost final : public Host {
 public:
  bool CanShowPicture(std::string&) override { return true; }
  void ShowPicture(const PixelStore&, const Palette&) override { ++pictures_shown; }
  void GiveBackDisplay() override { ++given_back; }
  void Attend(Keyboard& keyboard) override {
    // Attention every thousand polls, as a paced host's batches bring it.
    keyboard.SetAttentionAt(keyboard.polls() + 1'000);
    if (end_at_ && Clock::now() >= *end_at_) keyboard.RequestEnd();
  }
  void IdleUntilInput(Keyboard&) override {
    ++untimed_idles;
    std::this_thread::sleep_for(milliseconds(1));
  }
  void IdleUntilInputBy(Keyboard&, Clock::time_point until) override {
    ++timed_idles;
    std::this_thread::sleep_until(std::min(until, Clock::now() + std::chrono::seconds(1)));
  }
  // The user comes back at that time.
  void EndAt(Clock::time_point when) { end_at_ = when; }

  int pictures_shown = 0;
  int given_back = 0;
  int untimed_idles = 0;
  int timed_idles = 0;

 private:
  std::optional<Clock::time_point> end_at_;
};

// Records when each key is taken, in real time.
struct KeyTimes final : RunWatcher {
  void KeyWaitBegins() override { waits.push_back(Clock::now()); }
  void KeyTaken(std::uint64_t) override { keys.push_back(Clock::now()); }
  void ProgramEnds(std::uint64_t) override { ++ends; }
  std::vector<Clock::time_point> waits;
  std::vector<Clock::time_point> keys;
  int ends = 0;
};

// In real time each key wait idles until its time through the host's timed idling, the
// doodling ends once its time is up at an attention point, and the display is kept from run
// to run and given back once, at the end, which here is the user's.
TEST(UnattendedRunTest, InRealTimeTheWaitsIdleUntilTheirTimeAndTheDisplayIsKeptBetweenRuns) {
  const UnattendedTimes times{milliseconds(150), milliseconds(200), milliseconds(100)};
  KeyTimes watcher;
  UnattendedFlow flow(times, std::nullopt, &watcher);
  auto owned = std::make_unique<TimedHost>();
  TimedHost& timed = *owned;
  UnattendedHost host(std::move(owned), flow);
  testing::RecordingProcess process;
  RunStats stats(&flow);
  Keyboard keyboard(host, stats);
  PixelStore store;
  const HostClock clock(43'200'000);
  const Clock::time_point began = Clock::now();
  // Two whole runs, then the user comes back in the third one's doodling.
  timed.EndAt(began + 2 * milliseconds(450) + milliseconds(250));
  int runs = 0;
  int status = -1;
  do {
    ++runs;
    stats.BeginRun();
    flow.BeginRun(keyboard);
    Platform platform{store, host, keyboard, clock, kNoVariables, process, stats};
    status = RunMorvane(platform);
  } while (flow.another_run() && runs < 10);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(watcher.ends, 1);
  EXPECT_EQ(timed.given_back, 1);
  EXPECT_EQ(timed.pictures_shown, 3);
  EXPECT_GT(timed.timed_idles, 0);
  EXPECT_EQ(timed.untimed_idles, 0);
  // Title key, doodling's key, report key, twice, then the third title's key.
  ASSERT_EQ(watcher.keys.size(), 7U);
  ASSERT_EQ(watcher.waits.size(), 5U);
  const milliseconds lengths[] = {times.title_wait, times.doodling, times.report_wait};
  for (std::size_t i = 0; i < watcher.keys.size(); ++i) {
    // Each stage begins with the key wait, or with the title's key for the doodling.
    const std::size_t run = i / 3;
    const std::size_t stage = i % 3;
    const Clock::time_point stage_began =
        stage == 1 ? watcher.keys[i - 1] : watcher.waits[2 * run + (stage == 2 ? 1 : 0)];
    const auto lasted = watcher.keys[i] - stage_began;
    EXPECT_GE(lasted, lengths[stage]) << "key " << i;
    // Generous: a loaded machine may be slow to wake.
    EXPECT_LT(lasted, lengths[stage] + std::chrono::seconds(2)) << "key " << i;
  }
}

}  // namespace
}  // namespace morvane
