// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen_cells.h"

#include <algorithm>
#include <sstream>

namespace morvane::testing {

// Rebuilds a terminal's screen from the bytes a program wrote. Feed splits them into characters
// and escape sequences; Sequence moves the cursor, clears the screen or passes colour codes to
// ApplySgr, and each character is stored with the colours then in force. A piece may end anywhere,
// so an unfinished sequence or character waits for the next Feed. A colour is -1 for the default,
// a number up to 255, or red, green and blue with bit 24 set.
void ApplySgr(const std::string& parameters, int& foreground, int& background) {
  std::vector<int> numbers;
  std::stringstream stream(parameters);
  for (std::string item; std::getline(stream, item, ';');) {
    numbers.push_back(item.empty() ? 0 : std::stoi(item));
  }
  if (numbers.empty()) numbers.push_back(0);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const int n = numbers[i];
    if (n == 0) {
      foreground = background = -1;
    } else if (n == 39) {
      foreground = -1;
    } else if (n == 49) {
      background = -1;
    } else if (n >= 30 && n <= 37) {
      foreground = n - 30;
    } else if (n >= 90 && n <= 97) {
      foreground = n - 90 + 8;
    } else if (n >= 40 && n <= 47) {
      background = n - 40;
    } else if (n >= 100 && n <= 107) {
      background = n - 100 + 8;
    } else if ((n == 38 || n == 48) && i + 2 < numbers.size() && numbers[i + 1] == 5) {
      (n == 38 ? foreground : background) = numbers[i + 2];
      // Steps over the parameters used: in 38;5;34 the 34 would otherwise be read as a foreground
      // code.
      i += 2;
    } else if ((n == 38 || n == 48) && i + 4 < numbers.size() && numbers[i + 1] == 2) {
      (n == 38 ? foreground : background) =
          0x1000000 | numbers[i + 2] << 16 | numbers[i + 3] << 8 | numbers[i + 4];
      i += 4;
    }
  }
}

ScreenModel::ScreenModel(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(rows, std::vector<ScreenCell>(columns)) {}

void ScreenModel::Feed(std::string_view bytes) {
  pending_.append(bytes);
  std::size_t at = 0;
  while (at < pending_.size()) {
    const auto byte = static_cast<unsigned char>(pending_[at]);
    if (byte == 0x1b) {
      if (at + 1 >= pending_.size()) break;
      const char kind = pending_[at + 1];
      if (kind == '[') {
        std::size_t end = at + 2;
        // A byte from 0x40 to 0x7e ends the sequence and names its action.
        while (end < pending_.size() && (pending_[end] < 0x40 || pending_[end] > 0x7e)) {
          ++end;
        }
        if (end >= pending_.size()) break;
        Sequence(std::string_view(pending_).substr(at + 2, end - at - 2), pending_[end]);
        at = end + 1;
      } else if (kind == '_' || kind == 'P' || kind == ']') {
        const std::size_t st = pending_.find("\x1b\\", at + 2);
        const std::size_t bel = kind == ']' ? pending_.find('\a', at + 2) : std::string::npos;
        const std::size_t end = std::min(st == std::string::npos ? st : st + 1, bel);
        if (end == std::string::npos) break;
        at = end + 1;
      } else {
        at += 2;
      }
      continue;
    }
    // Control characters, line feeds included, do not move the cursor in this model.
    if (byte < 0x20) {
      ++at;
      continue;
    }
    const std::size_t length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 1;
    if (at + length > pending_.size()) break;
    // Keeps the lead byte's own bits: E2 96 80 gives 2, then 0x96, then 0x2580.
    char32_t character = length == 1 ? byte : byte & (0x3f >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
      character = character << 6 | (static_cast<unsigned char>(pending_[at + i]) & 0x3f);
    }
    if (row_ < rows_ && column_ < columns_)
      cells_[row_][column_] = {character, foreground_, background_};
    // At the last column the cursor stays, so a further character replaces that cell instead of
    // wrapping.
    if (column_ + 1 < columns_) ++column_;
    at += length;
  }
  pending_.erase(0, at);
}

void ScreenModel::Sequence(std::string_view parameters, char final) {
  // Parameters such as ?25 are left alone; std::stoi would throw on them.
  if (!parameters.empty() && (parameters[0] < '0' || parameters[0] > ';')) return;  // private
  std::vector<int> numbers;
  std::stringstream stream{std::string(parameters)};
  for (std::string item; std::getline(stream, item, ';');) {
    numbers.push_back(item.empty() ? 0 : std::stoi(item));
  }
  // A missing or zero parameter counts as 1, so a bare H goes to the top-left cell.
  const auto number = [&numbers](std::size_t i) {
    return i < numbers.size() && numbers[i] > 0 ? numbers[i] : 1;
  };
  switch (final) {
    case 'H':
      row_ = std::clamp(number(0) - 1, 0, rows_ - 1);
      column_ = std::clamp(number(1) - 1, 0, columns_ - 1);
      break;
    case 'C':
      column_ = std::min(column_ + number(0), columns_ - 1);
      break;
    case 'm':
      ApplySgr(std::string(parameters), foreground_, background_);
      break;
    case 'J':
      if (!numbers.empty() && numbers[0] == 2) {
        // Clearing takes the background now set and leaves the cursor where it is.
        for (auto& row : cells_)
          std::fill(row.begin(), row.end(), ScreenCell{U' ', -1, background_});
      }
      break;
    default:
      break;
  }
}

}  // namespace morvane::testing
