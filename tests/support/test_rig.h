// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "hosts/headless/headless_host.h"
#include "launch/run_stats.h"
#include "platform/platform.h"
#include "program/services.h"
#include "screen/default_palette.h"

namespace morvane::testing {

// A process that keeps what is written to standard error and ends the run by throwing,
// so a test can watch a run end.
class RecordingProcess : public Process {
 public:
  void WriteError(std::string_view text) override { errors.append(text); }
  std::string errors;
};

// Runs `body` and returns the exit status it ended with, or -1 when it returned.
template <typename Body>
int ExitStatusOf(Body&& body) {
  try {
    body();
  } catch (const ExitRequest& exit) {
    return exit.status;
  }
  return -1;
}

// One run's worth of platform and services on a headless host, with a frozen clock, an
// environment of the test's choosing and a key script.
struct TestRig {
  explicit TestRig(const std::string& keys = "", std::int64_t clock_ms = 43'200'000,
                   std::map<std::string, std::string> env = {});

  template <typename Body>
  int ExitStatusOf(Body&& body) {
    return testing::ExitStatusOf(std::forward<Body>(body));
  }

  std::map<std::string, std::string> variables;
  Environment environment;
  RecordingProcess process;
  PixelStore store;
  RunStats record;
  HostClock clock;
  std::unique_ptr<HeadlessHost> host;
  std::unique_ptr<Keyboard> keyboard;
  std::unique_ptr<Platform> platform;
  TextCursor cursor;
  std::unique_ptr<GraphicsScreen> screen;
  std::unique_ptr<TextConsole> console;
  std::unique_ptr<RandomGenerator> random;
  std::unique_ptr<Services> services;
};

// Counts the pixels of the rectangle (inclusive) that hold the colour.
int CountColor(const PixelStore& store, int x1, int y1, int x2, int y2, int color);

}  // namespace morvane::testing
