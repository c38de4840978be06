// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/no_display/no_display_host.h"

#include "platform/host_makers.h"

namespace morvane {

std::unique_ptr<Host> MakeNoDisplayHost(std::string why) {
  return std::make_unique<NoDisplayHost>(std::move(why));
}

}  // namespace morvane
