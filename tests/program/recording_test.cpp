// SPDX-License-Identifier: GPL-2.0-or-later
// The program itself recording headless runs: the files read back with the library, runs
// ended by a signal or by a full disk, and recordings refused at start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "screen/default_palette.h"
#include "support/gif_reading.h"
#include "support/png_reading.h"
#include "support/program_run.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::ListFolder;
using testing::ProgramRun;
using testing::ReadIndexedPng;

ProgramRun Morvane(std::vector<std::string> args, const fs::path& folder) {
  args.insert(args.begin(), MORVANE_BINARY);
  return testing::RunProgram(args, folder, testing::WithoutStartVariables(),
                             std::chrono::seconds(120));
}

// Runs a shell script with the program's path as $0 and the arguments as "$@".
ProgramRun Shell(const std::string& script, std::vector<std::string> args, const fs::path& folder) {
  args.insert(args.begin(), {"/bin/sh", "-c", script, MORVANE_BINARY});
  return testing::RunProgram(args, folder, testing::WithoutStartVariables(),
                             std::chrono::seconds(120));
}

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The recording read back: valid, and its last frame the picture of exit.png.
testing::GifRead ExpectEndsAtExitPng(const fs::path& gif, const fs::path& exit_png) {
  testing::GifRead read = testing::ReadGif(gif);
  EXPECT_TRUE(read.ok) << gif << ": " << read.error;
  EXPECT_EQ(read.palette, DefaultPalette);
  PixelStore exit_picture;
  Palette palette{};
  std::string error;
  EXPECT_TRUE(ReadIndexedPng(exit_png, exit_picture, palette, error)) << error;
  EXPECT_TRUE(!read.frames.empty() && read.frames.back().picture.pixels == exit_picture.pixels)
      << gif << ": the last frame is not " << exit_png;
  return read;
}

TEST(RecordingTest, AHeadlessRunEndsAtExitPngAndGivesTheSameFileEveryTime) {
  const fs::path work = testing::FreshFolder("recording", "same_twice");
  const std::vector<std::string> args = {"--headless", "--clock", "12:00:00", "--keys",
                                         "space,+1000000,space,space"};
  for (const char* name : {"a", "b"}) {
    std::vector<std::string> recorded = args;
    recorded.insert(recorded.end(), {"--record", std::string(name) + ".gif", "--snapshot", name});
    const ProgramRun run = Morvane(recorded, work);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
  }
  // The default interval: a frame at the first poll, every 100,000 after, one at the end.
  const testing::GifRead read = ExpectEndsAtExitPng(work / "a.gif", work / "a" / "exit.png");
  EXPECT_EQ(read.frames.size(), 12u);
  EXPECT_TRUE(std::all_of(read.frames.begin(), read.frames.end(),
                          [](const testing::GifFrame& frame) { return frame.delay_cs == 2; }));
  EXPECT_TRUE(Contents(work / "a.gif") == Contents(work / "b.gif"));
  EXPECT_EQ(ListFolder(work),
            (std::vector<std::string>{"d a", "d b", "f a.gif", "f a/exit.png", "f a/wait-1.png",
                                      "f a/wait-2.png", "f b.gif", "f b/exit.png", "f b/wait-1.png",
                                      "f b/wait-2.png"}));
}

// The temporary files of the run's own in the folder, by their names.
std::vector<fs::path> TemporaryFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".morvane-") && name.ends_with(".part")) found.push_back(entry.path());
  }
  return found;
}

// The frames written so far into a recording under way: each begins with its graphic
// control block (21 F9 04, four bytes, a terminator) and the image separator 2C.
int FramesSoFar(const fs::path& part) {
  const std::string bytes = Contents(part);
  int frames = 0;
  for (std::size_t at = bytes.find("\x21\xF9\x04"); at != std::string::npos;
       at = bytes.find("\x21\xF9\x04", at + 1)) {
    if (at + 8 < bytes.size() && bytes[at + 7] == '\0' && bytes[at + 8] == '\x2C') ++frames;
  }
  return frames;
}

// What a test waits for while a recorded run goes on: its title's snapshot, and a recording
// that has got this many frames.
bool RecordingUnderWay(const fs::path& work, int frames) {
  if (!fs::exists(work / "snap" / "wait-1.png")) return false;
  const std::vector<fs::path> parts = TemporaryFiles(work);
  return parts.size() == 1 && FramesSoFar(parts.front()) >= frames;
}

