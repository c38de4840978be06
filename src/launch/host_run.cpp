// SPDX-License-Identifier: GPL-2.0-or-later
#include "launch/host_run.h"

#include "launch/run_stats.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/unattended/unattended_host.h"
#include "program/main_flow.h"

namespace morvane {

HostRun::HostRun(const HostOptions& options, const Environment& environment, Process& process)
    : stats_(options.stats),
      clock_(options.clock_ms_of_day ? HostClock(*options.clock_ms_of_day) : HostClock()),
      environment_(environment),
      process_(process) {
  if (options.unattended()) {
    UnattendedTimes times;
    times.doodling = std::chrono::minutes(options.screensaver_minutes.value_or(kUnattendedMinutes));
    unattended_ = times;
    // Headless there is no real time: a second is as many polls as the pace's passes.
    if (options.headless) unattended_polls_per_second_ = options.speed.value_or(kUnattendedPace);
  }
}

int HostRun::Run(std::unique_ptr<Host> host, RunWatcher* watcher) {
  std::optional<UnattendedFlow> unattended;
  if (unattended_) {
    unattended.emplace(*unattended_, unattended_polls_per_second_, watcher);
    watcher = &*unattended;
    host = std::make_unique<UnattendedHost>(std::move(host), *unattended);
  }
  RunStats stats(watcher);
  int status;
  {
    // One keyboard for every run of an unattended mode: its polls count on from run to run,
    // as a key script's release points do.
    Keyboard keyboard(*host, stats);
    do {
      stats.BeginRun();
      if (unattended) unattended->BeginRun(keyboard);
      Platform platform{store_, *host, keyboard, clock_, environment_, process_, stats};
      status = RunMorvane(platform);
      figures_ = stats.StatsLine();
    } while (unattended && unattended->another_run());
  }
  host.reset();
  // A run that lost a file it was to write has failed, however it ended.
  if (status == 0 && process_.work_lost()) status = 1;
  return status;
}

void HostRun::WriteFigures() const {
  if (stats_) process_.WriteError(figures_ + "\n");
}

}  // namespace morvane
