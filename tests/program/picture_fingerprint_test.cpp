// SPDX-License-Identifier: GPL-2.0-or-later
// The pictures of a table of headless runs, held to the SHA-256 of their PNG files as the
// program wrote them before its doodling loop was made fast: however the loop is built,
// every byte it draws must stay as it was. The rows reach the first colour budget's end,
// the count's largest value and beyond it, forty million passes, a key typed ahead at the
// title, and break requests honoured by the next colour pick.
//
// The files are compared byte for byte, so the figures hold for the PNG and zlib libraries
// of the build machine (Debian 12); the failure names the picture, which is left in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

#include "support/program_run.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

struct FingerprintCase {
  const char* clock;
  const char* keys;
  const char* picture;  // the snapshot that is compared
  const char* passes;   // the start of the --stats line
  const char* sha256;
};

constexpr FingerprintCase kCases[] = {
    {"00:00:00", "space,+1,space,space", "wait-2.png", "passes: 1  ",
     "43d472c32d6fe6dba1021850bc5381a0fc60685ebd97ba514dfbc7b0b80cb92d"},
    {"12:00:00", "space,space,space", "wait-2.png", "passes: 1  ",
     "565e08f023103e859f6dcbec4c7570f1bf83d772fef3bf0b36417d4f9e49c840"},
    {"12:00:00", "space,+2,space,space", "wait-2.png", "passes: 2  ",
     "c1fcff0ce55e90e85cc4cf8decb892fd18ba8e1006f6e604268817f652adb6d4"},
    {"12:00:00", "space,+9999,space,space", "wait-2.png", "passes: 9999  ",
     "41794c81bea8aac7bdbaab773d81e8175f71a31b2bdceadd906eab2bda093ed1"},
    {"12:00:00", "space,+10000,space,space", "wait-2.png", "passes: 10000  ",
     "209a206ad807e585a39d145013eba3415f592169c16affedc13e510c1661a6c2"},
    {"06:30:15.25", "space,+1000000,space,space", "wait-2.png", "passes: 1000000  ",
     "e73fe7c01e4479c416d70b0f8e39b21ee25ec014f904652697979212b0dd6753"},
    {"12:00:00", "space,+16777216,space,space", "wait-2.png", "passes: 16777216  ",
     "bd2936b052f3b00721594e8f70bfb3a8d5e4b7e31e254256e0e01478d9124b81"},
    {"23:59:59.99", "space,+16777217,space,space", "wait-2.png", "passes: 16777217  ",
     "f4d419ab851dfaf2b820fccadd531da084ca6c3a30e8af2ebf05eb6940fae976"},
    {"00:00:00", "space,+40000000,space,space", "wait-2.png", "passes: 40000000  ",
     "4e8a670c672051bee879bf1adff92e67082cdf3e6221b8da79f0ed8b7045f827"},
    {"17:45:00.50", "space,+40000000,space,space", "wait-2.png", "passes: 40000000  ",
     "9c7bdd28377d39ee7a285bdca9697fc8b96d2ce8209afd90d39806bd04455165"},
    // The break is honoured by the pick of pass 10,000 (20,000), before its pixel.
    {"12:00:00", "space,+5,ctrl+break,+20000", "exit.png", "passes: 9999  ",
     "be1a819ecf83c8fb3806c8384144e36d7a5b0d7dadaf0e931cdf540a11e1ef1f"},
    {"12:00:00", "space,+12345,ctrl+break,+20000", "exit.png", "passes: 19999  ",
     "122411c7ae89c024e2396bb7d35f3b520695d3fcb55df5a2f12ba29c6d072f10"},
};

// What a failing case shows of itself.
void PrintTo(const FingerprintCase& c, std::ostream* out) {
  *out << c.clock << " " << c.keys;
}

std::string Sha256Of(const fs::path& file) {
  const testing::ProgramRun run = testing::RunProgram(
      {"/usr/bin/sha256sum", file.string()}, file.parent_path(), {}, std::chrono::seconds(60));
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out.substr(0, 64);
}

class PictureFingerprintTest : public ::testing::TestWithParam<FingerprintCase> {};

TEST_P(PictureFingerprintTest, ThePictureIsByteForByteAsBefore) {
  const FingerprintCase& c = GetParam();
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(name.begin(), name.end(), '/', '-');
  const fs::path folder = testing::FreshFolder("picture_fingerprint", name);
  const testing::ProgramRun run =
      testing::RunProgram({MORVANE_BINARY, "--headless", "--clock", c.clock, "--keys", c.keys,
                           "--snapshot", ".", "--stats"},
                          folder, testing::WithoutStartVariables(), std::chrono::seconds(300));
  ASSERT_FALSE(run.timed_out);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find(c.passes), std::string::npos) << run.err;
  EXPECT_EQ(Sha256Of(folder / c.picture), c.sha256)
      << c.clock << " " << c.keys << ": " << (folder / c.picture) << " differs";
}

INSTANTIATE_TEST_SUITE_P(Runs, PictureFingerprintTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace morvane
