// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pacing/paced_host.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "launch/run_stats.h"
#include "platform/keyboard.h"
#include "screen/default_palette.h"
#include "support/test_rig.h"

namespace morvane {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A host that counts its calls and, when told, calls for attention again while it is
// being attended, as a window's thread may.
class CountingHost final : public Host {
 public:
  bool CanShowPicture(std::string&) override { return true; }
  void ShowPicture(const PixelStore&, const Palette&) override {}
  void GiveBackDisplay() override {}
  void Attend(Keyboard& keyboard) override {
    ++attends;
    attend_times.push_back(Clock::now());
    if (type_key && attends == 3) keyboard.Type({'k', 0x25});
    if (call_again) {
      call_again = false;
      keyboard.CallAttention();
    }
  }
  void IdleUntilInput(Keyboard&) override {}

  int attends = 0;
  std::vector<Clock::time_point> attend_times;
  bool call_again = false;
  bool type_key = false;  // at the third attend, as a window delivers a key
};

struct PacedRig {
  // A speed of 0: full speed.
  explicit PacedRig(std::uint64_t speed, std::unique_ptr<Host> inner)
      : record(),
        pace(speed == 0 ? std::nullopt : std::optional<std::uint64_t>(speed)),
        host(std::move(inner), pace),
        keyboard(host, record) {}

