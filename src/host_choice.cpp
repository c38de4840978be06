// SPDX-License-Identifier: GPL-2.0-or-later
#include "host_choice.h"

#include "platform/host_makers.h"

namespace morvane {

namespace {

std::unique_ptr<Host> MakeDisplayHost(const HostOptions& options, Process& process, LivePace& pace,
                                      std::string& usage_error) {
#ifdef MORVANE_HAVE_WINDOW
  WindowSettings settings;
  settings.scale = options.scale;
  settings.fullscreen = options.fullscreen;
  settings.verbose = options.verbose;
  if (options.window_id) {
    settings.handed_window = *options.window_id;
  } else if (options.root) {
    settings.handed_window = WindowSettings::kRootWindow;
  }
  settings.ends_on_input = options.unattended();
  return MakeWindowHost(settings, process, pace, usage_error);
#else
  (void)options;
  (void)process;
  (void)pace;
  (void)usage_error;
  return MakeNoDisplayHost("this build has no window host");
#endif
}

}  // namespace

std::unique_ptr<Host> ChooseHost(const HostOptions& options, const Environment& environment,
                                 Process& process, LivePace& pace, std::string& usage_error) {
  if (options.headless) {
    return MakeHeadlessHost(options.key_script.value_or(KeyScript{}), process);
  }
#ifdef MORVANE_HAVE_TERMINAL
  const TerminalSymbols symbols =
      options.ascii_symbols ? TerminalSymbols::kAscii : TerminalSymbols::kBlocks;
  if (options.terminal) {
    return MakeTerminalHost(environment, pace, process, symbols, options.unattended());
  }
  // Where no display can be reached, the terminal the program was started in shows it.
  std::unique_ptr<Host> host = MakeDisplayHost(options, process, pace, usage_error);
  std::string why;
  // A window handed over is drawn into or nowhere.
  const bool handed = options.window_id || options.root;
  if (host != nullptr && !handed && StandardStreamsAreTerminal() && !host->CanShowPicture(why)) {
    return MakeTerminalHost(environment, pace, process, symbols, options.unattended());
  }
  return host;
#else
  (void)environment;
  if (options.terminal) return MakeNoDisplayHost("this build has no terminal host");
  return MakeDisplayHost(options, process, pace, usage_error);
#endif
}

}  // namespace morvane
