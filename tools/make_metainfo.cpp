// SPDX-License-Identifier: GPL-2.0-or-later
// make_metainfo TEMPLATE CHANGELOG OUTPUT
//
// Writes OUTPUT, the AppStream metadata: TEMPLATE with its line "@RELEASES@" replaced by
// every entry of the Debian changelog CHANGELOG, newest first, each with its version, its
// date and its changes. On failure it prints one line to standard error and exits with
// status 1 (2 for bad usage).

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "debian_changelog.h"
#include "write_file_safely.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "make_metainfo: " << message << "\n";
  return 1;
}

bool ReadWhole(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream whole;
  whole << in.rdbuf();
  text = whole.str();
  return static_cast<bool>(in);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_metainfo TEMPLATE CHANGELOG OUTPUT\n";
    return 2;
  }
  std::string templ;
  std::string changelog;
  if (!ReadWhole(argv[1], templ)) return Fail(std::string(argv[1]) + ": cannot be read");
  if (!ReadWhole(argv[2], changelog)) return Fail(std::string(argv[2]) + ": cannot be read");
  std::vector<morvane::tool::Release> releases;
  std::string error;
  if (!morvane::tool::ParseChangelog(changelog, releases, error)) {
    return Fail(std::string(argv[2]) + ": " + error);
  }

  constexpr std::string_view kMark = "@RELEASES@";
  const std::size_t mark = templ.find(kMark);
  if (mark == std::string::npos || templ.find(kMark, mark + 1) != std::string::npos) {
    return Fail(std::string(argv[1]) + ": needs one line \"@RELEASES@\"");
  }
  const std::size_t line_start = templ.rfind('\n', mark) + 1;  // npos + 1 is 0
  const std::string indent = templ.substr(line_start, mark - line_start);
  const std::size_t line_end = templ.find('\n', mark);
  if (indent.find_first_not_of(' ') != std::string::npos || line_end != mark + kMark.size()) {
    return Fail(std::string(argv[1]) + ": \"@RELEASES@\" must stand alone on its line");
  }
  const std::string metainfo = templ.substr(0, line_start) +
                               morvane::tool::ReleasesXml(releases, indent) +
                               templ.substr(line_end + 1);
  if (!morvane::tool::WriteFileSafely(argv[3], metainfo, error)) return Fail(error);
  return 0;
}
