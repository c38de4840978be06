// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/terminal_answers.h"

namespace morvane {

namespace {

// The parameters of "ESC [ ? params final" at `at`, with the final byte's position, or
// npos when the sequence there is not (yet) whole.
std::size_t PrivateCsiEnd(std::string_view bytes, std::size_t at) {
  std::size_t end = at + 3;
  while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3f) ++end;
  if (end < bytes.size() && bytes[end] >= 0x40 && bytes[end] <= 0x7e) return end;
  return std::string_view::npos;
}

bool HasAttribute(std::string_view parameters, std::string_view attribute) {
  std::size_t start = 0;
  while (start <= parameters.size()) {
    std::size_t end = parameters.find(';', start);
    if (end == std::string_view::npos) end = parameters.size();
    if (parameters.substr(start, end - start) == attribute) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

TerminalAnswers ReadAnswers(std::string_view bytes) {
  TerminalAnswers answers;
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (!answers.complete && bytes.substr(at, 3) == "\x1b_G") {
      const std::size_t end = bytes.find("\x1b\\", at);
      if (end == std::string_view::npos) break;
      const std::string_view body = bytes.substr(at + 3, end - at - 3);
      if (body.find(";OK") != std::string_view::npos) answers.kitty = true;
      at = end + 2;
      continue;
    }
    if (!answers.complete && bytes.substr(at, 3) == "\x1b[?") {
      const std::size_t end = PrivateCsiEnd(bytes, at);
      if (end == std::string_view::npos) break;
      const std::string_view parameters = bytes.substr(at + 3, end - at - 3);
      if (bytes[end] == 'c') {
        answers.complete = true;
        answers.sixel = HasAttribute(parameters, "4");
      } else if (bytes[end] == 'y' && parameters.starts_with("2026;")) {
        // 0: not known; 1 or 2: set or reset; 3 or 4: always on or always off.
        answers.synchronized = parameters == "2026;1$" || parameters == "2026;2$";
      }
      at = end + 1;
      continue;
    }
    answers.other += bytes[at];
    ++at;
  }
  if (at < bytes.size()) answers.other.append(bytes.substr(at));
  return answers;
}

}  // namespace morvane
