// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/terminal_answers.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

// Each case gives ReadAnswers one whole string of bytes, as a terminal might send it, and checks
// the flags and leftover bytes that come back. In these cases the reading is complete once a
// device attributes reply, ending in c, has come in.
TEST(TerminalAnswersTest, WhatTerminalsAnswer) {
  struct Case {
    const char* what;
    std::string bytes;
    bool complete, sixel, kitty, synchronized;
    std::string other;
  };
  // A mode report of 2026;2 still counts as synchronized, since 2 means known but reset, while 0
  // means not recognised.
  const Case cases[] = {
      {"nothing yet", "", false, false, false, false, ""},
      {"a VT220 with sixel", "\x1b[?62;4;22c", true, true, false, false, ""},
      {"attribute 4 only as itself", "\x1b[?64;14;42c", true, false, false, false, ""},
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?2026;2$y\x1b[?62;c", true, false, true, true, ""},
      {"kitty's refusal", "\x1b_Gi=31;ENOENT:no\x1b\\\x1b[?1;2c", true, false, false, false, ""},
      {"mode 2026 not known", "\x1b[?2026;0$y\x1b[?1;2c", true, false, false, false, ""},
      {"keys typed around the answers",
       "a\x1b[?1;2c"
       "b",
       true, false, false, false, "ab"},
      {"an answer broken off", "\x1b[?62;4", false, false, false, false, "\x1b[?62;4"},
  };
  for (const Case& c : cases) {
    const TerminalAnswers answers = ReadAnswers(c.bytes);
    EXPECT_EQ(answers.complete, c.complete) << c.what;
    EXPECT_EQ(answers.sixel, c.sixel) << c.what;
    EXPECT_EQ(answers.kitty, c.kitty) << c.what;
    EXPECT_EQ(answers.synchronized, c.synchronized) << c.what;
    // Bytes that are no whole answer must come back in order: a and b around a reply give "ab",
    // and a reply cut before its c returns entire.
    EXPECT_EQ(answers.other, c.other) << c.what;
  }
}

}  // namespace
}  // namespace morvane
