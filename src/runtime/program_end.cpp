// SPDX-License-Identifier: GPL-2.0-or-later
#include "runtime/program_end.h"

#include <string>

namespace morvane {

void EndProgram(Platform& platform) {
  platform.watcher.ProgramEnds(platform.keyboard.polls());
  platform.host.GiveBackDisplay();
  platform.process.Exit(0);
}

void StopWithError(Platform& platform, int error_number) {
  platform.host.GiveBackDisplay();
  // No step position is known to the services, so the " at pgm-ctr:" part is left out.
  // On its own line, ended: the cause (when a host named one) stands on the line above,
  // and the shell's prompt comes on the line after.
  platform.process.WriteError("Error " + std::to_string(error_number) + "\n");
  platform.process.Exit(1);
}

}  // namespace morvane
