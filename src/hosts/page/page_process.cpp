// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/page/page_process.h"

#include <emscripten.h>

namespace morvane {

namespace {

// Gathers error text until a newline or a call of Flush ends the line, then sends it to the page's
// console and remembers it.
EM_JS(void, PageConsoleLine, (const char* line), { Module.page.consoleLine(UTF8ToString(line)); });

void Keep(std::string line, std::string& last_line) {
  constexpr std::string_view kName = "morvane: ";
  if (line.rfind(kName, 0) == 0) line.erase(0, kName.size());
  // A line holding nothing but the name leaves the earlier one standing.
  if (!line.empty()) last_line = line;
}

}  // namespace

void PageProcess::WriteError(std::string_view text) {
  for (const char c : text) {
    if (c != '\n') {
      pending_ += c;
      continue;
    }
    Flush();
  }
}

void PageProcess::Flush() {
  if (pending_.empty()) return;
  PageConsoleLine(pending_.c_str());
  Keep(pending_, last_line_);
  pending_.clear();
}

}  // namespace morvane