// Every signal that would end the process from outside ends a headless run through its
// normal end: the recording and the snapshots are whole, and then the signal ends the
// process, so that whoever waits for it sees that signal (status 128 + N).
TEST(RecordingTest, ARunEndedByASignalLeavesWholeFilesAndEndsByThatSignal) {
  // A core dump of the run that SIGQUIT ends would be left in the folder.
  const rlimit no_core{0, 0};
  ASSERT_EQ(setrlimit(RLIMIT_CORE, &no_core), 0);
  for (const bool recorded : {true, false}) {
    for (const int signal :
         {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + (recorded ? ", recorded" : ", snapshots"));
      const fs::path work = testing::FreshFolder(
          "recording", "signal_" + std::to_string(signal) + (recorded ? "_recorded" : ""));
      std::vector<std::string> args = {MORVANE_BINARY,         "--headless", "--keys",
                                       "space,+1000000000000", "--snapshot", "snap"};
      if (recorded) args.insert(args.end(), {"--record", "cut.gif"});
      // The run would go on for hours; the signal comes once it doodles (and a few frames
      // are written).
      bool sent = false;
      const ProgramRun run = testing::RunProgram(
          args, work, testing::WithoutStartVariables(), std::chrono::seconds(120), [&](pid_t pid) {
            if (recorded ? !RecordingUnderWay(work, 2)
                         : !fs::exists(work / "snap" / "wait-1.png")) {
              return false;
            }
            sent = kill(pid, signal) == 0;
            return true;
          });
      ASSERT_TRUE(sent) << run.err;
      EXPECT_EQ(run.status, 128 + signal) << run.err;
      EXPECT_EQ(run.err, "");
      std::vector<std::string> files = {"d snap", "f snap/exit.png", "f snap/wait-1.png"};
      if (recorded) {
        const testing::GifRead read =
            ExpectEndsAtExitPng(work / "cut.gif", work / "snap" / "exit.png");
        EXPECT_GE(read.frames.size(), 3u);
        files.insert(files.begin() + 1, "f cut.gif");
      }
      EXPECT_EQ(ListFolder(work), files);
    }
  }
}

