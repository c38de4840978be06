// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/start_environment.h"

namespace morvane {

// Sorts environment variables into yes, no or unset by their first character alone, so "Yellow"
// counts as yes and "1" as unset. Read sends five fixed names through the same test.
EnvFlag ReadEnvFlag(const Environment& environment, const std::string& name) {
  const auto value = environment(name);
  // The check for no value has to come first, since the second half dereferences it.
  if (!value || value->empty()) return EnvFlag::kUnset;
  switch ((*value)[0]) {
    case 'Y':
    case 'y':
    case 'T':
    case 't':
      return EnvFlag::kYes;
    case 'N':
    case 'n':
    case 'F':
    case 'f':
      return EnvFlag::kNo;
    default:
      return EnvFlag::kUnset;
  }
}

StartEnvironment StartEnvironment::Read(const Environment& environment) {
  StartEnvironment start;
  start.vga = ReadEnvFlag(environment, "VGA");
  start.cga_snow_check = ReadEnvFlag(environment, "CGASNOWCHK");
  start.herc = ReadEnvFlag(environment, "HERC");
  start.key_101 = ReadEnvFlag(environment, "101KEY");
  start.coprocessor = ReadEnvFlag(environment, "87");
  return start;
}

}  // namespace morvane
