// SPDX-License-Identifier: GPL-2.0-or-later
// The program itself given bad host input: each refusal is one line on standard error that
// names what was wrong, nothing on standard output, status 2, and nothing left behind. The
// variables read at start never make a run fail, whatever their values.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::EnvChange;
using testing::ListFolder;
using testing::ProgramRun;
using testing::RunProgram;
using testing::WithoutStartVariables;

fs::path FreshFolder(const std::string& name) {
  return testing::FreshFolder("hostile", name);
}

ProgramRun Morvane(std::vector<std::string> args, const fs::path& folder,
                   const std::vector<EnvChange>& env = WithoutStartVariables()) {
  args.insert(args.begin(), MORVANE_BINARY);
  return RunProgram(args, folder, env, std::chrono::seconds(120));
}

// The arguments as one line for a failure message, control characters spelled out.
std::string Shown(const std::vector<std::string>& args) {
  std::string shown;
  for (const std::string& arg : args) {
    shown += " [";
    for (const char c : arg.substr(0, 60)) {
      const auto byte = static_cast<unsigned char>(c);
      shown += byte < 0x20 || byte >= 0x7F ? '?' : c;
    }
    shown += arg.size() > 60 ? "...]" : "]";
  }
  return shown;
}

// The refusal as it must be: one line, naming `named`, nothing else written or left.
void ExpectRefused(const ProgramRun& run, const std::string& named,
                   const std::vector<std::string>& leftover_before,
                   const std::vector<std::string>& leftover_after, const std::string& shown) {
  EXPECT_EQ(run.status, 2) << shown << "\n" << run.err;
  EXPECT_EQ(run.out, "") << shown;
  EXPECT_EQ(run.err.rfind("morvane: ", 0), 0u) << shown << ": " << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << ": " << run.err;
  EXPECT_TRUE(!run.err.empty() && run.err.back() == '\n') << shown;
  EXPECT_NE(run.err.find(named), std::string::npos) << shown << ": " << run.err;
  EXPECT_EQ(leftover_after, leftover_before) << shown << ": something was left behind";
}