// Standard error a pipe whose reader has gone: the first line written there ("key script
// ended") fails, and its SIGPIPE ends the run as any end signal does, the files whole.
TEST(RecordingTest, AClosedStandardErrorLosesNothing) {
  const fs::path work = testing::FreshFolder("recording", "closed_stderr");
  int error_pipe[2];
  ASSERT_EQ(pipe(error_pipe), 0);
  close(error_pipe[0]);  // the reader has left before the program starts
  const std::string binary = MORVANE_BINARY;
  const char* argv[] = {binary.c_str(), "--headless",    "--clock",  "12:00:00",
                        "--keys",       "space,+300000", "--record", "cut.gif",
                        "--snapshot",   "snap",          nullptr};
  const pid_t pid = fork();
  if (pid == 0) {
    testing::StartAsFromAShell();
    const int null = open("/dev/null", O_RDWR);
    if (null < 0 || chdir(work.c_str()) != 0) _exit(126);
    dup2(null, 0);
    dup2(null, 1);
    dup2(error_pipe[1], 2);
    execv(argv[0], const_cast<char**>(argv));
    _exit(127);
  }
  close(error_pipe[1]);
  ASSERT_GT(pid, 0);
  int raw = 0;
  // No limit of its own: the run is short, and the test's own limit stands behind it.
  ASSERT_EQ(waitpid(pid, &raw, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(raw)) << "exit status " << WEXITSTATUS(raw);
  EXPECT_EQ(WTERMSIG(raw), SIGPIPE);
  ExpectEndsAtExitPng(work / "cut.gif", work / "snap" / "exit.png");
  EXPECT_EQ(ListFolder(work), (std::vector<std::string>{"d snap", "f cut.gif", "f snap/exit.png",
                                                        "f snap/wait-1.png"}));
}

TEST(RecordingTest, AFullDiskStopsTheRecordingInOneLineAndTheRunGoesOn) {
  const fs::path work = testing::FreshFolder("recording", "full");
  // No file may grow past 400 blocks of 512 bytes: a few frames of the doodle.
  const ProgramRun run =
      Shell("trap '' XFSZ; ulimit -f 400 && exec \"$0\" \"$@\"",
            {"--headless", "--clock", "12:00:00", "--keys", "space,+3000000,space,space",
             "--record", "full.gif", "--snapshot", "snap"},
            work);
  // Work was lost: the run fails, though it went on to its end.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(run.err.rfind("morvane: recording 'full.gif' stopped (", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("it keeps its first "), std::string::npos) << run.err;
  // The run went on to its end, and the file keeps its whole frames.
  EXPECT_TRUE(fs::exists(work / "snap" / "exit.png"));
  const testing::GifRead read = testing::ReadGif(work / "full.gif");
  EXPECT_TRUE(read.ok) << read.error;
  EXPECT_GE(read.frames.size(), 1u);
  EXPECT_LT(read.frames.size(), 32u);
  EXPECT_NE(run.err.find("first " + std::to_string(read.frames.size()) + " frames"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(ListFolder(work), (std::vector<std::string>{"d snap", "f full.gif", "f snap/exit.png",
                                                        "f snap/wait-1.png", "f snap/wait-2.png"}));
}

// A name as long as the folder takes is a name a recording can have: its temporary file's
// own name is short.
TEST(RecordingTest, ANameAsLongAsTheFolderTakesIsRecorded) {
  const fs::path work = testing::FreshFolder("recording", "long_name");
  const std::string name = std::string(251, 'r') + ".gif";
  const ProgramRun run = Morvane(
      {"--headless", "--keys", "space,+1000,space,space", "--record", name, "--snapshot", "snap"},
      work);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ExpectEndsAtExitPng(work / name, work / "snap" / "exit.png");
}

// A run that lasts a few seconds (a paced doodle), during which a test can change the
// folder; the arguments before and after.
std::vector<std::string> PacedRun(std::vector<std::string> before,
                                  const std::vector<std::string>& after) {
  const std::vector<std::string> paced = {
      MORVANE_BINARY, "--headless", "--clock", "12:00:00",
      "--speed",      "2000",       "--keys",  "space,+6000,space,space"};
  before.insert(before.end(), paced.begin(), paced.end());
  before.insert(before.end(), after.begin(), after.end());
  return before;
}

// What comes to stand at a snapshot's name during the run is neither written through nor
// replaced: that snapshot is lost, the run says so and ends with a failure status.
TEST(RecordingTest, ASnapshotThatCannotTakeItsNameIsLostAndTheRunFails) {
  const fs::path work = testing::FreshFolder("recording", "snapshot_lost");
  { std::ofstream(work / "target") << "keep"; }
  const ProgramRun run =
      testing::RunProgram(PacedRun({}, {"--snapshot", "snap"}), work,
                          testing::WithoutStartVariables(), std::chrono::seconds(120), [&](pid_t) {
                            if (!fs::exists(work / "snap" / "wait-1.png")) return false;
                            fs::create_symlink("../target", work / "snap" / "wait-2.png");
                            return true;
                          });
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err, "morvane: snapshot lost: 'snap/wait-2.png' is a symbolic link\n");
  EXPECT_EQ(Contents(work / "target"), "keep");
  EXPECT_TRUE(fs::is_symlink(work / "snap" / "wait-2.png"));
  EXPECT_TRUE(fs::is_regular_file(work / "snap" / "exit.png"));
  EXPECT_TRUE(TemporaryFiles(work / "snap").empty()) << "a part of the lost snapshot was left";
}

// A snapshot whose writing fails (here at the limit of a file's size) leaves its name as it
// was: the snapshot of an earlier run stays whole, and no part of the new one is left. With
// SIGXFSZ ignored the write fails and the run goes on; with its default action, the signal
// ends the run as any end signal does.
TEST(RecordingTest, ASnapshotThatCannotBeWrittenLeavesTheOldOneWhole) {
  const fs::path work = testing::FreshFolder("recording", "snapshot_whole");
  const std::vector<std::string> args = {
      "--headless", "--clock", "12:00:00", "--keys", "space,+100000,space,space",
      "--snapshot", "snap"};
  ASSERT_EQ(Morvane(args, work).status, 0);
  const std::string old_title = Contents(work / "snap" / "wait-1.png");
  const std::string old_report = Contents(work / "snap" / "wait-2.png");
  const std::string old_exit = Contents(work / "snap" / "exit.png");
  ASSERT_GT(old_title.size(), 1024u);
  struct Case {
    const char* xfsz;
    int status;
  } cases[] = {{"trap '' XFSZ;", 1}, {"", 128 + SIGXFSZ}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xfsz);
    // A file may grow to 512 bytes: less than any picture.
    const ProgramRun run =
        Shell(std::string(c.xfsz) + " ulimit -c 0; ulimit -f 1 && exec \"$0\" \"$@\"", args, work);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err.rfind("morvane: snapshot lost: cannot write 'snap/wait-1.png': File too "
                            "large\n",
                            0),
              0u)
        << run.err;
    EXPECT_TRUE(Contents(work / "snap" / "wait-1.png") == old_title);
    EXPECT_TRUE(Contents(work / "snap" / "wait-2.png") == old_report);
    EXPECT_TRUE(Contents(work / "snap" / "exit.png") == old_exit);
    EXPECT_EQ(ListFolder(work),
              (std::vector<std::string>{"d snap", "f snap/exit.png", "f snap/wait-1.png",
                                        "f snap/wait-2.png"}));
  }
}

