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

}  // namespace morvane
