// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/snapshots.h"

#include <unistd.h>

#include <optional>
#include <system_error>
#include <vector>

#include "platform/capture/png_file.h"
#include "platform/capture/safe_file.h"
#include "platform/process.h"

namespace morvane {

namespace {

// The snapshots every run writes: at the first key wait, at the second, and at the end (an
// unattended one writes wait-3.png and on as well).
constexpr const char* kSnapshotNames[] = {"wait-1.png", "wait-2.png", "exit.png"};

}  // namespace

void Snapshots::KeyWaitBegins() {
  ++key_waits_;
  Write("wait-" + std::to_string(key_waits_) + ".png");
}

void Snapshots::ProgramEnds(std::uint64_t) {
  if (ended_) return;
  ended_ = true;
  Write("exit.png");
}

void Snapshots::Write(const std::string& name) {
  std::string error;
  if (!WriteIndexedPng(dir_ / name, store_, palette_, error)) {
    process_.ReportLostWork("morvane: snapshot lost: " + error);
  }
}

bool PrepareSnapshotDir(const std::filesystem::path& dir, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The folders on the way that do not exist yet, deepest first: when the folder cannot be
  // made or written, those made here are taken away again, so that nothing is left behind.
  std::vector<fs::path> missing;
  for (fs::path at = dir; !at.empty() && !fs::exists(fs::symlink_status(at, ec));
       at = at.parent_path()) {
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  const auto take_back = [&missing] {
    std::error_code ignored;
    for (const fs::path& made : missing) fs::remove(made, ignored);
  };
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    error = "--snapshot folder " + Quoted(dir.string()) +
            " cannot be made: " + (ec ? ec.message() : std::string("not a folder"));
    take_back();
    return false;
  }
  if (access(dir.c_str(), W_OK | X_OK) != 0) {
    error = "--snapshot folder " + Quoted(dir.string()) + " cannot be written";
    take_back();
    return false;
  }
  // A name that a snapshot could not take is refused now rather than lost at the end.
  for (const char* name : kSnapshotNames) {
    if (const std::optional<std::string> in_the_way = InTheWay(dir / name)) {
      error = "--snapshot: " + Quoted((dir / name).string()) + " is " + *in_the_way;
      return false;
    }
  }
  return true;
}

}  // namespace morvane
