// SPDX-License-Identifier: GPL-2.0-or-later
#include "launch/host_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "hosts/headless/headless_host.h"
#include "support/test_rig.h"

namespace morvane {
namespace {

// A headless host that notes, in the process's messages, when it is let go.
class NotingHost final : public Host {
 public:
  NotingHost(KeyScript script, testing::RecordingProcess& process)
      : host_(std::move(script), process), process_(process) {}
  ~NotingHost() override { process_.errors += "[host gone]"; }

  bool CanShowPicture(std::string& why) override { return host_.CanShowPicture(why); }
  void ShowPicture(const PixelStore& store, const Palette& palette) override {
    host_.ShowPicture(store, palette);
  }
  void GiveBackDisplay() override { host_.GiveBackDisplay(); }
  void Attend(Keyboard& keyboard) override { host_.Attend(keyboard); }
  void IdleUntilInput(Keyboard& keyboard) override { host_.IdleUntilInput(keyboard); }

 private:
  HeadlessHost host_;
  testing::RecordingProcess& process_;
};

// Counts the turning points it is told of.
struct CountingWatcher final : RunWatcher {
  void KeyWaitBegins() override { ++key_waits; }
  void KeyTaken(std::uint64_t) override { ++keys_taken; }
  void ProgramEnds(std::uint64_t) override { ++ends; }
  int key_waits = 0;
  int keys_taken = 0;
  int ends = 0;
};

KeyScript Script(const std::string& keys) {
  KeyScript script;
  std::string error;
  EXPECT_TRUE(KeyScript::Parse(keys, script, error)) << error;
  return script;
}

// The whole run on the host: the program's picture in the run's store, every turning point
// passed on to the watcher, the host let go before Run returns (a recording around it is
// finished by then), and the figures written only when asked for, after it.
TEST(HostRunTest, RunsTheProgramOnTheHostAndWritesTheFiguresAfterItIsGone) {
  const Environment no_variables = [](const std::string&) { return std::optional<std::string>(); };
  for (const bool stats : {true, false}) {
    HostOptions options;
    options.stats = stats;
    options.clock_ms_of_day = 43'200'000;
    testing::RecordingProcess process;
    HostRun run(options, no_variables, process);
    CountingWatcher watcher;
    const int status =
        run.Run(std::make_unique<NotingHost>(Script("space,+1000,space,space"), process), &watcher);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(watcher.key_waits, 2);
    EXPECT_EQ(watcher.keys_taken, 3);
    EXPECT_EQ(watcher.ends, 1);
    EXPECT_EQ(process.errors, "[host gone]");
    // The report's picture: the trail, the frame and the lines of text.
    EXPECT_GT(std::count_if(run.store().pixels.begin(), run.store().pixels.end(),
                            [](ColorNumber pixel) { return pixel != ColorNumber{0}; }),
              1000);
    run.WriteFigures();
    if (stats) {
      EXPECT_TRUE(process.errors.starts_with("[host gone]passes: 1000  seconds: "))
          << process.errors;
      EXPECT_TRUE(process.errors.ends_with("\n"));
    } else {
      EXPECT_EQ(process.errors, "[host gone]");
    }
  }
}

// The run reads the clock --clock froze: the same time gives the same picture, another time
// another.
TEST(HostRunTest, TheFrozenClockGivesTheSamePictureEachRun) {
  const Environment no_variables = [](const std::string&) { return std::optional<std::string>(); };
  HostOptions options;
  options.clock_ms_of_day = 12'345'670;
  testing::RecordingProcess process;
  HostRun first(options, no_variables, process);
  HostRun second(options, no_variables, process);
  first.Run(std::make_unique<HeadlessHost>(Script("space,+5000,space,space"), process));
  second.Run(std::make_unique<HeadlessHost>(Script("space,+5000,space,space"), process));
  EXPECT_TRUE(first.store().pixels == second.store().pixels);
  options.clock_ms_of_day = 12'346'670;  // a second later
  HostRun later(options, no_variables, process);
  later.Run(std::make_unique<HeadlessHost>(Script("space,+5000,space,space"), process));
  EXPECT_FALSE(first.store().pixels == later.store().pixels);
}

}  // namespace
}  // namespace morvane
