// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/palette.h"
#include "platform/pixel_store.h"
#include "platform/run_watcher.h"

namespace morvane {

class Process;

// The pictures of a run at its two key waits and at its end (--snapshot DIR): wait-1.png,
// wait-2.png and exit.png, indexed PNG files in the folder; unattended, where one run follows
// another, every key wait's picture, counted on (wait-3.png is the second run's title). Each
// is whole or not there at all (written as a SafeFile); one that cannot be written is
// reported as work lost.
class Snapshots final : public RunWatcher {
 public:
  Snapshots(const PixelStore& store, const Palette& palette, Process& process,
            std::filesystem::path dir)
      : store_(store), palette_(palette), process_(process), dir_(std::move(dir)) {}

  void KeyWaitBegins() override;
  void KeyTaken(std::uint64_t) override {}
  void ProgramEnds(std::uint64_t polls) override;

 private:
  void Write(const std::string& name);

  const PixelStore& store_;
  const Palette& palette_;
  Process& process_;
  const std::filesystem::path dir_;
  int key_waits_ = 0;
  bool ended_ = false;
};

// Creates the snapshot folder when missing and checks that files can be written in it and
// that nothing stands at the snapshots' names that they could not replace.
bool PrepareSnapshotDir(const std::filesystem::path& dir, std::string& error);

}  // namespace morvane
