// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace morvane {

// The code of a character in the PC's character set (code page 437): its own code for US
// ASCII (0 to 127), 128 to 255 for the accented letters, the Greek letters, the symbols and
// the lines and blocks of the upper half; nothing for a character the set lacks.
std::optional<std::uint8_t> PcCharacterOf(char32_t character);

}  // namespace morvane