TEST(HostileInputTest, BadOptionsAreRefusedBeforeAnythingRuns) {
  const std::string long_name = "--" + std::string(10'000, 'x');
  struct Case {
    std::vector<std::string> args;
    std::string named;  // what the message must contain
  } cases[] = {
      {{"--frobnicate"}, "'--frobnicate'"},
      {{"-x"}, "'-x'"},
      {{"headless"}, "'headless'"},
      {{""}, "''"},
      {{long_name}, long_name},
      {{"--frob\nnicate"}, "'--frob\\x0Anicate'"},
      {{"--\xff\xfe"}, "'--\xff\xfe'"},
      {{"--headless", "--headless"}, "--headless given twice"},
      {{"--clock", "12:00:00", "--clock=13:00:00"}, "--clock given twice"},
      {{"--headless", "--keys", "space", "--keys", "space"}, "--keys given twice"},
      {{"--clock"}, "--clock needs a value"},
      {{"--headless", "--keys"}, "--keys needs a value"},
      {{"--speed"}, "--speed needs a value"},
      {{"--stats=1"}, "--stats takes no value"},
      {{"--clock", "24:00:00"}, "'24:00:00'"},
      {{"--clock", "12:60:00"}, "'12:60:00'"},
      {{"--clock", "12:00:60"}, "'12:00:60'"},
      {{"--clock", "1:2"}, "'1:2'"},
      {{"--clock", "12:00:00.5"}, "'12:00:00.5'"},
      {{"--clock", "-1:00:00"}, "'-1:00:00'"},
      {{"--clock", ""}, "--clock ''"},
      {{"--speed", "0"}, "--speed '0'"},
      {{"--speed", "-5"}, "--speed '-5'"},
      {{"--speed", "abc"}, "--speed 'abc'"},
      {{"--speed", "99999999999999999999999"}, "'99999999999999999999999'"},
      {{"--speed", "1000000000001"}, "'1000000000001'"},
      {{"--scale", "0"}, "--scale '0'"},
      {{"--scale", "65"}, "--scale '65'"},
      {{"--scale", "2x"}, "--scale '2x'"},
      {{"--headless", "--keys", "f13"}, "'f13'"},
      {{"--headless", "--keys", "space,Space"}, "'Space'"},
      {{"--headless", "--keys", "space,,space"}, "empty item"},
      {{"--headless", "--keys", ""}, "empty item"},
      {{"--headless", "--keys", "space,"}, "empty item"},
      {{"--headless", "--keys", "+"}, "'+'"},
      {{"--headless", "--keys", "space,+x"}, "'+x'"},
      {{"--headless", "--keys", "+-5"}, "'+-5'"},
      {{"--headless", "--keys", "+99999999999999999999999"},
       "'+99999999999999999999999' in key script is too large"},
      {{"--headless", "--keys", "+1000000000000000001"},
       "'+1000000000000000001' in key script is too large"},
      // Counts that each fit but not together: the sum is at fault, where it goes past named.
      {{"--headless", "--keys", "+600000000000000000,+600000000000000000"},
       "counts add up to more than 1000000000000000000 polls (at '+600000000000000000')"},
      {{"--headless", "--keys", "+999999999999999999,+1"},
       "the key script's counts add up to more than 1000000000000000000 polls (at '+1')"},
      // An item of any length is quoted in part, so that its line stays a line.
      {{"--headless", "--keys", "space," + std::string(100'000, 'q')},
       "'" + std::string(64, 'q') + "'... (100000 bytes) in key script is not a key name"},
      {{"--keys", "space"}, "--keys works only with --headless"},
      {{"--headless", "--scale", "2"}, "--scale works only in a window"},
      {{"--headless", "--fullscreen"}, "--fullscreen works only in a window"},
      {{"--headless", "--verbose"}, "--verbose works only in a window"},
      {{"--headless"}, "--headless needs --keys SCRIPT"},
      {{"--headless", "--stats", "--speed", "10"}, "--headless needs --keys SCRIPT"},
      {{"--snapshot"}, "--snapshot needs a value"},
      {{"--snapshot", ""}, "--snapshot needs a folder name"},
      {{"--headless", "--record", ""}, "--record needs a file name"},
      {{"--record-every", "5"}, "--record-every works only with --record"},
      {{"--record", "x.gif", "--record-every", "5"}, "--record-every works only with --headless"},
      {{"--headless", "--record", "x.gif", "--record-every", "0"}, "--record-every '0'"},
      {{"--headless", "--record", "x.gif", "--record-every", "1e5"}, "--record-every '1e5'"},
  };
  const fs::path folder = FreshFolder("options");
  for (const Case& c : cases) {
    // As given, and after a snapshot folder that must then not be made.
    std::vector<std::vector<std::string>> variants = {c.args};
    if (std::find(c.args.begin(), c.args.end(), "--snapshot") == c.args.end()) {
      std::vector<std::string> with_snapshot = {"--snapshot", "snap"};
      with_snapshot.insert(with_snapshot.end(), c.args.begin(), c.args.end());
      variants.push_back(with_snapshot);
    }
    for (const auto& args : variants) {
      const auto before = ListFolder(folder);
      const ProgramRun run = Morvane(args, folder);
      ExpectRefused(run, c.named, before, ListFolder(folder), Shown(args));
    }
  }
}

TEST(HostileInputTest, ASnapshotFolderThatCannotBeMadeIsRefusedAtStart) {
  const fs::path folder = FreshFolder("snapshot");
  { std::ofstream(folder / "plain") << "keep"; }
  const std::string too_long(300, 'n');
  struct Case {
    std::string snapshot;
    std::string named;
  } cases[] = {
      {"plain", "'plain' cannot be made"},
      {"plain/snap", "'plain/snap' cannot be made"},
      {"plain/a/b", "'plain/a/b' cannot be made"},
      {"/dev/null/snap", "'/dev/null/snap' cannot be made"},
      {too_long, "'" + too_long + "' cannot be made"},
      {"new/" + too_long, "'new/" + too_long + "' cannot be made"},
      {"bad\nname/" + too_long, "'bad\\x0Aname/"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> args = {"--headless", "--clock",    "12:00:00", "--keys",
                                           "space",      "--snapshot", c.snapshot};
    // "new" and "bad\nname" are made on the way to the name that is too long, and must be
    // gone again.
    const auto before = ListFolder(folder);
    const ProgramRun run = Morvane(args, folder);
    ExpectRefused(run, c.named, before, ListFolder(folder), Shown(args));
  }
  std::ifstream plain(folder / "plain");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(plain), {}), "keep");
}

// A snapshot is never written through a link planted in its folder, nor onto anything but a
// regular file: a name that holds one is refused before anything runs.
TEST(HostileInputTest, ASnapshotNameThatHoldsALinkOrAFolderIsRefusedAtStart) {
  const fs::path folder = FreshFolder("snapshot_names");
  { std::ofstream(folder / "target") << "keep"; }
  struct Case {
    const char* name;
    bool link;  // a link to the target, or else a folder
    std::string named;
  } cases[] = {
      {"wait-1.png", true, "--snapshot: 'snap/wait-1.png' is a symbolic link"},
      {"wait-2.png", true, "--snapshot: 'snap/wait-2.png' is a symbolic link"},
      {"exit.png", false, "--snapshot: 'snap/exit.png' is a folder"},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder / "snap");
    fs::create_directory(folder / "snap");
    if (c.link) {
      fs::create_symlink("../target", folder / "snap" / c.name);
    } else {
      fs::create_directory(folder / "snap" / c.name);
    }
    const std::vector<std::string> args = {"--headless",        "--clock",    "12:00:00", "--keys",
                                           "space,space,space", "--snapshot", "snap"};
    const auto before = ListFolder(folder);
    ExpectRefused(Morvane(args, folder), c.named, before, ListFolder(folder), Shown(args));
  }
  std::ifstream target(folder / "target");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "keep");
}