  testing::RecordingProcess process;
  PixelStore store;
  RunStats record;
  LivePace pace;
  PacedHost host;
  Keyboard keyboard;
};

TEST(PacedHostTest, PollsKeepToTheSpeedAndTheHostIsAttendedOnceABatch) {
  auto counting = std::make_unique<CountingHost>();
  CountingHost& inner = *counting;
  PacedRig rig(20'000, std::move(counting));  // batches of 200 polls, 10 ms each
  const auto start = Clock::now();
  for (int i = 0; i < 4001; ++i) rig.keyboard.KeyWaiting();
  const auto took = Clock::now() - start;
  EXPECT_GE(took, 200ms);
  EXPECT_LT(took, 2s);
  EXPECT_EQ(inner.attends, 21) << "poll 1, then the end of each of 20 batches";
}

TEST(PacedHostTest, ACallForAttentionDuringTheHostsTurnIsKept) {
  auto counting = std::make_unique<CountingHost>();
  CountingHost& inner = *counting;
  PacedRig rig(500, std::move(counting));  // batches of 5 polls
  inner.call_again = true;
  rig.keyboard.KeyWaiting();
  EXPECT_TRUE(rig.keyboard.attention_due()) << "moved to the batch's end instead";
  rig.keyboard.KeyWaiting();
  EXPECT_EQ(inner.attends, 2);
  EXPECT_FALSE(rig.keyboard.attention_due()) << "next at the batch's end";
}

// A call for attention while the pacer waits (a frame asked for, a key) is served at once;
// the wait goes on unless a key came of it.
TEST(PacedHostTest, ACallForAttentionIsServedDuringTheWaitAndAKeyCutsItShort) {
  for (const bool with_key : {false, true}) {
    SCOPED_TRACE(with_key ? "a key" : "no key");
    auto counting = std::make_unique<CountingHost>();
    CountingHost& inner = *counting;
    // One poll a second: the margins below hold however late a loaded machine wakes the
    // caller (by 600 ms) or the waiting thread.
    PacedRig rig(1, std::move(counting));
    rig.keyboard.KeyWaiting();  // starts the schedule
    rig.keyboard.KeyWaiting();  // the first batch's end: waits until 1 s
    inner.type_key = with_key;
    const auto start = Clock::now();
    std::thread caller([&rig] {
      std::this_thread::sleep_for(100ms);
      rig.keyboard.CallAttention();
    });
    const bool key = rig.keyboard.KeyWaiting();
    const auto took = Clock::now() - start;
    caller.join();
    EXPECT_EQ(key, with_key);
    ASSERT_GE(inner.attend_times.size(), 4u);
    EXPECT_LT(inner.attend_times[2] - start, 700ms) << "served when called, not after the wait";
    if (with_key) {
      EXPECT_LT(took, 700ms) << "the wait went on after the key";
    } else {
      EXPECT_GE(took, 700ms) << "the wait was cut short without a key";
    }
  }
}

// The pace changes at the next attention point: from full speed the first halving starts at
// the rate measured, and the loop then keeps to it; doubling past it is full speed again.
TEST(PacedHostTest, ThePaceChangesLiveAtTheNextAttentionPoint) {
  PacedRig rig(0, std::make_unique<CountingHost>());
  const auto polls_for = [&rig](std::chrono::milliseconds span) {
    const std::uint64_t before = rig.keyboard.polls();
    const auto until = Clock::now() + span;
    while (Clock::now() < until) {
      for (int i = 0; i < 1000; ++i) rig.keyboard.KeyWaiting();
      // A window asks for a frame about this often.
      rig.keyboard.CallAttention();
    }
    return static_cast<double>(rig.keyboard.polls() - before) / (span.count() / 1000.0);
  };
  const double full = polls_for(300ms);
  rig.pace.Slower();
  polls_for(50ms);
  const std::uint64_t halved = rig.pace.limit();
  ASSERT_NE(halved, LivePace::kFullSpeed);
  // Half the rate measured meanwhile, which a loaded machine may make several times slower
  // or faster than the one measured here (LivePaceTest checks the halving exactly).
  EXPECT_GT(static_cast<double>(halved), full / 16) << "not half the measured rate";
  EXPECT_LT(static_cast<double>(halved), full * 2) << "not half the measured rate";
  EXPECT_LT(polls_for(300ms), static_cast<double>(halved) * 1.1) << "faster than the pace";
  rig.pace.Faster();
  rig.pace.Faster();
  polls_for(50ms);
  EXPECT_EQ(rig.pace.limit(), LivePace::kFullSpeed);
}

// The headless host under the pacer: its keys come at the same polls as without it.
TEST(PacedHostTest, ScriptedKeysComeAtTheirPolls) {
  KeyScript script;
  std::string error;
  ASSERT_TRUE(KeyScript::Parse("a,+1000,b,+1,c", script, error)) << error;
  testing::RecordingProcess process;
  PacedRig rig(1'000'000, std::make_unique<HeadlessHost>(script, process));
  std::vector<std::uint64_t> polls_with_key;
  while (rig.keyboard.polls() < 2000 && !rig.keyboard.end_requested()) {
    if (rig.keyboard.KeyWaiting() && !rig.keyboard.queue_empty()) {
      polls_with_key.push_back(rig.keyboard.polls());
      rig.keyboard.TakeKey();
    }
  }
  EXPECT_EQ(polls_with_key, (std::vector<std::uint64_t>{1, 1001, 1002}));
  EXPECT_EQ(rig.keyboard.polls(), 1003u) << "the script's end, at the first poll after it";
}

TEST(PacedHostTest, HeadlessRunKeepsToTheSpeed) {
  const std::string err = std::string(MORVANE_TEST_OUTPUT) + "/paced-stderr.txt";
  std::filesystem::create_directories(MORVANE_TEST_OUTPUT);
  const std::string command = std::string(MORVANE_BINARY) +
                              " --headless --speed 4000 --keys space,+2000,space,space --stats"
                              " 2>" +
                              err;
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  std::FILE* file = std::fopen(err.c_str(), "r");
  ASSERT_NE(file, nullptr);
  unsigned long long passes = 0;
  double seconds = 0;
  double rate = 0;
  const int read =
      std::fscanf(file, "passes: %llu  seconds: %lf  passes/s: %lf", &passes, &seconds, &rate);
  std::fclose(file);
  ASSERT_EQ(read, 3);
  EXPECT_EQ(passes, 2000u);
  EXPECT_GE(seconds, 0.49);
  EXPECT_LE(rate, 4000 * 1.02);
}

}  // namespace
}  // namespace morvane
