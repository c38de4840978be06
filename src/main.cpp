// SPDX-License-Identifier: GPL-2.0-or-later
// The entry point: reads the host options, assembles the host and the platform, and runs
// the program on them.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "hosts/no_display/no_display_host.h"
#include "launch/host_options.h"
#include "launch/run_stats.h"
#include "platform/capture/gif_recorder.h"
#include "platform/capture/gif_writer.h"
#include "platform/capture/recording_host.h"
#include "platform/capture/snapshots.h"
#include "platform/end_signals.h"
#include "platform/environment.h"
#include "platform/pacing/live_pace.h"
#include "platform/pacing/paced_host.h"
#include "platform/platform.h"
#include "platform/stopped_time.h"
#include "program/main_flow.h"
#include "screen/default_palette.h"
#ifdef MORVANE_HAVE_WINDOW
#include "hosts/window/window_host.h"
#endif
#ifdef MORVANE_HAVE_TERMINAL
#include "hosts/terminal/terminal_host.h"
#endif

namespace {

constexpr int kBadUsage = 2;

std::unique_ptr<morvane::Host> MakeDisplayHost(const morvane::HostOptions& options,
                                               morvane::Process& process, morvane::LivePace& pace,
                                               std::string& usage_error) {
#ifdef MORVANE_HAVE_WINDOW
  return morvane::MakeWindowHost(options, process, pace, usage_error);
#else
  (void)options;
  (void)process;
  (void)pace;
  (void)usage_error;
  return std::make_unique<morvane::NoDisplayHost>("this build has no window host");
#endif
}

// The host the options ask for; nothing, with `usage_error` set, when they ask for what
// this machine cannot give.
std::unique_ptr<morvane::Host> MakeHost(const morvane::HostOptions& options,
                                        const morvane::Environment& environment,
                                        morvane::Process& process, morvane::LivePace& pace,
                                        std::string& usage_error) {
  if (options.headless) {
    return std::make_unique<morvane::HeadlessHost>(
        options.key_script.value_or(morvane::KeyScript{}), process);
  }
#ifdef MORVANE_HAVE_TERMINAL
  if (options.terminal) return morvane::MakeTerminalHost(environment, pace, process);
  // Where no display can be reached, the terminal the program was started in shows it.
  std::unique_ptr<morvane::Host> host = MakeDisplayHost(options, process, pace, usage_error);
  std::string why;
  if (host != nullptr && morvane::StandardStreamsAreTerminal() && !host->CanShowPicture(why)) {
    return morvane::MakeTerminalHost(environment, pace, process);
  }
  return host;
#else
  (void)environment;
  if (options.terminal) {
    return std::make_unique<morvane::NoDisplayHost>("this build has no terminal host");
  }
  return MakeDisplayHost(options, process, pace, usage_error);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  using namespace morvane;
  const std::vector<std::string> args(argv + 1, argv + argc);
  HostOptions options;
  std::string error;
  if (!ParseHostOptions(args, options, error)) {
    std::fprintf(stderr, "morvane: %s\n", error.c_str());
    return kBadUsage;
  }
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("morvane %s\n", MORVANE_VERSION);
    return 0;
  }
  // From here on a signal from outside ends the run through its normal end, and ends the
  // process again once everything is put away.
  EndSignals end_signals;
  // A stop by job control is timed, so that the figures leave it out.
  StoppedTime stopped_time;
  // A recording that cannot be written is refused before anything is shown.
  std::unique_ptr<GifWriter> recording;
  if (options.record_file) {
    recording = GifWriter::Create(*options.record_file, DefaultPalette, error);
    if (recording == nullptr) {
      std::fprintf(stderr, "morvane: --record: %s\n", error.c_str());
      return kBadUsage;
    }
  }
  Process process;
  LivePace pace(options.speed);
  const Environment environment = ProcessEnvironment();
  // The host first: a window is opened before anything else is done, so that options it
  // cannot follow are refused before a snapshot folder is made.
  std::unique_ptr<Host> chosen = MakeHost(options, environment, process, pace, error);
  if (chosen == nullptr) {
    std::fprintf(stderr, "morvane: %s\n", error.c_str());
    return kBadUsage;
  }
  // A host that shows frames of its own (a window) records them; any other is recorded
  // from outside, at the keyboard's attention points.
  if (recording != nullptr) chosen->TakeRecording(recording);
  if (options.snapshot_dir && !PrepareSnapshotDir(*options.snapshot_dir, error)) {
    std::fprintf(stderr, "morvane: %s\n", error.c_str());
    return kBadUsage;
  }

  PixelStore store;
  std::optional<Snapshots> snapshots;
  if (options.snapshot_dir)
    snapshots.emplace(store, DefaultPalette, process, *options.snapshot_dir);
  RunStats stats(snapshots ? &*snapshots : nullptr);
  const HostClock clock =
      options.clock_ms_of_day ? HostClock(*options.clock_ms_of_day) : HostClock();
  int status;
  {
    std::unique_ptr<Host> host = std::make_unique<PacedHost>(std::move(chosen), pace);
    if (recording != nullptr) {
      // Headless, by the polls alone; any other host in real time.
      const auto timing =
          options.headless ? GifRecorder::Timing::kEveryPicture : GifRecorder::Timing::kRealTime;
      host = std::make_unique<RecordingHost>(
          std::move(host),
          std::make_unique<GifRecorder>(std::move(recording), DefaultPalette, timing, process),
          timing, options.record_every.value_or(kDefaultRecordEvery));
    }
    Keyboard keyboard(*host, stats);
    Platform platform{store, *host, keyboard, clock, environment, process, stats};
    status = RunMorvane(platform);
  }
  if (options.stats) process.WriteError(stats.StatsLine() + "\n");
  // A run that lost a file it was to write has failed, however it ended.
  if (status == 0 && process.work_lost()) status = 1;
  end_signals.ReRaise();
  return status;
}
