// SPDX-License-Identifier: GPL-2.0-or-later
// The doodling loop as the program runs it, against the plain loop of four calls (WalkStep,
// CheckColorChange, PlotPixel, PollKey) on the record itself: the same picture, record,
// generator, poll count and end for a table of key scripts. And the keyboard's attention
// point: every poll that reaches it, and every call for attention from another thread, must
// bring Host::Attend at the next pass.
#include "program/doodling_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "program/color_picker.h"
#include "program/main_flow.h"
#include "program/plain_doodling_loop.h"
#include "support/test_rig.h"

namespace morvane {
namespace {

using testing::TestRig;

// RunDoodling with the plain loop in place of the program's.
void PlainDoodling(WalkerState& state, Services& services) {
  StartDoodling(state, services);
  RunPlainDoodlingLoop(state, services);
}

struct Outcome {
  int status = 0;
  WalkerState state;
  std::uint32_t random_state = 0;
  double last_draw = 0;
  std::uint64_t polls = 0;
  GraphicsScreen::Point last_point{};
  int cursor_row = 0, cursor_column = 0;
  std::string errors;
  bool queue_empty = true;
};

// What a run left besides its record: the generator, the keyboard, the screen, the errors.
void TakeWhatTheRunLeft(TestRig& rig, Outcome& outcome) {
  outcome.random_state = rig.random->state();
  outcome.last_draw = rig.random->RandomUnit(0);
  outcome.polls = rig.keyboard->polls();
  outcome.last_point = rig.screen->last_point();
  outcome.cursor_row = rig.cursor.cursor_row;
  outcome.cursor_column = rig.cursor.cursor_column;
  outcome.errors = rig.process.errors;
  outcome.queue_empty = rig.keyboard->queue_empty();
}

// The program's loop against the plain one: the same picture, record and all they left.
void ExpectTheSameRun(const TestRig& fast_rig, const Outcome& fast, const TestRig& plain_rig,
                      const Outcome& plain) {
  EXPECT_EQ(fast.status, plain.status);
  EXPECT_TRUE(fast_rig.store.pixels == plain_rig.store.pixels) << "the pictures differ";
  EXPECT_EQ(fast.state.color, plain.state.color);
  EXPECT_EQ(fast.state.x, plain.state.x);
  EXPECT_EQ(fast.state.y, plain.state.y);
  EXPECT_EQ(fast.state.pixel_count, plain.state.pixel_count);
  EXPECT_EQ(fast.state.steps_left, plain.state.steps_left);
  EXPECT_EQ(fast.state.step_x, plain.state.step_x);
  EXPECT_EQ(fast.state.step_y, plain.state.step_y);
  EXPECT_EQ(fast.state.bounced, plain.state.bounced);
  EXPECT_EQ(fast.state.color_name, plain.state.color_name);
  EXPECT_EQ(fast.random_state, plain.random_state);
  EXPECT_EQ(fast.last_draw, plain.last_draw);
  EXPECT_EQ(fast.polls, plain.polls);
  EXPECT_EQ(fast.last_point.x, plain.last_point.x);
  EXPECT_EQ(fast.last_point.y, plain.last_point.y);
  EXPECT_EQ(fast.cursor_row, plain.cursor_row);
  EXPECT_EQ(fast.cursor_column, plain.cursor_column);
  EXPECT_EQ(fast.errors, plain.errors);
  EXPECT_EQ(fast.queue_empty, plain.queue_empty);
}

template <typename Doodling>
Outcome RunFromFrameColor(TestRig& rig, Doodling doodling) {
  Outcome outcome;
  outcome.status = rig.ExitStatusOf([&] {
    rig.screen->SetGraphicsMode(12);
    WaitForKey(*rig.services);  // the title's key
    ChooseFrameColor(outcome.state, *rig.services);
    doodling(outcome.state, *rig.services);
  });
  TakeWhatTheRunLeft(rig, outcome);
  return outcome;
}

TEST(DoodlingLoopTest, MatchesThePlainLoopForEveryWayTheLoopEnds) {
  struct Case {
    const char* keys;
    std::int64_t clock_ms;
  } cases[] = {
      {"space,space", 43'200'000},                 // typed ahead: waiting before the first pass
      {"space,+1,space", 43'200'000},              // the key comes at the first poll
      {"space,+9999,space", 43'200'000},           // the pass before the budget's end
      {"space,+10000,space", 43'200'000},          // the pass of a scheduled pick
      {"space,+10001,space", 0},                   // the pass after it, from midnight
      {"space,+3,space,space", 43'200'000},        // a second key stays queued
      {"space,+400000,space", 86'399'990},         // many bounces and picks
      {"space,+5,ctrl+break,+20000", 43'200'000},  // the break, honoured by the next pick
      {"space,+300", 43'200'000},                  // the script ends: the run ends at a poll
  };
  int bounced_runs = 0;
  for (const Case& c : cases) {
    TestRig plain_rig(c.keys, c.clock_ms), fast_rig(c.keys, c.clock_ms);
    const Outcome plain = RunFromFrameColor(plain_rig, PlainDoodling);
    const Outcome fast = RunFromFrameColor(fast_rig, RunDoodling);
    SCOPED_TRACE(c.keys);
    ExpectTheSameRun(fast_rig, fast, plain_rig, plain);
    bounced_runs += plain.state.pixel_count > 200'000;
  }
  EXPECT_GT(bounced_runs, 0);
}

// The loops themselves, started from records the program's own flow may not leave but the
// loop must take as they are: the budget spent at the first pass or already past, the
// record saying that the walker bounced, the walker outside its area or the picture, on
// the area's edge or near a wall, and the pixel count about to stop. Each run ends when its
// script does (at a poll), or, with the break raised beforehand, inside its first colour
// pick; the screen's last point was left elsewhere by a box, as the doodling screen leaves
// it. (From the generator's state of these runs the first step moves right and up, the
// second stands still; from the other seed's the second moves right and up.)
struct LoopStart {
  const char* what;
  float x, y, steps_left, pixel_count, bounced;
  int passes;  // the passes the script lets through, 0 for a break at the first pick
  float seed = 43'200;
};

template <typename Loop>
Outcome RunLoopFrom(TestRig& rig, const LoopStart& start, Loop loop) {
  Outcome outcome;
  outcome.state.x = start.x;
  outcome.state.y = start.y;
  outcome.state.steps_left = start.steps_left;
  outcome.state.pixel_count = start.pixel_count;
  outcome.state.bounced = start.bounced;
  outcome.state.color = 9;
  outcome.status = rig.ExitStatusOf([&] {
    rig.screen->SetGraphicsMode(12);
    rig.screen->FillBox(3, 4, 100, 50, 2);
    rig.random->SeedRandom(start.seed);
    rig.random->RandomUnit(1);
    if (start.passes == 0) rig.keyboard->RaiseBreak();
    loop(outcome.state, *rig.services);
  });
  TakeWhatTheRunLeft(rig, outcome);
  return outcome;
}

TEST(DoodlingLoopTest, MatchesThePlainLoopFromEveryRecordItMayMeet) {
  const LoopStart starts[] = {
      {"the budget spent by the first pass", 320, 240, 1, 0, 0, 0},
      {"the budget spent by the first pass, then a run", 320, 240, 1, 0, 0, 25'000},
      {"the budget spent by the third pass", 320, 240, 3, 0, 0, 0},
      {"the budget spent by the third pass, from another seed", 320, 240, 3, 0, 0, 0, 1},
      {"a budget already past", 320, 240, 0, 0, 0, 300'000},
      {"the record saying that the walker bounced", 320, 240, 10000, 0, 1, 0},
      {"a bounce in the record, then a run", 320, 240, 10000, 0, 1, 25'000},
      {"the walker outside its area", 10, 460, 10000, 0, 0, 25'000},
      {"the walker outside the picture", 700, -3, 10000, 0, 0, 3'000},
      {"the walker stepping onto a wall at the first pass", 618, 240, 10000, 0, 0, 0},
      {"the walker bouncing before the budget is spent", 25, 240, 10000, 0, 0, 0},
      {"the walker on the area's corner", 21, 21, 10000, 0, 0, 25'000},
      {"the walker on the area's far corner", 618, 428, 5, 0, 0, 25'000},
      {"the count about to stop", 320, 240, 10000, 16'777'100, 0, 300},
      {"the count stopped", 320, 240, 10000, 16'777'216, 0, 300},
  };
  for (const LoopStart& start : starts) {
    const std::string keys = start.passes == 0 ? "" : "+" + std::to_string(start.passes);
    TestRig plain_rig(keys), fast_rig(keys);
    const Outcome plain = RunLoopFrom(plain_rig, start, RunPlainDoodlingLoop);
    const Outcome fast = RunLoopFrom(fast_rig, start, RunDoodlingLoop);
    SCOPED_TRACE(start.what);
    ExpectTheSameRun(fast_rig, fast, plain_rig, plain);
    if (start.passes == 0 && start.x == 25) {
      EXPECT_LT(plain.polls, 9'999u) << "the first pick should be a bounce's";
    }
  }
}

// A run of the loop on a host of the test's own.
template <typename TestHost>
struct HostRig {
  testing::RecordingProcess process;
  PixelStore store;
  RunStats record;
  HostClock clock{43'200'000};
  Environment environment = [](const std::string&) { return std::optional<std::string>(); };
  TestHost host;
  Keyboard keyboard{host, record};
  Platform platform{store, host, keyboard, clock, environment, process, record};
  TextCursor cursor;
  GraphicsScreen screen{platform, cursor};
  TextConsole console{platform, screen, cursor};
  RandomGenerator random{platform};
  Services services{platform, screen, console, random};

  int RunLoop() {
    return testing::ExitStatusOf([&] {
      WalkerState state;
      ChooseFrameColor(state, services);
      RunDoodling(state, services);
    });
  }
};

// Asks for attention again at every attend, or `every` polls on, and types a key at the
// last one.
struct RepeatingHost : Host {
  bool CanShowPicture(std::string&) override { return true; }
  void ShowPicture(const PixelStore&, const Palette&) override {}
  void GiveBackDisplay() override {}
  void IdleUntilInput(Keyboard&) override {}
  void Attend(Keyboard& keyboard) override {
    attended_at.push_back(keyboard.polls());
    if (attended_at.size() == attends) {
      keyboard.Type(Key{32, 57});
    } else if (every == 0) {
      keyboard.CallAttention();
    } else {
      keyboard.SetAttentionAt(keyboard.polls() + every);
    }
  }
  std::uint64_t every = 0;
  std::size_t attends = 0;
  std::vector<std::uint64_t> attended_at;
};

TEST(DoodlingLoopTest, EveryPollAtTheAttentionPointReachesTheHost) {
  for (const std::uint64_t every : {0, 1, 7, 10'000}) {
    HostRig<RepeatingHost> rig;
    rig.host.every = every;
    rig.host.attends = 40;
    EXPECT_EQ(rig.RunLoop(), -1) << "the loop ends on the key and returns";
    ASSERT_EQ(rig.host.attended_at.size(), 40u);
    const std::uint64_t step = every == 0 ? 1 : every;
    for (std::size_t i = 0; i < 40; ++i)
      EXPECT_EQ(rig.host.attended_at[i], 1 + i * step) << "attend " << i << ", every " << every;
    EXPECT_EQ(rig.keyboard.polls(), 1 + 39 * step) << "the key ends the loop at that poll";
  }
}

// Types two keys at its first attend, as a window host does with keys typed before the title
// wait, and asks for attention again only long after.
struct TypeAheadHost : Host {
  bool CanShowPicture(std::string&) override { return true; }
  void ShowPicture(const PixelStore&, const Palette&) override {}
  void GiveBackDisplay() override {}
  void IdleUntilInput(Keyboard&) override {}
  void Attend(Keyboard& keyboard) override {
    if (attends++ > 0) {
      keyboard.RequestEnd();  // a loop that missed the key still ends, and fails the test
      return;
    }
    keyboard.Type(Key{32, 57});
    keyboard.Type(Key{13, 28});
    keyboard.SetAttentionAt(1000);
  }
  int attends = 0;
};

TEST(DoodlingLoopTest, AKeyTypedAheadWithoutAnAttentionPointEndsTheFirstPass) {
  HostRig<TypeAheadHost> rig;
  WalkerState state;
  const int status = testing::ExitStatusOf([&] {
    rig.screen.SetGraphicsMode(12);
    WaitForKey(rig.services);
    ChooseFrameColor(state, rig.services);
    RunDoodling(state, rig.services);
  });
  EXPECT_EQ(status, -1);
  EXPECT_EQ(state.pixel_count, 1);
  EXPECT_EQ(rig.keyboard.polls(), 2u);
  EXPECT_EQ(rig.host.attends, 1);
  EXPECT_TRUE(rig.keyboard.queue_empty());
}

// Never sets an attention point; another thread calls for attention.
struct CalledHost : Host {
  bool CanShowPicture(std::string&) override { return true; }
  void ShowPicture(const PixelStore&, const Palette&) override {}
  void GiveBackDisplay() override {}
  void IdleUntilInput(Keyboard&) override {}
  void Attend(Keyboard& keyboard) override {
    polls_at_attend.store(keyboard.polls(), std::memory_order_relaxed);
    attends.fetch_add(1, std::memory_order_release);
    if (stop.load(std::memory_order_acquire)) keyboard.RequestEnd();
  }
  std::atomic<int> attends{0};
  std::atomic<std::uint64_t> polls_at_attend{0};
  std::atomic<bool> stop{false};
};

TEST(DoodlingLoopTest, ACallForAttentionFromAnotherThreadIsNeverLost) {
  HostRig<CalledHost> rig;
  constexpr int kCalls = 200;
  int answered = 0;
  std::thread caller([&] {
    const auto answered_since = [&](int before) {
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (rig.host.attends.load(std::memory_order_acquire) <= before)
        if (std::chrono::steady_clock::now() > give_up) return false;
      return true;
    };
    // The first attend comes by itself, at the first poll.
    for (int i = 0; i < kCalls && answered_since(i == 0 ? 0 : -1); ++i) {
      const int before = rig.host.attends.load(std::memory_order_acquire);
      rig.keyboard.CallAttention();
      if (!answered_since(before)) break;
      ++answered;
    }
    // Whether or not every call was answered, the run is ended.
    rig.host.stop.store(true, std::memory_order_release);
    rig.keyboard.CallAttention();
  });
  const int status = rig.RunLoop();
  caller.join();
  EXPECT_EQ(answered, kCalls);
  EXPECT_EQ(status, 0) << "the host's end of the run ends the program";
  EXPECT_GT(rig.host.polls_at_attend.load(), 1u) << "the loop ran between the calls";
}

}  // namespace
}  // namespace morvane
