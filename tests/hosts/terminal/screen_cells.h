// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvane::testing {

// One cell of a terminal's screen.
struct ScreenCell {
  char32_t character = U' ';
  // A 256-colour palette index (the ANSI colours 0 to 15 among them), 0x1000000 + RGB for a
  // 24-bit colour, or -1 for the default colour.
  int foreground = -1;
  int background = -1;

  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};
using ScreenCells = std::vector<std::vector<ScreenCell>>;  // rows of cells

// Applies the parameters of one SGR code ("38;5;196;48;5;16") to the colours.
void ApplySgr(const std::string& parameters, int& foreground, int& background);

// A terminal's screen as the bytes written to it make it, for what the terminal host writes:
// characters in UTF-8 (the cursor waits at the last column rather than wrap), cursor places
// and moves right (CUP, CUF), SGR colours and clearing the screen (ED 2); every other
// sequence and string is passed over.
class ScreenModel {
 public:
  ScreenModel(int columns, int rows);
  void Feed(std::string_view bytes);
  const ScreenCells& cells() const { return cells_; }

 private:
  void Sequence(std::string_view parameters, char final);

  int columns_;
  int rows_;
  ScreenCells cells_;
  int column_ = 0;
  int row_ = 0;
  int foreground_ = -1;
  int background_ = -1;
  std::string pending_;  // the start of a sequence or character not yet whole
};

}  // namespace morvane::testing
