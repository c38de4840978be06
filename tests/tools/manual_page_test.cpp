// SPDX-License-Identifier: GPL-2.0-or-later
#include "../../tools/manual_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvane::manual_tool {
namespace {

// Checks the making of the manual page from its smallest pieces up to the whole. The first four
// tests compare escaped text, option tags, summary sentences and wrapped lines with fixed roff.
// The last two run FillManualPage on small templates, once to success and then through its errors.
// The success test builds what it looks for with OptionTag and RoffText, so the exact spelling of
// those pieces rests on the earlier tests.
TEST(ManualPageTest, RoffTextEscapes) {
  const struct {
    const char* text;
    const char* roff;
  } cases[] = {
      {"plain words", "plain words"},
      {"--clock", "\\-\\-clock"},
      {"a\\b", "a\\eb"},
      {".png at the start", "\\&.png at the start"},
      {"'quoted", "\\&'quoted"},
      {"mid.dle", "mid.dle"},
  };
  for (const auto& c : cases) EXPECT_EQ(RoffText(c.text), c.roff) << c.text;
}

TEST(ManualPageTest, OptionTags) {
  const struct {
    HostOptionDescription option;
    const char* tag;
  } cases[] = {
      {{"--stats", "", "s"}, ".B \\-\\-stats\n"},
      {{"--clock", "HH:MM", "c"}, ".BI \\-\\-clock \" HH:MM\"\n"},
      {{"--help", "", "h", "-h"}, "\\fB\\-h\\fR, \\fB\\-\\-help\\fR\n"},
      {{"--out", "FILE", "o", "-o"}, "\\fB\\-o\\fR, \\fB\\-\\-out\\fR \\fIFILE\\fR\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(OptionTag(c.option), c.tag) << c.option.name;
}

TEST(ManualPageTest, SummariesBecomeSentences) {
  const struct {
    const char* summary;
    const char* text;
  } cases[] = {
      {"run without a window", "Run without a window."},
      {"show this help.", "Show this help."},
      {"(window) start in full screen", "(window) start in full screen."},
      // Lines wrapped for --help are one text again.
      {"show how the\npicture reaches\nthe screen", "Show how the picture reaches the screen."},
  };
  for (const auto& c : cases) EXPECT_EQ(SummaryText(c.summary), c.text) << c.summary;
}

// Lines of at most 80 columns, and a word that lands at the start of a line with a dot is
// not taken for a request.
TEST(ManualPageTest, WrapsBetweenWords) {
  const std::string nine(9, 'a');
  std::string text;
  // Eight words of nine letters, each with its space, make 80 characters. The last space, at index
  // 79, becomes the line break, which leaves a line of 79 columns; ".next" would take it to 85.
  for (int i = 0; i < 8; ++i) text += nine + " ";
  text += ".next word";
  EXPECT_EQ(WrappedRoff(text), text.substr(0, 79) + "\n\\&.next word\n");
}

const char kTemplate[] =
    ".TH MORVANE 6 @DATE@ \"morvane @VERSION@\"\n"
    ".SH OPTIONS\n"
    "@OPTIONS@\n"
    ".SH KEYS\n"
    "@KEYS@\n";

TEST(ManualPageTest, FillsEveryOptionAndKey) {
  const std::vector<TemplateValue> values = {{"VERSION", "9.8.7"}, {"DATE", "2026-01-02"}};
  std::string page, error;
  // An assertion, since the checks below mean nothing without a filled page.
  ASSERT_TRUE(FillManualPage(kTemplate, values, page, error)) << error;
  EXPECT_TRUE(page.starts_with(".TH MORVANE 6 2026-01-02 \"morvane 9.8.7\"\n")) << page;
  for (const HostOptionDescription& option : kHostOptionTable) {
    // The newline before .TP ties the match to the start of a line, where roff reads requests.
    EXPECT_NE(page.find("\n.TP\n" + OptionTag(option)), std::string::npos) << option.name;
  }
  for (const WindowKey& key : kWindowKeyTable) {
    EXPECT_NE(page.find("\n.TP\n.B " + RoffText(key.keys) + "\n"), std::string::npos) << key.keys;
  }
  EXPECT_LT(page.find(".SH OPTIONS"), page.find(".SH KEYS"));
}

TEST(ManualPageTest, RefusesAnIncompleteTemplate) {
  // DATE is left out on purpose, so the last two cases fail on it. In the last one the lone @ of
  // the mail address must not be taken for the start of a placeholder.
  const std::vector<TemplateValue> values = {{"VERSION", "1"}};
  const struct {
    std::string page_template;
    const char* error;
  } cases[] = {
      {"@KEYS@\n", "the template has no line @OPTIONS@"},
      {"@OPTIONS@\n", "the template has no line @KEYS@"},
      {"@OPTIONS@\n@KEYS@\n.TH @DATE@\n", "no value for @DATE@"},
      {"@OPTIONS@\n@KEYS@\nmail a@b.c, @VERSION@ and @DATE@\n", "no value for @DATE@"},
  };
  for (const auto& c : cases) {
    std::string page, error;
    EXPECT_FALSE(FillManualPage(c.page_template, values, page, error)) << c.page_template;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace morvane::manual_tool
