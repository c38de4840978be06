// SPDX-License-Identifier: GPL-2.0-or-later
// Long runs of the program itself: forty million passes of the doodling loop reach the
// largest count the single-precision pixel count can hold, give the same picture every
// time, and keep memory flat; and a short run under Valgrind loses no memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "screen/glyphs.h"
#include "support/png_reading.h"
#include "support/program_run.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::ReadIndexedPng;
using testing::RunProgram;
using testing::WithoutStartVariables;

fs::path FreshFolder(const std::string& name) {
  return testing::FreshFolder("soak", name);
}

std::unique_ptr<PixelStore> Load(const fs::path& path) {
  auto store = std::make_unique<PixelStore>();
  Palette palette{};
  std::string error;
  EXPECT_TRUE(ReadIndexedPng(path, *store, palette, error)) << path << ": " << error;
  return store;
}

// The cells of `text` from the column on, in colour 15 on 0, against the glyphs; the first
// differing pixel, or an empty text.
std::string TextDifference(const PixelStore& store, int row, int column, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph& glyph = kGlyphs[static_cast<unsigned char>(text[i])];
    const int x0 = (column - 1 + static_cast<int>(i)) * 8;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        const int expected = (glyph[y] & (0x80 >> x)) ? 15 : 0;
        const int actual = store.At(x0 + x, 16 * (row - 1) + y);
        if (actual != expected) {
          std::ostringstream where;
          where << "character " << i << " ('" << text[i] << "') pixel " << x << "," << y << ": "
                << actual << ", not " << expected;
          return where.str();
        }
      }
  }
  return "";
}

bool SamePixels(const PixelStore& a, const PixelStore& b) {
  return a.pixels == b.pixels;
}

// The peak resident memory of a headless run stays under this, however long it runs.
constexpr long kMemoryLimitKib = 16 * 1024;

TEST(SoakTest, FortyMillionPassesReachTheLargestCountInFlatMemory) {
  const std::vector<std::string> keys = {"space,+1000,space,space", "space,+40000000,space,space"};
  std::unique_ptr<PixelStore> first_report, first_exit;
  long short_run_rss = 0;
  for (int run_number = 0; run_number < 3; ++run_number) {
    const bool soak = run_number > 0;
    const fs::path folder = FreshFolder("run-" + std::to_string(run_number));
    const ProgramRun run = RunProgram({MORVANE_BINARY, "--headless", "--clock", "12:00:00",
                                       "--keys", keys[soak], "--snapshot", "snap", "--stats"},
                                      folder, WithoutStartVariables(), std::chrono::seconds(600));
    ASSERT_FALSE(run.timed_out);
    ASSERT_EQ(run.status, 0) << run.err;
    std::cout << "[ figures  ] " << (soak ? "40,000,000" : "1,000") << " passes: peak RSS "
              << run.peak_rss_kib << " KiB; " << run.err;
    if (!soak) {
      short_run_rss = run.peak_rss_kib;
      continue;
    }
    EXPECT_EQ(run.err.rfind("passes: 40000000  ", 0), 0u) << run.err;
    if (!testing::kSanitized) {
      // The sanitizers' shadow memory and quarantine make the figure meaningless there.
      EXPECT_LT(run.peak_rss_kib, kMemoryLimitKib);
      EXPECT_LT(run.peak_rss_kib, short_run_rss + 1024) << "memory grows with the passes";
    }
    auto report = Load(folder / "snap" / "wait-2.png");
    auto exit = Load(folder / "snap" / "exit.png");
    // The count stops at 2^24, where adding one to a float no longer changes it.
    EXPECT_EQ(TextDifference(*report, 29, 4, "        16,777,216"), "");
    EXPECT_EQ(TextDifference(*report, 29, 22, " Pixels have been doodled"), "");
    if (!first_report) {
      first_report = std::move(report);
      first_exit = std::move(exit);
    } else {
      EXPECT_TRUE(SamePixels(*report, *first_report)) << "the two runs' reports differ";
      EXPECT_TRUE(SamePixels(*exit, *first_exit)) << "the two runs' last pictures differ";
    }
  }
}

// Valgrind, when the machine has it: a run to the end, one ended by a break request and one
// that runs out of keys in the doodling loop lose no memory and make no bad access.
TEST(LeakCheckTest, RunsUnderValgrindLoseNoMemory) {
  if (testing::kSanitized) GTEST_SKIP() << "Valgrind cannot run a program built with ASan";
  std::string valgrind;
  if (const char* path = std::getenv("PATH")) {
    std::istringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':') && valgrind.empty();)
      if (!folder.empty() && access((fs::path(folder) / "valgrind").c_str(), X_OK) == 0)
        valgrind = (fs::path(folder) / "valgrind").string();
  }
  if (valgrind.empty()) GTEST_SKIP() << "valgrind is not installed (Debian package valgrind)";

  const char* scripts[] = {"space,+1000,space,space", "space,+1000,ctrl+break,+100", "space,+1000"};
  int index = 0;
  for (const char* script : scripts) {
    const fs::path folder = FreshFolder("valgrind-" + std::to_string(index++));
    const ProgramRun run =
        RunProgram({valgrind, "--leak-check=full", "--error-exitcode=1", "--log-file=valgrind.log",
                    MORVANE_BINARY, "--headless", "--clock", "12:00:00", "--keys", script,
                    "--snapshot", "snap"},
                   folder, WithoutStartVariables(), std::chrono::seconds(300));
    std::ifstream file(folder / "valgrind.log");
    const std::string log(std::istreambuf_iterator<char>(file), {});
    EXPECT_EQ(run.status, 0) << script << ":\n" << log;
    EXPECT_NE(log.find("ERROR SUMMARY: 0 errors"), std::string::npos) << script << ":\n" << log;
    const bool no_definite_leak = log.find("definitely lost: 0 bytes") != std::string::npos ||
                                  log.find("no leaks are possible") != std::string::npos;
    EXPECT_TRUE(no_definite_leak) << script << ":\n" << log;
    const auto summary = log.find("HEAP SUMMARY:");
    if (summary != std::string::npos)
      std::cout << "[ valgrind ] " << script << ":\n" << log.substr(summary);
  }
}

}  // namespace
}  // namespace morvane
