// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "platform/environment.h"

namespace morvane {

// A configuration variable: yes when its value begins with Y or T, no when it begins
// with N or F (either case), unset for any other value, an empty one or none.
enum class EnvFlag { kUnset, kYes, kNo };

EnvFlag ReadEnvFlag(const Environment& environment, const std::string& name);

// The five variables, read once at start.
struct StartEnvironment {
  EnvFlag vga = EnvFlag::kUnset;             // "VGA": counts an EGA-class report as able
  EnvFlag cga_snow_check = EnvFlag::kUnset;  // "CGASNOWCHK": matters only in CGA modes
  EnvFlag herc = EnvFlag::kUnset;            // "HERC": matters only in monochrome mode
  EnvFlag key_101 = EnvFlag::kUnset;         // "101KEY": enhanced or standard keyboard reads
  EnvFlag coprocessor = EnvFlag::kUnset;     // "87": whether to use a numeric coprocessor

  static StartEnvironment Read(const Environment& environment);
};

}  // namespace morvane
