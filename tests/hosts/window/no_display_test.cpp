// SPDX-License-Identifier: GPL-2.0-or-later
// The window host where no window can be shown, and with a driver the user asked for.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "child_process.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;

fs::path Work(const std::string& name) {
  fs::path work = fs::path(MORVANE_TEST_OUTPUT) / "no-display" / name;
  fs::remove_all(work);
  fs::create_directories(work);
  return work;
}

TEST(NoDisplayTest, WithoutADisplayServerTheRunStopsWithOneLineAndError5) {
  const struct {
    const char* name;
    std::map<std::string, std::string> environment;
    std::string errors;
  } cases[] = {
      {"unset",
       {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
       "morvane: no display server is reachable (DISPLAY is not set)\nError 5\n"},
      {"unreachable",
       {{"DISPLAY", ":999"}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
       "morvane: no display server is reachable at DISPLAY=:999\nError 5\n"},
      // The Wayland library's own complaint about the missing folder is kept off.
      {"wayland without its runtime folder",
       {{"DISPLAY", ""},
        {"WAYLAND_DISPLAY", "wayland-0"},
        {"XDG_RUNTIME_DIR", ""},
        {"SDL_VIDEODRIVER", ""}},
       "morvane: no display server is reachable at WAYLAND_DISPLAY=wayland-0\nError 5\n"},
  };
  for (const auto& c : cases) {
    const fs::path work = Work(c.name);
    ChildProcess program({MORVANE_BINARY, "--snapshot", (work / "snap").string()}, c.environment,
                         work, work / "stderr.txt");
    const std::optional<int> status = program.WaitForExit(20s);
    ASSERT_TRUE(status) << c.name << ": still running";
    EXPECT_EQ(*status, 1) << c.name;
    EXPECT_EQ(testing::ReadFile(work / "stderr.txt"), c.errors) << c.name;
    EXPECT_FALSE(fs::exists(work / "snap" / "wait-1.png")) << c.name << ": nothing was shown";
  }
}

// With --verbose the display libraries may speak: here the Wayland library's complaint
// comes before the program's own lines.
TEST(NoDisplayTest, VerboseLetsTheLibrariesMessagesThrough) {
  const fs::path work = Work("verbose");
  ChildProcess program({MORVANE_BINARY, "--verbose"},
                       {{"DISPLAY", ""},
                        {"WAYLAND_DISPLAY", "wayland-0"},
                        {"XDG_RUNTIME_DIR", ""},
                        {"SDL_VIDEODRIVER", ""}},
                       work, work / "stderr.txt");
  const std::optional<int> status = program.WaitForExit(20s);
  ASSERT_TRUE(status) << "still running";
  EXPECT_EQ(*status, 1);
  const std::string errors = testing::ReadFile(work / "stderr.txt");
  const std::string ours =
      "morvane: no display server is reachable at WAYLAND_DISPLAY=wayland-0\nError 5\n";
  EXPECT_NE(errors.find("XDG_RUNTIME_DIR"), std::string::npos) << errors;
  ASSERT_GT(errors.size(), ours.size()) << errors;
  EXPECT_EQ(errors.substr(errors.size() - ours.size()), ours);
}

// SDL's dummy driver shows nothing, but a user who asks for it gets it: the run goes on to
// the title, and an end signal ends it.
TEST(NoDisplayTest, ADriverAskedForIsTakenAndASignalEndsTheRun) {
  const fs::path work = Work("dummy");
  ChildProcess program({MORVANE_BINARY, "--snapshot", (work / "snap").string()},
                       {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "dummy"}},
                       work, work / "stderr.txt");
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (!fs::exists(work / "snap" / "wait-1.png") && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(fs::exists(work / "snap" / "wait-1.png")) << testing::ReadFile(work / "stderr.txt");
  // It waits at the title: its own thread sleeps there, ten looks in a row.
  int asleep = 0;
  const auto waiting_until = std::chrono::steady_clock::now() + 20s;
  while (asleep < 10 && program.Running() && std::chrono::steady_clock::now() < waiting_until) {
    const std::string stat = testing::ReadFile("/proc/" + std::to_string(program.pid()) + "/stat");
    const std::size_t after_name = stat.rfind(')');
    const bool sleeps = after_name != std::string::npos && after_name + 2 < stat.size() &&
                        stat[after_name + 2] == 'S';
    asleep = sleeps ? asleep + 1 : 0;
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_EQ(asleep, 10) << "does not wait at the title";
  ASSERT_EQ(kill(program.pid(), SIGTERM), 0);
  const std::optional<int> status = program.WaitForExit(10s);
  ASSERT_TRUE(status) << "still running";
  EXPECT_EQ(*status, 128 + SIGTERM) << "ended by the signal once the run has ended";
  EXPECT_EQ(testing::ReadFile(work / "stderr.txt"), "");
  EXPECT_TRUE(fs::exists(work / "snap" / "exit.png"));
}

}  // namespace
}  // namespace morvane
