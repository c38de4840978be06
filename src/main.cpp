// SPDX-License-Identifier: GPL-2.0-or-later
// The entry point: reads the host options, assembles the host and the platform, and runs
// the program on them.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/gif_recorder.h"
#include "platform/gif_writer.h"
#include "platform/headless/headless_host.h"
#include "platform/host_options.h"
#include "platform/live_pace.h"
#include "platform/no_display_host.h"
#include "platform/paced_host.h"
#include "platform/platform.h"
#include "platform/recording_host.h"
#include "program/main_flow.h"
#include "screen/default_palette.h"
#ifdef MORVANE_HAVE_WINDOW
#include "platform/sdl/window_host.h"
#endif

namespace {

constexpr int kBadUsage = 2;

// The host the options ask for; nothing, with `usage_error` set, when they ask for what
// this machine cannot give. A window records itself and takes `recording`; any other host
// is recorded by the polls, from outside.
std::unique_ptr<morvane::Host> MakeHost(const morvane::HostOptions& options,
                                        morvane::Process& process, morvane::LivePace& pace,
                                        std::unique_ptr<morvane::GifWriter>& recording,
                                        std::string& usage_error) {
  if (options.headless) {
    return std::make_unique<morvane::HeadlessHost>(
        options.key_script.value_or(morvane::KeyScript{}), process);
  }
#ifdef MORVANE_HAVE_WINDOW
  return morvane::MakeWindowHost(options, process, pace, usage_error, std::move(recording));
#else
  (void)pace;
  (void)usage_error;
  (void)recording;
  return std::make_unique<morvane::NoDisplayHost>("this build has no window host");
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
  // The host first: a window is opened before anything else is done, so that options it
  // cannot follow are refused before a snapshot folder is made.
  std::unique_ptr<Host> chosen = MakeHost(options, process, pace, recording, error);
  if (chosen == nullptr) {
    std::fprintf(stderr, "morvane: %s\n", error.c_str());
    return kBadUsage;
  }
  if (options.snapshot_dir && !PrepareSnapshotDir(*options.snapshot_dir, error)) {
    std::fprintf(stderr, "morvane: %s\n", error.c_str());
    return kBadUsage;
  }

  PixelStore store;
  RunRecord record(store, DefaultPalette, process, options.snapshot_dir);
  const HostClock clock =
      options.clock_ms_of_day ? HostClock(*options.clock_ms_of_day) : HostClock();
  const Environment environment = ProcessEnvironment();
  int status;
  {
    std::unique_ptr<Host> host = std::make_unique<PacedHost>(std::move(chosen), pace);
    if (recording != nullptr) {
      host = std::make_unique<RecordingHost>(
          std::move(host),
          std::make_unique<GifRecorder>(std::move(recording), DefaultPalette,
                                        GifRecorder::Timing::kEveryPicture, process),
          options.record_every.value_or(kDefaultRecordEvery));
    }
    Keyboard keyboard(*host, record);
    Platform platform{store, *host, keyboard, clock, environment, process, record};
    status = RunMorvane(platform);
  }
  if (options.stats) process.WriteError(record.StatsLine() + "\n");
  return status;
}
