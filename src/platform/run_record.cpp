// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/run_record.h"

#include <cstdio>

#include "platform/png_file.h"
#include "platform/process.h"

namespace morvane {

// Two counters, of key waits and of keys taken, decide what each call means: the first two waits
// write a picture, the first two keys open and close the timed loop, and later calls only count.
// ProgramEnds closes a loop that is still open and writes the last picture. StatsLine and
// doodling_passes then work from the stored polls and times, so they are meant to be read once the
// loop is closed.
void RunRecord::KeyWaitBegins() {
  ++key_waits_;
  if (key_waits_ == 1) Snapshot("wait-1.png");
  if (key_waits_ == 2) Snapshot("wait-2.png");
}

void RunRecord::KeyTaken(std::uint64_t poll) {
  ++keys_taken_;
  if (keys_taken_ == 1) {
    loop_first_poll_ = poll;
    loop_began_ = std::chrono::steady_clock::now();
    loop_running_ = true;
  } else if (keys_taken_ == 2) {
    loop_last_poll_ = poll;
    loop_ended_ = std::chrono::steady_clock::now();
    loop_running_ = false;
  }
}

void RunRecord::ProgramEnds(std::uint64_t polls) {
  // A second call changes nothing, so exit.png and the figures stay those of the first end.
  if (ended_) return;
  ended_ = true;
  if (loop_running_) {
    // Ended inside the loop (a break request): the loop ran up to this poll.
    loop_last_poll_ = polls;
    loop_ended_ = std::chrono::steady_clock::now();
    loop_running_ = false;
  }
  Snapshot("exit.png");
}

std::uint64_t RunRecord::doodling_passes() const {
  // With the title key taken at poll 100 and the ending key at poll 350 this gives 250.
  return keys_taken_ == 0 ? 0 : loop_last_poll_ - loop_first_poll_;
}

std::string RunRecord::StatsLine() const {
  const double seconds =
      keys_taken_ == 0 ? 0.0 : std::chrono::duration<double>(loop_ended_ - loop_began_).count();
  const auto passes = doodling_passes();
  // A loop too short for the clock to measure gets a rate of 0 instead of a division by zero.
  const double rate = seconds > 0 ? static_cast<double>(passes) / seconds : 0.0;
  char line[160];
  std::snprintf(line, sizeof line, "passes: %llu  seconds: %.3f  passes/s: %.0f",
                static_cast<unsigned long long>(passes), seconds, rate);
  return line;
}

void RunRecord::Snapshot(const char* name) {
  if (!snapshot_dir_) return;
  std::string error;
  if (!WriteIndexedPng(*snapshot_dir_ / name, store_, palette_, error)) {
    process_.WriteError("morvane: snapshot " + (*snapshot_dir_ / name).string() + ": " + error +
                        "\n");
  }
}

}  // namespace morvane
