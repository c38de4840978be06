// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "launch/host_options.h"
#include "platform/environment.h"
#include "platform/host.h"
#include "platform/host_clock.h"
#include "platform/pixel_store.h"
#include "platform/process.h"
#include "platform/run_watcher.h"
#include "platform/unattended/unattended_flow.h"

namespace morvane {

// One run of the program, as every entry point makes it once it has its host: the keyboard
// and the platform assembled around the host, the clock as --clock sets it, the figures of
// the doodling loop kept for --stats, and the program run on them. Unattended, the program
// runs again and again on the same host, until a run ends otherwise than by its report's key.
class HostRun {
 public:
  // The environment and the process are the caller's, and must outlive the run.
  HostRun(const HostOptions& options, const Environment& environment, Process& process);

  // The run's picture, for whoever watches the run from outside (the snapshots).
  const PixelStore& store() const { return store_; }

  // Runs the program on the host, which is let go as the run ends (so that its display is
  // given back, and a recording around it finished, before the figures are written).
  // `watcher`, when given, is told of the run's turning points as well, after the figures.
  // Returns the exit status (of the last run, when unattended): 1 for a run that lost a file
  // it was to write (a snapshot, a recording), however it ended.
  int Run(std::unique_ptr<Host> host, RunWatcher* watcher = nullptr);

  // With --stats, writes the figures' line of the (last) run that ended ("passes: N  seconds: S
  // passes/s: R") to standard error.
  void WriteFigures() const;

 private:
  const bool stats_;
  // The unattended mode's times, and its polls a second on a host without real time.
  std::optional<UnattendedTimes> unattended_;
  std::optional<std::uint64_t> unattended_polls_per_second_;
  const HostClock clock_;
  const Environment& environment_;
  Process& process_;
  PixelStore store_;
  std::string figures_;
};

}  // namespace morvane
