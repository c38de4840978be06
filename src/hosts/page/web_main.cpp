// SPDX-License-Identifier: GPL-2.0-or-later
// The page's entry point: reads the host options from the address, makes the web host and
// runs the program on it; the page calls it once for each run.
#include <emscripten.h>

#include <memory>
#include <string>

#include "hosts/page/page_process.h"
#include "hosts/page/web_host.h"
#include "launch/address_options.h"
#include "launch/host_run.h"
#include "platform/environment.h"

namespace {

constexpr int kBadUsage = 2;

// The run's end, for the page to show: its exit status and its last message.
EM_JS(void, PageRunEnds, (int status, const char* message),
      { Module.page.runEnds(status, UTF8ToString(message)); });

// The address could not be read: the page shows the line, and nothing runs.
EM_JS(void, PageBadAddress, (const char* message),
      { Module.page.badAddress(UTF8ToString(message)); });

}  // namespace

// Runs the program once with the options of the address's query (the part after '?');
// returns when the run has ended, with its exit status.
extern "C" EMSCRIPTEN_KEEPALIVE int morvane_run(const char* query) {
  using namespace morvane;
  HostOptions options;
  std::string error;
  if (!ParseAddressOptions(query, options, error)) {
    PageBadAddress(error.c_str());
    return kBadUsage;
  }
  PageProcess process;
  const Environment environment = ProcessEnvironment();
  // Each run has its own picture, as each run of the program has its own display; on the
  // heap, since the page's stack is small.
  auto run = std::make_unique<HostRun>(options, environment, process);
  const int status = run->Run(std::make_unique<WebHost>(
      std::move(options.key_script), PaceOf(options), process, options.unattended()));
  process.Flush();
  // The last message, not the figures, says how the run ended.
  const std::string how_it_ended = process.last_line();
  run->WriteFigures();
  PageRunEnds(status, how_it_ended.c_str());
  return status;
}
