// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/process.h"

#include <cstdio>

namespace morvane {

void Process::WriteError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace morvane
