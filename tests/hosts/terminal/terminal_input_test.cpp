// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/pc_keyboard/key_press_reader.h"
#include "support/key_text.h"

namespace morvane {
namespace {

using testing::Show;
using Clock = TerminalInput::Clock;
using Kind = KeyPressReader::Action::Kind;

const Clock::time_point kStart{};
const Clock::time_point kLater = kStart + TerminalInput::kEscapeWait;

// What the bytes type on the PC keyboard, read as the terminal host reads them, with
// the Esc wait over: the keys in order, and the host's own keys by name where they come.
std::vector<std::string> Typed(const std::string& bytes) {
  TerminalInput input;
  KeyPressReader reader;
  input.Feed(bytes, kStart);
  std::vector<std::string> typed;
  while (const std::optional<TerminalEvent> event = input.Next(kLater)) {
    if (event->kind == TerminalEvent::Kind::kSuspend) {
      typed.push_back("suspend");
      continue;
    }
    const KeyPressReader::Action action =
        reader.Press(event->position, event->typed, event->modifiers, false);
    switch (action.kind) {
      case Kind::kNothing:
        break;
      case Kind::kKey:
        typed.push_back(Show(action.key));
        break;
      case Kind::kBreak:
        typed.push_back("break");
        break;
      case Kind::kFullScreen:
        typed.push_back("full screen");
        break;
      case Kind::kScreenshot:
        typed.push_back("screenshot");
        break;
      case Kind::kPause:
        typed.push_back("pause");
        break;
      case Kind::kSlower:
        typed.push_back("slower");
        break;
      case Kind::kFaster:
        typed.push_back("faster");
        break;
      case Kind::kRecord:
        typed.push_back("record");
        break;
    }
  }
  return typed;
}

using Keys = std::vector<std::string>;

TEST(TerminalInputTest, EachSequenceTypesItsPcKey) {
  struct Case {
    const char* what;
    std::string bytes;
    Keys keys;
  };
  const Case cases[] = {
      {"a", "a", {"61/1E"}},
      {"A is Shift+a", "A", {"41/1E"}},
      {"! is Shift+1", "!", {"21/02"}},
      {"? is Shift+/", "?", {"3F/35"}},
      {"space", " ", {"20/39"}},
      {"Enter", "\r", {"0D/1C"}},
      {"Backspace (DEL)", "\x7f", {"08/0E"}},
      {"Backspace (^H)", "\x08", {"08/0E"}},
      {"Tab", "\t", {"09/0F"}},
      {"Shift+Tab", "\x1b[Z", {"00/0F"}},
      {"Ctrl+A", "\x01", {"01/1E"}},
      {"Ctrl+J (line feed)", "\n", {"0A/24"}},
      {"Esc alone", "\x1b", {"1B/01"}},
      {"Alt+a",
       "\x1b"
       "a",
       {"00/1E"}},
      {"Alt+Esc", "\x1b\x1b", {"00/01"}},
      {"Up", "\x1b[A", {"E0/48"}},
      {"Up in application mode", "\x1bOA", {"E0/48"}},
      {"Ctrl+Up", "\x1b[1;5A", {"E0/8D"}},
      {"Alt+Up as Esc before Up", "\x1b\x1b[A", {"00/98"}},
      {"Left, Right, Down", "\x1b[D\x1b[C\x1b[B", {"E0/4B", "E0/4D", "E0/50"}},
      {"Home, End", "\x1b[H\x1b[F", {"E0/47", "E0/4F"}},
      {"Home, End as CSI 1~ and 4~", "\x1b[1~\x1b[4~", {"E0/47", "E0/4F"}},
      {"Insert, Delete", "\x1b[2~\x1b[3~", {"E0/52", "E0/53"}},
      {"Page Up, Page Down", "\x1b[5~\x1b[6~", {"E0/49", "E0/51"}},
      {"Alt+Page Down", "\x1b[6;3~", {"00/A1"}},
      {"F1 to F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {"00/3B", "00/3C", "00/3D", "00/3E"}},
      {"Shift+F1", "\x1b[1;2P", {"00/54"}},
      {"F5 to F10",
       "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {"00/3F", "00/40", "00/41", "00/42", "00/43", "00/44"}},
      {"F11, F12", "\x1b[23~\x1b[24~", {"00/85", "00/86"}},
      {"Ctrl+F12", "\x1b[24;5~", {"00/8A"}},
      {"the Linux console's F1", "\x1b[[A", {"00/3B"}},
      {"Ctrl+Alt+Minus, as Esc before ^_", "\x1b\x1f", {"slower"}},
      {"Ctrl+Alt+= through modifyOtherKeys", "\x1b[27;7;61~", {"faster"}},
      {"Ctrl+Alt+Plus through modifyOtherKeys", "\x1b[27;8;43~", {"faster"}},
      {"Ctrl+Alt+S, as Esc before ^S", "\x1b\x13", {"screenshot"}},
      {"Alt+Enter, no full screen in a terminal but still the host's", "\x1b\r", {"full screen"}},
      {"Alt+Minus is a key", "\x1b-", {"00/82"}},
      {"Ctrl+C is the break", "\x03", {"break"}},
      {"Ctrl+Z suspends", "\x1a", {"suspend"}},
      {"a character no US key types, as typed by its number",
       "\xc3\xa9"
       "a",
       {"82/00", "61/1E"}},
      {"a character the PC's set lacks", "\xe2\x82\xac", {"3F/00"}},
      {"Alt with a character beyond US ASCII", "\x1b\xc3\xa9", {"82/00"}},
      {"a character broken off is dropped, and what broke it read",
       "\xc3"
       "a",
       {"61/1E"}},
      {"an overlong form is no character", "\xc0\xa1\xe0\x80\xa1", {}},
      {"Alt+Shift+P alone, though Esc P begins a string", "\x1bP", {"00/19"}},
      {"Alt+] alone", "\x1b]", {"00/1B"}},
      {"a paste is one press, of its first character",
       "\x1b[200~hello\r\nworld\x1b[201~",
       {"68/23"}},
      {"a paste holding sequences and a broken-off end is still one press, of its first byte",
       "\x1b[200~\x1b[Ax\x1b[201\x1b[20\x03\x1b[201~",
       {"1B/01"}},
      {"an empty paste types nothing", "\x1b[200~\x1b[201~q", {"71/10"}},
      {"answers to queries are no keys",
       "\x1b[?62;4c\x1b[?2026;2$y"
       "b",
       {"62/30"}},
      {"a sequence for no key",
       "\x1b[99~"
       "c",
       {"63/2E"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Typed(c.bytes), c.keys) << c.what;
}

// The events of the bytes fed at once, and then, the waits over, what was held back.
std::vector<TerminalEvent> EventsOf(const std::vector<std::string>& reads) {
  TerminalInput input;
  std::vector<TerminalEvent> events;
  for (const std::string& bytes : reads) {
    input.Feed(bytes, kStart);
    while (const std::optional<TerminalEvent> event = input.Next(kStart)) events.push_back(*event);
  }
  const Clock::time_point later = kStart + TerminalInput::kPasteWait;
  while (const std::optional<TerminalEvent> event = input.Next(later)) events.push_back(*event);
  EXPECT_FALSE(input.Deadline()) << "something is held after the waits";
  return events;
}

TEST(TerminalInputTest, TheTerminalsAnswersAreDroppedWheneverTheyComeAndHoweverSplit) {
  // Each answer the host may get (late, after the wait for them at start, or unasked),
  // between two keys; split in two reads at every place, it still types just the two keys.
  const std::string answers[] = {
      "\x1b_Gi=31;OK\x1b\\",                           // kitty's answer to the query image
      "\x1b_Gi=31;EINVAL:unsupported format\x1b\\",    // and its refusal
      "\x1b[?62;4;22c",                                // the device attributes
      "\x1b[?2026;2$y",                                // a mode's state
      "\x1b]11;rgb:0000/0000/0000\x07",                // OSC, ended by BEL
      "\x1b]4;1;rgb:aaaa/0000/0000\x1b\\",             // OSC, ended by ST
      "\x1bP1$r0m\x1b\\",                              // DCS (a setting's state)
      "\x1bP>|kitty(0.31)\x1b\\",                      // DCS (the terminal's version)
      "\x1b[4;960;1280t",                              // the window's size in pixels
      "\x1b^private\x1b\\\x1bXstart of string\x1b\\",  // PM and SOS
  };
  const std::vector<TerminalEvent> expected = EventsOf({"ab"});
  ASSERT_EQ(expected.size(), 2u);
  for (const std::string& answer : answers) {
    const std::string bytes = "a" + answer + "b";
    EXPECT_EQ(EventsOf({bytes}), expected) << bytes.substr(1);
    for (std::size_t split = 1; split < bytes.size(); ++split) {
      EXPECT_EQ(EventsOf({bytes.substr(0, split), bytes.substr(split)}), expected)
          << bytes.substr(1) << " split after " << split;
    }
  }
}

TEST(TerminalInputTest, AnyRunOfBytesIsReadInConstantStack) {
  // A paste of Esc bytes alone once took a call of the reader for each: this many overflowed
  // its stack. Esc before Esc is Alt, so all of them and the key after are one press.
  const std::string escapes(1'000'000, '\x1b');
  EXPECT_EQ(Typed(escapes), Keys{"00/01"}) << "Alt+Esc";
  EXPECT_EQ(Typed(escapes + "x"), Keys{"00/2D"}) << "Alt+x";
  // A string, a sequence's parameters and a paste of a megabyte each, read a byte at a time
  // or all at once.
  const std::string long_string = "\x1b]" + std::string(1'000'000, 'x') + "\x07z";
  EXPECT_EQ(Typed(long_string), Keys{"7A/2C"});
  EXPECT_EQ(Typed("\x1b[" + std::string(1'000'000, '1') + "~z"), Keys{"7A/2C"});
  EXPECT_EQ(Typed("\x1b[200~" + std::string(1'000'000, 'p') + "\x1b[201~z"),
            (Keys{"70/19", "7A/2C"}));
  std::vector<std::string> one_at_a_time;
  for (const char byte : long_string) one_at_a_time.emplace_back(1, byte);
  EXPECT_EQ(EventsOf(one_at_a_time), EventsOf({long_string}));
}

TEST(TerminalInputTest, APasteWaitsForItsEndLongerThanEscDoes) {
  TerminalInput input;
  input.Feed("\x1b[200~pasted", kStart);
  EXPECT_EQ(input.Next(kLater), std::nullopt) << "the Esc wait does not end a paste";
  EXPECT_TRUE(input.InPaste());
  ASSERT_TRUE(input.Deadline());
  EXPECT_EQ(*input.Deadline(), kStart + TerminalInput::kPasteWait);
  input.Feed(" and more", kStart + TerminalInput::kPasteWait / 2);
  EXPECT_EQ(input.Next(kStart + TerminalInput::kPasteWait), std::nullopt) << "it goes on";
  const std::optional<TerminalEvent> press =
      input.Next(kStart + TerminalInput::kPasteWait / 2 + TerminalInput::kPasteWait);
  ASSERT_TRUE(press) << "a paste that stops without its end is over all the same";
  EXPECT_EQ(press->position, KeyPosition::kP);
  EXPECT_FALSE(input.InPaste());
}

TEST(TerminalInputTest, EscWaitsToSeeWhetherASequenceFollows) {
  TerminalInput input;
  input.Feed("\x1b", kStart);
  EXPECT_EQ(input.Next(kStart), std::nullopt) << "too early to tell";
  ASSERT_TRUE(input.Deadline());
  EXPECT_EQ(*input.Deadline(), kLater);
  // The rest of the sequence comes in a second read, in time.
  input.Feed("[A", kStart + TerminalInput::kEscapeWait / 2);
  const std::optional<TerminalEvent> up = input.Next(kLater);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->position, KeyPosition::kUp);
  EXPECT_EQ(input.Next(kLater + TerminalInput::kEscapeWait), std::nullopt);
  EXPECT_FALSE(input.Deadline());
}

TEST(TerminalInputTest, AnEscapeSequenceBrokenOffIsDroppedNotTyped) {
  TerminalInput input;
  input.Feed("\x1b[1;5", kStart);
  EXPECT_EQ(input.Next(kStart), std::nullopt);
  EXPECT_EQ(input.Next(kLater), std::nullopt) << "an unfinished sequence types nothing";
  input.Feed("x", kLater);
  const std::optional<TerminalEvent> x = input.Next(kLater);
  ASSERT_TRUE(x);
  EXPECT_EQ(x->position, KeyPosition::kX);
}

}  // namespace
}  // namespace morvane
