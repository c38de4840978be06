// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/headless/headless_host.h"

#include "platform/host_makers.h"

namespace morvane {

std::unique_ptr<Host> MakeHeadlessHost(KeyScript script, Process& process) {
  return std::make_unique<HeadlessHost>(std::move(script), process);
}

}  // namespace morvane
