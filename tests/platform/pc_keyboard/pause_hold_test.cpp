// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keyboard/pause_hold.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace morvane {
namespace {

using namespace std::chrono_literals;

TEST(PauseHoldTest, TheNextKeyEndsTheHoldAndIsSwallowed) {
  PauseHold hold;
  EXPECT_FALSE(hold.SwallowsKey()) << "no hold: the key goes to the program";
  EXPECT_FALSE(hold.WaitWhileHeld()) << "no hold: no wait";
  EXPECT_TRUE(hold.PausePressed());
  EXPECT_TRUE(hold.held());
  EXPECT_TRUE(hold.SwallowsKey());
  EXPECT_FALSE(hold.held());
  EXPECT_FALSE(hold.SwallowsKey()) << "only the one key";

  // A second Pause is a key like any other: it ends the hold.
  EXPECT_TRUE(hold.PausePressed());
  EXPECT_FALSE(hold.PausePressed());
  EXPECT_FALSE(hold.held());

  // Ctrl+Break and the end of the run release it without a key being swallowed.
  hold.PausePressed();
  hold.Release();
  EXPECT_FALSE(hold.held());
  EXPECT_FALSE(hold.SwallowsKey());
}

// The program's thread sleeps in the hold until the key comes from the other thread.
TEST(PauseHoldTest, TheProgramsThreadSleepsUntilTheHoldEnds) {
  for (const bool by_key : {true, false}) {
    SCOPED_TRACE(by_key ? "a key" : "ctrl+break");
    PauseHold hold;
    ASSERT_TRUE(hold.PausePressed());
    std::atomic<bool> woke{false};
    std::thread program([&] {
      EXPECT_TRUE(hold.WaitWhileHeld());
      woke = true;
    });
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(woke) << "the hold did not hold";
    if (by_key) {
      EXPECT_TRUE(hold.SwallowsKey());
    } else {
      hold.Release();
    }
    program.join();
    EXPECT_TRUE(woke);
  }
}

}  // namespace
}  // namespace morvane
