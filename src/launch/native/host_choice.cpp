// SPDX-License-Identifier: GPL-2.0-or-later
#include "launch/native/host_choice.h"

#include "hosts/headless/headless_host.h"
#include "hosts/no_display/no_display_host.h"
#ifdef MORVANE_HAVE_WINDOW
#include "hosts/window/window_host.h"
#endif
#ifdef MORVANE_HAVE_TERMINAL
#include "hosts/terminal/terminal_host.h"
#endif

namespace morvane {

namespace {

// Picks the host a run uses and returns it owned by the caller. ChooseHost takes the headless host
// first, then a terminal that was asked for, and otherwise the display host made here, which a
// terminal host can still replace. A build without the needed host yields a NoDisplayHost given
// the reason as text.
std::unique_ptr<Host> MakeDisplayHost(const HostOptions& options, Process& process, LivePace& pace,
                                      std::string& usage_error) {
#ifdef MORVANE_HAVE_WINDOW
  return MakeWindowHost({options.scale, options.fullscreen, options.verbose}, process, pace,
                        usage_error);
#else
  (void)options;
  (void)process;
  (void)pace;
  (void)usage_error;
  return std::make_unique<NoDisplayHost>("this build has no window host");
#endif
}

}  // namespace

std::unique_ptr<Host> ChooseHost(const HostOptions& options, const Environment& environment,
                                 Process& process, LivePace& pace, std::string& usage_error) {
  // Headless wins when options.terminal is set too, and without a key script it runs on an empty
  // one.
  if (options.headless) {
    return std::make_unique<HeadlessHost>(options.key_script.value_or(KeyScript{}), process);
  }
#ifdef MORVANE_HAVE_TERMINAL
  if (options.terminal) return MakeTerminalHost(environment, pace, process, options.unattended());
  // Where no display can be reached, the terminal the program was started in shows it.
  std::unique_ptr<Host> host = MakeDisplayHost(options, process, pace, usage_error);
  std::string why;
  // A null host is returned as it is, which main answers by refusing with usage_error; testing for
  // null first also guards the call through host.
  if (host != nullptr && StandardStreamsAreTerminal() && !host->CanShowPicture(why)) {
    return MakeTerminalHost(environment, pace, process, options.unattended());
  }
  return host;
#else
  (void)environment;
  if (options.terminal) return std::make_unique<NoDisplayHost>("this build has no terminal host");
  return MakeDisplayHost(options, process, pace, usage_error);
#endif
}

}  // namespace morvane