// A recording is written to a new name or a regular file only, never through a link nor onto
// a device or anything else; what stands there is left as it was.
TEST(HostileInputTest, ARecordingThatCannotBeWrittenIsRefusedAtStart) {
  const fs::path folder = FreshFolder("record");
  { std::ofstream(folder / "plain") << "keep"; }
  fs::create_directory(folder / "taken.gif");
  fs::create_symlink("plain", folder / "link.gif");
  fs::create_symlink("nowhere.gif", folder / "dangling.gif");
  ASSERT_EQ(mkfifo((folder / "pipe.gif").c_str(), 0644), 0);
  struct Case {
    std::string record;
    std::string snapshot;
    std::string named;
  };
  std::vector<Case> cases = {
      {"missing/x.gif", "snap", "cannot write 'missing/x.gif' in the folder 'missing'"},
      {"plain/x.gif", "snap", "cannot write 'plain/x.gif' in the folder 'plain'"},
      {"taken.gif", "snap", "'taken.gif' is a folder"},
      {"taken.gif/", "snap", "'taken.gif/' names no file"},
      {"link.gif", "snap", "'link.gif' is a symbolic link"},
      {"dangling.gif", "snap", "'dangling.gif' is a symbolic link"},
      {"pipe.gif", "snap", "'pipe.gif' is a named pipe"},
      {"/proc/x.gif", "snap", "cannot write '/proc/x.gif' in the folder '/proc'"},
      // A recording that could be written is taken back when the snapshot folder cannot.
      {"fine.gif", "plain", "'plain' cannot be made"},
  };
  // A device of the test's own, where the administrator may make one: it stands for
  // /dev/null, which a run as the administrator once replaced with its recording (and which
  // a run of such a build would replace again, were it named here).
  if (mknod((folder / "device.gif").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    cases.push_back({"device.gif", "snap", "'device.gif' is a device"});
  }
  for (const Case& c : cases) {
    // On the headless host, and before a window would open.
    const std::vector<std::string> headless = {"--headless", "--keys",     "space",   "--record",
                                               c.record,     "--snapshot", c.snapshot};
    const std::vector<std::string> window = {"--record", c.record, "--snapshot", c.snapshot};
    for (const auto& args : {headless, window}) {
      const auto before = ListFolder(folder);
      ExpectRefused(Morvane(args, folder), c.named, before, ListFolder(folder), Shown(args));
    }
  }
  EXPECT_TRUE(fs::is_symlink(folder / "link.gif"));
  std::ifstream plain(folder / "plain");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(plain), {}), "keep");
  struct stat device {};
  if (lstat((folder / "device.gif").c_str(), &device) == 0) {
    EXPECT_TRUE(S_ISCHR(device.st_mode)) << "the device was replaced";
  }
}

