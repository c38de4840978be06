// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/process.h"

#include <cstdio>

namespace morvane {

void Process::WriteError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void Process::ReportLostWork(std::string_view line) {
  work_lost_.store(true, std::memory_order_release);
  WriteError(std::string(line) + "\n");
}

std::string Quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted = "'";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      quoted.append("\\x").push_back(kHex[byte >> 4]);
      quoted.push_back(kHex[byte & 15]);
    } else {
      quoted.push_back(c);
    }
  }
  quoted.push_back('\'');
  return quoted;
}

std::string QuotedPrefix(std::string_view text, std::size_t most_bytes) {
  if (text.size() <= most_bytes) return Quoted(text);
  std::size_t cut = most_bytes;
  // Back to the start of the character that the cut would split (UTF-8 continuation bytes
  // are 10xxxxxx), at most three bytes back.
  for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80;
       ++back) {
    --cut;
  }
  return Quoted(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace morvane
