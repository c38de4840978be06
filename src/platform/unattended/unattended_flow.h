// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/run_watcher.h"

namespace morvane {

class Keyboard;

// How long each stage of an unattended run lasts.
struct UnattendedTimes {
  std::chrono::milliseconds title_wait{5'000};
  std::chrono::milliseconds doodling{5 * 60'000};
  std::chrono::milliseconds report_wait{10'000};
};

// The pace of the unattended mode when --speed does not give one, in passes a second: the
// walker's trail can be followed as it grows (a few hundred passes a display frame), and the
// field is nine tenths full after the five minutes' doodling (six million passes).
inline constexpr std::uint64_t kUnattendedPace = 20'000;
// How long an unattended run doodles when --screensaver-minutes does not say.
inline constexpr int kUnattendedMinutes = 5;

// The program's flow as the unattended mode follows it, one run after another: which stage
// is under way (the title's key wait, the doodling, the report's key wait), and when its time
// is up, at which point a key is typed for it. Time passes in real time, or, on a host that
// has none (headless), in polls: a second is then `polls_per_second` polls, so that the same
// options give the same runs. It watches the run from inside the watchers' chain and passes
// every turning point on to `next`, except the end of a run that another follows.
class UnattendedFlow final : public RunWatcher {
 public:
  using Clock = std::chrono::steady_clock;

  UnattendedFlow(UnattendedTimes times, std::optional<std::uint64_t> polls_per_second,
                 RunWatcher* next = nullptr)
      : times_(times), polls_per_second_(polls_per_second), next_(next) {}

  // A run begins on this keyboard; it lives until the run has ended.
  void BeginRun(Keyboard& keyboard);

  void KeyWaitBegins() override;
  void KeyTaken(std::uint64_t poll) override;
  void ProgramEnds(std::uint64_t polls) override;

  // Whether the stage under way has had its time at poll `polls` and time `now`, and has not
  // had its key yet.
  bool KeyDue(std::uint64_t polls, Clock::time_point now) const;
  // The stage's key has been typed: nothing more is due until the next stage.
  void KeyTyped() { key_typed_ = true; }
  // When the stage under way is over, in real time; none when nothing is due or time is
  // counted in polls.
  std::optional<Clock::time_point> due_at() const;
  // The same in polls, when time is counted in polls.
  std::optional<std::uint64_t> due_at_poll() const;

  // Whether the run that ended went through its report's wait by itself (neither the end of
  // input nor a break ended it), so that another run follows.
  bool another_run() const { return another_run_; }

 private:
  enum class Stage { kNone, kTitle, kDoodling, kReport };

  // Stage `stage` begins at poll `poll`, now, and lasts `length`.
  void Begin(Stage stage, std::uint64_t poll, std::chrono::milliseconds length);

  const UnattendedTimes times_;
  const std::optional<std::uint64_t> polls_per_second_;
  RunWatcher* const next_;
  Keyboard* keyboard_ = nullptr;
  int key_waits_ = 0;  // in this run
  int keys_taken_ = 0;
  Stage stage_ = Stage::kNone;
  bool key_typed_ = false;
  std::uint64_t due_at_poll_ = 0;  // when time is counted in polls
  Clock::time_point due_at_time_;  // in real time
  bool another_run_ = false;
};

}  // namespace morvane
