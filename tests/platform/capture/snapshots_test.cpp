// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/snapshots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace morvane {
namespace {

// Checks that preparing a snapshot folder makes the missing levels of a nested path, and that it
// fails when a plain file stands at the path or above it.
TEST(SnapshotDirTest, IsMadeWhenMissingAndMustBeAFolder) {
  namespace fs = std::filesystem;
  const fs::path base = fs::path(MORVANE_TEST_OUTPUT) / "snapshot_dir";
  fs::remove_all(base);
  std::string error;
  EXPECT_TRUE(PrepareSnapshotDir(base / "a" / "b", error)) << error;
  EXPECT_TRUE(fs::is_directory(base / "a" / "b"));
  // Lets the file below be written even if the first call failed, since EXPECT_TRUE does not stop
  // the test.
  fs::create_directories(base);
  { std::ofstream(base / "file") << "x"; }
  EXPECT_FALSE(PrepareSnapshotDir(base / "file", error));
  EXPECT_NE(error.find("file"), std::string::npos);
  EXPECT_FALSE(PrepareSnapshotDir(base / "file" / "below", error));
}

}  // namespace
}  // namespace morvane
