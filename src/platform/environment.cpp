// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/environment.h"

#include <cstdlib>

namespace morvane {

Environment ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    // A variable set to nothing gives an empty string, not nullopt; the copy outlasts later
    // changes to the environment.
    return std::string(value);
  };
}

}  // namespace morvane
