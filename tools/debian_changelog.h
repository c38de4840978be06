// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Reading data/changelog, a changelog in Debian's format, into its releases, and writing
// them as the AppStream metadata's <releases>. Standard library only.
//
// An entry, newest first:
//
//   morvane (1.0.1) unstable; urgency=medium
//
//     * A change, in a line or more; the lines after its first are indented
//       further.
//
//    -- Name <address>  Tue, 22 Dec 2026 09:00:00 +0000

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::tool {

// One entry of the changelog.
struct Release {
  std::string version;               // "1.0.1"
  std::string date;                  // "2026-12-22", the day of the signature's date
  std::vector<std::string> changes;  // each change's text on one line, without its "* "
};

namespace changelog_detail {

inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

inline std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

inline bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// "Tue, 22 Dec 2026 09:00:00 +0000" as "2026-12-22"; empty when it is not such a date.
inline std::string IsoDate(std::string_view date) {
  constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::size_t comma = date.find(", ");
  if (comma != 3) return "";
  date.remove_prefix(comma + 2);
  const std::size_t day_end = date.find(' ');
  if (day_end == std::string_view::npos) return "";
  std::string day(date.substr(0, day_end));
  if (!AllDigits(day) || day.size() > 2) return "";
  if (day.size() == 1) day = "0" + day;
  date.remove_prefix(day_end + 1);
  if (date.size() < 9 || date[3] != ' ') return "";
  std::size_t month = 0;
  while (month < kMonths.size() && kMonths[month] != date.substr(0, 3)) ++month;
  const std::string_view year = date.substr(4, 4);
  if (month == kMonths.size() || !AllDigits(year) || date[8] != ' ') return "";
  const std::string month_number = (month < 9 ? "0" : "") + std::to_string(month + 1);
  return std::string(year) + "-" + month_number + "-" + day;
}

}  // namespace changelog_detail

// The entries of `text`, newest first. False, with `error` naming the line and what is
// wrong with it, when the text is not such a changelog or holds no entry.
inline bool ParseChangelog(std::string_view text, std::vector<Release>& releases,
                           std::string& error) {
  using namespace changelog_detail;
  releases.clear();
  bool in_entry = false;
  int line_number = 0;
  const auto fail = [&](std::string_view what) {
    error = "line " + std::to_string(line_number) + ": " + std::string(what);
    return false;
  };
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (Trimmed(line).empty()) continue;
    if (!in_entry) {
      // "morvane (1.0.1) unstable; urgency=medium"
      const std::size_t open = line.find(" (");
      const std::size_t close = line.find(") ");
      if (line.front() == ' ' || open == std::string_view::npos ||
          close == std::string_view::npos || close < open + 3 ||
          line.find(';', close) == std::string_view::npos) {
        return fail("not the first line of an entry: " + std::string(line));
      }
      releases.push_back({std::string(line.substr(open + 2, close - open - 2)), "", {}});
      in_entry = true;
    } else if (StartsWith(line, " -- ")) {
      // " -- Name <address>  Tue, 22 Dec 2026 09:00:00 +0000"
      const std::size_t address_end = line.find(">  ");
      if (address_end == std::string_view::npos) return fail("a signature without its date");
      releases.back().date = IsoDate(line.substr(address_end + 3));
      if (releases.back().date.empty()) return fail("a date not understood: " + std::string(line));
      if (releases.back().changes.empty()) return fail("an entry without changes");
      in_entry = false;
    } else if (StartsWith(line, "  * ")) {
      releases.back().changes.emplace_back(Trimmed(line.substr(4)));
    } else if (StartsWith(line, "    ") && !releases.back().changes.empty()) {
      releases.back().changes.back().append(" ").append(Trimmed(line));
    } else {
      return fail("neither a change nor a signature: " + std::string(line));
    }
  }
  if (in_entry) {
    ++line_number;
    return fail("the last entry has no signature");
  }
  if (releases.empty()) return fail("no entry");
  return true;
}

// The text with &, <, > and " written as XML's entities, for an element or an attribute.
inline std::string XmlText(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// The releases as AppStream's <releases> element, every line after `indent`.
inline std::string ReleasesXml(const std::vector<Release>& releases, std::string_view indent) {
  const std::string in(indent);
  std::string xml = in + "<releases>\n";
  for (const Release& release : releases) {
    xml += in + "  <release version=\"" + XmlText(release.version) + "\" date=\"" + release.date +
           "\">\n";
    xml += in + "    <description>\n" + in + "      <ul>\n";
    for (const std::string& change : release.changes) {
      xml += in + "        <li>" + XmlText(change) + "</li>\n";
    }
    xml += in + "      </ul>\n" + in + "    </description>\n" + in + "  </release>\n";
  }
  return xml + in + "</releases>\n";
}

}  // namespace morvane::tool
