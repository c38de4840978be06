// SPDX-License-Identifier: GPL-2.0-or-later
#include "launch/host_run.h"

#include "launch/run_stats.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "program/main_flow.h"

namespace morvane {

HostRun::HostRun(const HostOptions& options, const Environment& environment, Process& process)
    : stats_(options.stats),
      clock_(options.clock_ms_of_day ? HostClock(*options.clock_ms_of_day) : HostClock()),
      environment_(environment),
      process_(process) {}

int HostRun::Run(std::unique_ptr<Host> host, RunWatcher* watcher) {
  RunStats stats(watcher);
  int status;
  {
    Keyboard keyboard(*host, stats);
    Platform platform{store_, *host, keyboard, clock_, environment_, process_, stats};
    status = RunMorvane(platform);
  }
  host.reset();
  figures_ = stats.StatsLine();
  // A run that lost a file it was to write has failed, however it ended.
  if (status == 0 && process_.work_lost()) status = 1;
  return status;
}

void HostRun::WriteFigures() const {
  if (stats_) process_.WriteError(figures_ + "\n");
}

}  // namespace morvane
