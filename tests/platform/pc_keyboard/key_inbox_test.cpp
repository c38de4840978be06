// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keyboard/key_inbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace morvane {
namespace {

using namespace std::chrono_literals;

// Checks how keys, breaks and the end request pass through a KeyInbox. Posted keys come out of
// Take through a callback, while the break and end flags come back in its result; TakeKeys gathers
// the keys in a vector and overwrites `taken` with the flags. The last test parks a thread in
// WaitForInput and posts from another to see what wakes it.
std::vector<Key> TakeKeys(KeyInbox& inbox, KeyInbox::Taken& taken) {
  std::vector<Key> keys;
  taken = inbox.Take([&keys](Key key) { keys.push_back(key); });
  return keys;
}

TEST(KeyInboxTest, KeysComeOutInOrderAndOnce) {
  KeyInbox inbox;
  inbox.PostKey(Key{'a', 0x1E});
  inbox.PostBreak();
  inbox.PostKey(Key{'b', 0x30});
  KeyInbox::Taken taken;
  EXPECT_EQ(TakeKeys(inbox, taken), (std::vector<Key>{{'a', 0x1E}, {'b', 0x30}}));
  EXPECT_TRUE(taken.break_requested);
  EXPECT_FALSE(taken.end_requested);
  EXPECT_TRUE(TakeKeys(inbox, taken).empty());
  EXPECT_FALSE(taken.break_requested) << "a break is handed over once";
  inbox.PostEnd();
  TakeKeys(inbox, taken);
  TakeKeys(inbox, taken);
  EXPECT_TRUE(taken.end_requested) << "the end stays";
}

// A wait ends for a key or the end from another thread, not for a break alone.
TEST(KeyInboxTest, WaitEndsForAKeyOrTheEnd) {
  for (const bool end : {false, true}) {
    KeyInbox inbox;
    // Atomic because the waiter writes it while the test's own thread reads it.
    std::atomic<bool> woke{false};
    std::thread waiter([&] {
      inbox.WaitForInput();
      woke = true;
    });
    std::this_thread::sleep_for(50ms);
    inbox.PostBreak();
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(woke) << "a break alone";
    if (end) {
      inbox.PostEnd();
    } else {
      inbox.PostKey(Key{' ', 0x39});
    }
    // A wait that missed the post would hang the test here rather than fail an expectation.
    waiter.join();
    EXPECT_TRUE(woke);
  }
}

}  // namespace
}  // namespace morvane
