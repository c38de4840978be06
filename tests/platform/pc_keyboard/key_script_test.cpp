// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keyboard/key_script.h"

#include <gtest/gtest.h>

#include "hosts/headless/headless_host.h"
#include "launch/run_stats.h"
#include "platform/keyboard.h"
#include "screen/default_palette.h"
#include "support/test_rig.h"

namespace morvane {
namespace {

// Checks how a script of keys is parsed and then played to a polling keyboard. Parse turns the
// comma-separated text into items, each with the poll at which it is released, and an end point
// for the whole script. A HeadlessHost holding the script then releases the items as
// Keyboard::KeyWaiting is called. The last test follows that path from the text to the keys taken
// and on to the end request.
TEST(KeyScriptTest, ReleasePointsAreOnePlusTheCountsBefore) {
  KeyScript script;
  std::string error;
  ASSERT_TRUE(KeyScript::Parse("space,+1000,a,ctrl+break,+0,f1,+7", script, error)) << error;
  ASSERT_EQ(script.items.size(), 4u);
  EXPECT_EQ(script.items[0].release_at, 1u);
  EXPECT_EQ(script.items[0].key, (Key{32, 0x39}));
  EXPECT_EQ(script.items[1].release_at, 1001u);
  EXPECT_TRUE(script.items[2].is_break);
  EXPECT_EQ(script.items[2].release_at, 1001u);
  EXPECT_EQ(script.items[3].release_at, 1001u);
  EXPECT_EQ(script.items[3].key, (Key{0, 59}));
  EXPECT_EQ(script.end_at, 1008u);
}

TEST(KeyScriptTest, RejectsBadItems) {
  // "+1000000000000000001" would fit in 64 bits, so its refusal needs a limit below that range,
  // while "+99999999999999999999" does not fit at all.
  const char* bad[] = {"",
                       "space,",
                       ",space",
                       "space,,a",
                       "+",
                       "+x",
                       "+-5",
                       "++5",
                       "+5x",
                       "+ 5",
                       "f13",
                       "Space",
                       "ctrl+",
                       "shift+shift+a",
                       "+99999999999999999999",
                       "+1000000000000000001",
                       "ctrl+1"};
  for (const char* text : bad) {
    KeyScript script;
    std::string error;
    EXPECT_FALSE(KeyScript::Parse(text, script, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(error.find('\n'), std::string::npos) << text;
  }
}

// The keyboard polled by a headless host: what each poll finds.
TEST(HeadlessKeyboardTest, ItemsAreReleasedBeforeTheirPoll) {
  testing::RecordingProcess process;
  RunStats record;
  KeyScript script;
  std::string error;
  ASSERT_TRUE(KeyScript::Parse("a,+3,b,c,+2", script, error));
  HeadlessHost host(script, process);
  Keyboard keyboard(host, record);
  std::string seen;
  for (int poll = 1; poll <= 5; ++poll) {
    if (keyboard.KeyWaiting()) {
      // KeyWaiting also answers true when the end is requested, with no key to take, so this has
      // to be settled before TakeKey.
      ASSERT_FALSE(keyboard.end_requested()) << poll;
      seen += std::to_string(poll) + static_cast<char>(keyboard.TakeKey().char_code) + " ";
    }
  }
  // a at 1; b and c at 4, taken one a poll.
  EXPECT_EQ(seen, "1a 4b 5c ");
  // The points are 1 for a, 1 + 3 = 4 for b and c, and 4 + 2 = 6 for the end, so five polls stop
  // just short of it.
  EXPECT_FALSE(keyboard.end_requested());
  // The trailing +2 has passed at poll 6, which finds the queue empty: no key can come.
  EXPECT_TRUE(keyboard.KeyWaiting());
  EXPECT_TRUE(keyboard.end_requested());
  EXPECT_EQ(process.errors, "morvane: key script ended\n");
}

}  // namespace
}  // namespace morvane