// Where the recording cannot take its name at the end (something came to stand there, or a
// sticky folder keeps another user's file of that name), the whole recording is kept under
// its temporary name, the run says where, and it ends with a failure status. The second
// case needs other users, which only the administrator can arrange.
TEST(RecordingTest, ARecordingThatCannotTakeItsNameIsKeptWholeAndTheRunFails) {
  const fs::path work = testing::FreshFolder("recording", "kept_aside");
  constexpr uid_t kOwner = 65534;  // nobody
  constexpr uid_t kOther = 65533;
  struct Case {
    const char* name;
    bool as_other_user;
    const char* why;
  } cases[] = {{"folder", false, "a folder stands there"},
               {"sticky", true, "Operation not permitted"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.as_other_user && geteuid() != 0) {
      std::cout << "[ skipped  ] " << c.name << ": needs the administrator\n";
      continue;
    }
    const fs::path folder = work / c.name;
    fs::create_directory(folder);
    std::vector<std::string> run_as;
    if (c.as_other_user) {
      ASSERT_EQ(chown(folder.c_str(), kOwner, kOwner), 0);
      ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
      run_as = {"/usr/bin/setpriv", "--reuid=" + std::to_string(kOther),
                "--regid=" + std::to_string(kOther), "--clear-groups", "--"};
    }
    const ProgramRun run = testing::RunProgram(
        PacedRun(run_as, {"--record", "run.gif", "--snapshot", "snap"}), folder,
        testing::WithoutStartVariables(), std::chrono::seconds(120), [&](pid_t) {
          if (!fs::exists(folder / "snap" / "wait-1.png")) return false;
          if (c.as_other_user) {
            std::ofstream(folder / "run.gif") << "theirs";
            EXPECT_EQ(chown((folder / "run.gif").c_str(), kOwner, kOwner), 0);
          } else {
            fs::create_directory(folder / "run.gif");
          }
          return true;
        });
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<fs::path> kept = TemporaryFiles(folder);
    ASSERT_EQ(kept.size(), 1u) << run.err;
    EXPECT_EQ(run.err, "morvane: recording 'run.gif' could not take its name (" +
                           std::string(c.why) + "): the whole recording is kept as '" +
                           kept.front().filename().string() + "'\n");
    ExpectEndsAtExitPng(kept.front(), folder / "snap" / "exit.png");
    if (c.as_other_user) {
      EXPECT_EQ(Contents(folder / "run.gif"), "theirs");
    }
  }
}

// In a sticky folder another user's file of the recording's name is known at the start
// to be one the recording could not replace: refused then, before anything runs.
TEST(RecordingTest, AnotherUsersFileInAStickyFolderIsRefusedAtStart) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the administrator, to make two other users' files";
  const fs::path work = testing::FreshFolder("recording", "sticky_start");
  const fs::path folder = work / "sticky";
  fs::create_directory(folder);
  { std::ofstream(folder / "theirs.gif") << "theirs"; }
  ASSERT_EQ(chown((folder / "theirs.gif").c_str(), 65534, 65534), 0);
  ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
  const ProgramRun run = testing::RunProgram(
      {"/usr/bin/setpriv", "--reuid=65533", "--regid=65533", "--clear-groups", "--", MORVANE_BINARY,
       "--headless", "--keys", "space,space,space", "--record", "sticky/theirs.gif"},
      work, testing::WithoutStartVariables(), std::chrono::seconds(120));
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_EQ(run.err,
            "morvane: --record: 'sticky/theirs.gif' is another user's file in a sticky folder\n");
  EXPECT_EQ(Contents(folder / "theirs.gif"), "theirs");
  EXPECT_EQ(ListFolder(work), (std::vector<std::string>{"d sticky", "f sticky/theirs.gif"}));
}

}  // namespace
}  // namespace morvane
