// SPDX-License-Identifier: GPL-2.0-or-later
// The entry point: reads the host options, chooses the host and composes it with the pace
// and the recording, and runs the program on it.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host_choice.h"
#include "launch/host_options.h"
#include "launch/host_run.h"
#include "launch/native/screensaver_window.h"
#include "platform/capture/gif_recorder.h"
#include "platform/capture/gif_writer.h"
#include "platform/capture/recording_host.h"
#include "platform/capture/snapshots.h"
#include "platform/end_signals.h"
#include "platform/environment.h"
#include "platform/pacing/live_pace.h"
#include "platform/pacing/paced_host.h"
#include "platform/stopped_time.h"
#include "screen/default_palette.h"

namespace {

constexpr int kBadUsage = 2;

int Refuse(const std::string& error) {
  std::fprintf(stderr, "morvane: %s\n", error.c_str());
  return kBadUsage;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace morvane;
  const std::vector<std::string> args(argv + 1, argv + argc);
  HostOptions options;
  std::string error;
  const Environment environment = ProcessEnvironment();
  if (!ParseHostOptions(args, options, error) ||
      !TakeScreensaverWindow(options, environment, error)) {
    return Refuse(error);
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
    if (recording == nullptr) return Refuse("--record: " + error);
  }
  Process process;
  LivePace pace(PaceOf(options));
  // The host first: a window is opened before anything else is done, so that options it
  // cannot follow are refused before a snapshot folder is made.
  std::unique_ptr<Host> host = ChooseHost(options, environment, process, pace, error);
  if (host == nullptr) return Refuse(error);
  if (options.snapshot_dir && !PrepareSnapshotDir(*options.snapshot_dir, error)) {
    return Refuse(error);
  }

  HostRun run(options, environment, process);
  std::optional<Snapshots> snapshots;
  if (options.snapshot_dir) {
    snapshots.emplace(run.store(), DefaultPalette, process, *options.snapshot_dir);
  }
  host = std::make_unique<PacedHost>(std::move(host), pace);
  // Every host is recorded through this: the file of --record, and the recordings of a
  // window's Ctrl+Alt+R. Headless, by the polls alone; any other host in real time.
  const auto timing =
      options.headless ? GifRecorder::Timing::kEveryPicture : GifRecorder::Timing::kRealTime;
  host =
      std::make_unique<RecordingHost>(std::move(host), std::move(recording), timing,
                                      options.record_every.value_or(kDefaultRecordEvery), process);
  const int status = run.Run(std::move(host), snapshots ? &*snapshots : nullptr);
  run.WriteFigures();
  end_signals.ReRaise();
  return status;
}
