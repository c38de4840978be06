// SPDX-License-Identifier: GPL-2.0-or-later
#include "../../tools/debian_changelog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvane::tool {
namespace {

// Two entries as a packager writes them: a change over two lines, blank lines between the
// changes, a day of one digit in the second signature, and characters XML must escape.
constexpr const char* kTwoReleases =
    "morvane (1.1.0) unstable; urgency=medium\n"
    "\n"
    "  * Icons drawn for each size & a window\n"
    "    that <belongs> to its entry.\n"
    "\n"
    "  * Releases from the changelog.\n"
    "\n"
    " -- The MORVANE developers <morvane@morvane.invalid>  Wed, 3 Feb 2027 10:00:00 +0100\n"
    "\n"
    "morvane (1.0.0) unstable; urgency=medium\n"
    "\n"
    "  * First release.\n"
    "\n"
    " -- The MORVANE developers <morvane@morvane.invalid>  Tue, 22 Dec 2026 09:00:00 +0000\n";

// Reads the two sample entries back as structures, before any XML is made of them.
TEST(DebianChangelogTest, ReadsEveryEntryNewestFirstWithItsDateAndChanges) {
  std::vector<Release> releases;
  std::string error;
  ASSERT_TRUE(ParseChangelog(kTwoReleases, releases, error)) << error;
  // Stops the test here on a wrong count, since the checks below index both entries.
  ASSERT_EQ(releases.size(), 2u);
  EXPECT_EQ(releases[0].version, "1.1.0");
  // Taken from the signature's "Wed, 3 Feb 2027": the month's name becomes its number and the day
  // is padded to two digits.
  EXPECT_EQ(releases[0].date, "2027-02-03");
  // The indented second line joins the first with a single space, the blank line between changes
  // adds nothing, and & and < stay raw, as escaping is left to ReleasesXml.
  EXPECT_EQ(releases[0].changes,
            (std::vector<std::string>{"Icons drawn for each size & a window that <belongs> to its "
                                      "entry.",
                                      "Releases from the changelog."}));
  EXPECT_EQ(releases[1].version, "1.0.0");
  EXPECT_EQ(releases[1].date, "2026-12-22");
  EXPECT_EQ(releases[1].changes, std::vector<std::string>{"First release."});
}

// Goes from changelog text to XML in one pass, comparing the whole string, so indentation, order
// and the last newline count too. The second argument is the indent put before every line; each
// nested level adds two spaces to it.
TEST(DebianChangelogTest, WritesTheReleasesAsAppStreamDoesWithTextEscaped) {
  std::vector<Release> releases;
  std::string error;
  ASSERT_TRUE(ParseChangelog(kTwoReleases, releases, error)) << error;
  EXPECT_EQ(ReleasesXml(releases, "  "),
            "  <releases>\n"
            "    <release version=\"1.1.0\" date=\"2027-02-03\">\n"
            "      <description>\n"
            "        <ul>\n"
            "          <li>Icons drawn for each size &amp; a window that &lt;belongs&gt; to its "
            "entry.</li>\n"
            "          <li>Releases from the changelog.</li>\n"
            "        </ul>\n"
            "      </description>\n"
            "    </release>\n"
            "    <release version=\"1.0.0\" date=\"2026-12-22\">\n"
            "      <description>\n"
            "        <ul>\n"
            "          <li>First release.</li>\n"
            "        </ul>\n"
            "      </description>\n"
            "    </release>\n"
            "  </releases>\n");
}

TEST(DebianChangelogTest, RefusesWhatIsNotSuchAChangelogNamingTheLine) {
  const std::string head = "morvane (1.0.0) unstable; urgency=medium\n\n";
  const std::string change = "  * A change.\n\n";
  // The two spaces before the date matter: with one, the parser finds no date at all, while with
  // two and a bad date it reports a date not understood.
  const std::string signature = " -- A <a@b.invalid>  Tue, 22 Dec 2026 09:00:00 +0000\n";
  // The error is compared whole. Where it quotes the refused line, the line's leading spaces are
  // kept.
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "line 0: no entry"},
      {head + change, "line 5: the last entry has no signature"},
      {head + signature, "line 3: an entry without changes"},
      {"  * A change.\n", "line 1: not the first line of an entry:   * A change."},
      {"morvane 1.0.0 unstable\n",
       "line 1: not the first line of an entry: morvane 1.0.0 unstable"},
      {head + "A change without its star.\n",
       "line 3: neither a change nor a signature: A change "
       "without its star."},
      {head + "    a continuation of nothing\n",
       "line 3: neither a change nor a signature:     a "
       "continuation of nothing"},
      {head + change + " -- A <a@b.invalid> Tue, 22 Dec 2026 09:00:00 +0000\n",
       "line 5: a signature without its date"},
      {head + change + " -- A <a@b.invalid>  22 Dec 2026\n",
       "line 5: a date not understood:  -- A <a@b.invalid>  22 Dec 2026"},
      {head + change + " -- A <a@b.invalid>  Tue, 22 Dez 2026 09:00:00 +0000\n",
       "line 5: a date not understood:  -- A <a@b.invalid>  Tue, 22 Dez 2026 09:00:00 +0000"},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so that an error left by one cannot pass for the next one's.
    std::vector<Release> releases;
    std::string error;
    EXPECT_FALSE(ParseChangelog(c.text, releases, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
}  // namespace morvane::tool
