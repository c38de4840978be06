// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/palette.h"
#include "platform/pixel_store.h"

namespace morvane {

class Process;

// What the host records of a run for those who watch it: pictures at the key waits and
// at the end (when a snapshot folder is given), and the figures of the doodling loop.
class RunRecord {
 public:
  RunRecord(const PixelStore& store, const Palette& palette, Process& process,
            std::optional<std::filesystem::path> snapshot_dir)
      : store_(store),
        palette_(palette),
        process_(process),
        snapshot_dir_(std::move(snapshot_dir)) {}

  // A key wait begins: the first writes wait-1.png, the second wait-2.png.
  void KeyWaitBegins();
  // A key was taken from the queue at this poll: the first ends the title wait and
  // starts the doodling loop, the second ends the loop.
  void KeyTaken(std::uint64_t poll);
  // The program ends (after this many polls): writes exit.png and closes the figures.
  void ProgramEnds(std::uint64_t polls);

  // "passes: N  seconds: S  passes/s: R" for the doodling loop.
  std::string StatsLine() const;
  std::uint64_t doodling_passes() const;

 private:
  void Snapshot(const char* name);

  const PixelStore& store_;
  const Palette& palette_;
  Process& process_;
  std::optional<std::filesystem::path> snapshot_dir_;
  int key_waits_ = 0;
  int keys_taken_ = 0;
  std::uint64_t loop_first_poll_ = 0;  // the poll that took the title key
  std::uint64_t loop_last_poll_ = 0;   // the poll that took the key ending the loop
  std::chrono::steady_clock::time_point loop_began_;
  std::chrono::steady_clock::time_point loop_ended_;
  bool loop_running_ = false;
  bool ended_ = false;
};

}  // namespace morvane