TEST(HostileInputTest, AFolderWithoutWritePermissionIsRefusedAtStart) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "runs as root, for whom permission bits do not stop writes";
  }
  const fs::path folder = FreshFolder("locked");
  fs::create_directory(folder / "locked");
  fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  for (const std::string& snapshot : {std::string("locked"), std::string("locked/snap")}) {
    const std::vector<std::string> args = {"--headless", "--keys", "space", "--snapshot", snapshot};
    const auto before = ListFolder(folder);
    ExpectRefused(Morvane(args, folder), "'" + snapshot + "'", before, ListFolder(folder),
                  Shown(args));
  }
  const std::vector<std::string> record = {"--headless", "--keys", "space", "--record",
                                           "locked/x.gif"};
  const auto before = ListFolder(folder);
  ExpectRefused(Morvane(record, folder), "'locked/x.gif'", before, ListFolder(folder),
                Shown(record));
  fs::permissions(folder / "locked", fs::perms::owner_all);
}

// The variables read at start, with values no one would choose, never stop a run: it goes
// as it would without them, to the same picture.
TEST(StartVariablesTest, OddValuesRunNormally) {
  const std::vector<std::string> args = {
      "--headless", "--clock", "12:00:00", "--keys", "space,+2000,space,space",
      "--snapshot", "snap"};
  const fs::path plain = FreshFolder("variables-none");
  const ProgramRun baseline = Morvane(args, plain);
  ASSERT_EQ(baseline.status, 0) << baseline.err;
  ASSERT_EQ(baseline.err, "");
  const std::string expected = [&] {
    std::ifstream file(plain / "snap" / "exit.png", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }();
  ASSERT_FALSE(expected.empty());

  const std::string values[] = {"",
                                "y",
                                "n",
                                "yes",
                                "no",
                                "True",
                                "false",
                                "maybe",
                                "0",
                                "1",
                                " yes",
                                "\xff\xfeY",
                                "Y\xff\x80",
                                "\xc3\xa9t\xc3\xa9",
                                std::string(100'000, 'Y'),
                                std::string(100'000, '\xe9')};
  int index = 0;
  for (const std::string& value : values) {
    const fs::path folder = FreshFolder("variables-" + std::to_string(index++));
    std::vector<EnvChange> env;
    for (const char* name : {"101KEY", "VGA", "CGASNOWCHK", "HERC", "87"})
      env.push_back({name, value});
    const ProgramRun run = Morvane(args, folder, env);
    const std::string shown = value.substr(0, 20) + " (" + std::to_string(value.size()) + ")";
    EXPECT_EQ(run.status, 0) << shown << ": " << run.err;
    EXPECT_EQ(run.err, "") << shown;
    EXPECT_EQ(run.out, "") << shown;
    std::ifstream file(folder / "snap" / "exit.png", std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(file), {}) == expected)
        << shown << ": a different picture";
  }
}

// 101KEY decides how keys are read: yes (first letter Y or T), the enhanced functions, which
// deliver F11; no (N or F), the standard ones, which drop it; anything else leaves the
// choice to the host, and the headless host has an enhanced keyboard.
TEST(StartVariablesTest, KeyboardFunctionsFollowThe101KeyVariable) {
  struct Case {
    std::optional<std::string> value;
    bool enhanced;
  } cases[] = {
      {"y", true},    {"Y", true},     {"yes", true},
      {"TRUE", true}, {"t", true},     {"n", false},
      {"N", false},   {"no", false},   {"False", false},
      {"f", false},   {"nein", false}, {std::nullopt, true},
      {"", true},     {"0", true},     {"maybe", true},
      {" n", true},   {"\xffn", true}, {std::string(100'000, 'x'), true},
  };
  const fs::path folder = FreshFolder("101key");
  for (const Case& c : cases) {
    auto env = WithoutStartVariables();
    env.push_back({"101KEY", c.value});
    const ProgramRun run =
        Morvane({"--headless", "--clock", "12:00:00", "--keys", "f11,+1000,space,space", "--stats"},
                folder, env);
    const std::string shown = c.value ? "'" + c.value->substr(0, 20) + "'" : "unset";
    ASSERT_EQ(run.status, 0) << shown << ": " << run.err;
    // Enhanced: F11 ends the title wait at once and the first space the doodling 1000 polls
    // later. Standard: F11 is dropped, the first space ends the title wait and the second,
    // already waiting, the doodling after one pass.
    const std::string passes = c.enhanced ? "passes: 1000  " : "passes: 1  ";
    EXPECT_NE(run.err.find(passes), std::string::npos) << shown << ": " << run.err;
  }
}

}  // namespace
}  // namespace morvane
