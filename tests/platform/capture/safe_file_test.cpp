// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/safe_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::ListFolder;

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

bool WriteTo(const SafeFile& file, const std::string& text) {
  return write(file.fd(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// The name holds nothing, or what it held, until the file is whole and placed; the file
// is written under a short name of its own in the same folder meanwhile.
TEST(SafeFileTest, TheNameTakesTheWholeFileOnlyWhenPlaced) {
  const fs::path work = testing::FreshFolder("safe_file", "placed");
  WriteText(work / "old.png", "old");
  fs::permissions(work / "old.png", fs::perms::owner_read | fs::perms::owner_write);
  // As long a name as the folder takes: the temporary name must not make it longer.
  const std::string long_name = std::string(251, 'n') + ".gif";
  for (const std::string name : {"new.png", "old.png", long_name.c_str()}) {
    SCOPED_TRACE(name.substr(0, 20));
    const std::string before = fs::exists(work / name) ? Contents(work / name) : "";
    std::string why;
    std::unique_ptr<SafeFile> file =
        SafeFile::Create(work / name, SafeFile::Existing::kReplace, why);
    ASSERT_NE(file, nullptr) << why;
    EXPECT_EQ(file->temporary().parent_path(), work);
    EXPECT_LT(file->temporary().filename().string().size(), 30u);
    ASSERT_TRUE(WriteTo(*file, "new contents"));
    EXPECT_EQ(fs::exists(work / name) ? Contents(work / name) : "", before);
    EXPECT_TRUE(fs::exists(file->temporary()));
    ASSERT_TRUE(file->Place(why)) << why;
    EXPECT_EQ(Contents(work / name), "new contents");
    EXPECT_FALSE(fs::exists(file->temporary()));
  }
  EXPECT_EQ(fs::status(work / "old.png").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write)
      << "the replaced file's permissions are kept";
  EXPECT_EQ(ListFolder(work),
            (std::vector<std::string>{"f new.png", "f " + long_name, "f old.png"}));
}

// A file that is neither placed nor kept leaves nothing; one that is kept stays under its
// temporary name.
TEST(SafeFileTest, ADiscardedFileLeavesNothingAndAKeptOneStays) {
  const fs::path work = testing::FreshFolder("safe_file", "discarded");
  std::string why;
  {
    std::unique_ptr<SafeFile> file =
        SafeFile::Create(work / "a.gif", SafeFile::Existing::kReplace, why);
    ASSERT_NE(file, nullptr) << why;
    ASSERT_TRUE(WriteTo(*file, "half"));
  }
  EXPECT_TRUE(ListFolder(work).empty());
  std::unique_ptr<SafeFile> file =
      SafeFile::Create(work / "a.gif", SafeFile::Existing::kReplace, why);
  ASSERT_NE(file, nullptr) << why;
  ASSERT_TRUE(WriteTo(*file, "whole"));
  const fs::path temporary = file->temporary();
  file->Keep();
  file.reset();
  EXPECT_EQ(Contents(temporary), "whole");
}

// What stands in the way is refused when the file is made: nothing is written through a link
// or onto anything but a regular file, and what stood there is left as it was.
TEST(SafeFileTest, ANameThatHoldsAnythingButARegularFileIsRefused) {
  const fs::path work = testing::FreshFolder("safe_file", "in_the_way");
  WriteText(work / "target", "keep");
  fs::create_symlink(work / "target", work / "link.png");
  fs::create_symlink(work / "nowhere", work / "dangling.png");
  fs::create_directory(work / "folder.png");
  ASSERT_EQ(mkfifo((work / "pipe.png").c_str(), 0644), 0);
  const int unix_socket = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = (work / "socket.png").string();
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  ASSERT_EQ(bind(unix_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  WriteText(work / "taken.png", "keep");
  struct Case {
    fs::path path;
    SafeFile::Existing existing;
    std::string why;
  } cases[] = {
      {work / "link.png", SafeFile::Existing::kReplace, "is a symbolic link"},
      {work / "dangling.png", SafeFile::Existing::kReplace, "is a symbolic link"},
      {work / "folder.png", SafeFile::Existing::kReplace, "is a folder"},
      {work / "pipe.png", SafeFile::Existing::kReplace, "is a named pipe"},
      {work / "socket.png", SafeFile::Existing::kReplace, "is a socket"},
      {"/dev/null", SafeFile::Existing::kReplace, "'/dev/null' is a device"},
      {work / "taken.png", SafeFile::Existing::kKeep, "is taken"},
      {work / "folder.png/", SafeFile::Existing::kReplace, "names no file"},
      {work / "missing" / "a.png", SafeFile::Existing::kReplace, "in the folder"},
  };
  const auto before = ListFolder(work);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string why;
    EXPECT_EQ(SafeFile::Create(c.path, c.existing, why), nullptr);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
  }
  close(unix_socket);
  EXPECT_EQ(ListFolder(work), before);
  EXPECT_EQ(Contents(work / "target"), "keep");
  EXPECT_EQ(Contents(work / "taken.png"), "keep");
  struct stat null {};
  ASSERT_EQ(stat("/dev/null", &null), 0);
  EXPECT_TRUE(S_ISCHR(null.st_mode));
}

// What comes to stand at the name while the file is written is not replaced either: the
// file stays under its temporary name for the caller to keep or drop.
TEST(SafeFileTest, WhatCameToTheNameMeanwhileIsLeftAlone) {
  const fs::path work = testing::FreshFolder("safe_file", "meanwhile");
  WriteText(work / "target", "keep");
  struct Case {
    const char* name;
    SafeFile::Existing existing;
    void (*plant)(const fs::path& at, const fs::path& target);
    const char* why;
  } cases[] = {
      {"link.png", SafeFile::Existing::kReplace,
       [](const fs::path& at, const fs::path& target) { fs::create_symlink(target, at); },
       "a symbolic link stands there"},
      {"folder.png", SafeFile::Existing::kReplace,
       [](const fs::path& at, const fs::path&) { fs::create_directory(at); },
       "a folder stands there"},
      {"taken.png", SafeFile::Existing::kKeep,
       [](const fs::path& at, const fs::path&) { WriteText(at, "keep"); }, "the name is taken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    std::unique_ptr<SafeFile> file = SafeFile::Create(work / c.name, c.existing, why);
    ASSERT_NE(file, nullptr) << why;
    ASSERT_TRUE(WriteTo(*file, "new"));
    c.plant(work / c.name, work / "target");
    EXPECT_FALSE(file->Place(why));
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(Contents(file->temporary()), "new");
    file->Discard();
    EXPECT_FALSE(fs::exists(file->temporary()));
  }
  EXPECT_EQ(Contents(work / "target"), "keep");
  EXPECT_EQ(Contents(work / "taken.png"), "keep");
  EXPECT_TRUE(fs::is_symlink(work / "link.png"));
}

// In a sticky folder (as /tmp is) another user's file cannot be replaced: that is known
// before anything is written. Run as another user, which only the administrator can arrange.
TEST(SafeFileTest, AnotherUsersFileInAStickyFolderIsRefusedAtOnce) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs the administrator, to make files of two other users";
  }
  const fs::path work = testing::FreshFolder("safe_file", "sticky");
  const fs::path sticky = work / "sticky";
  fs::create_directory(sticky);
  WriteText(sticky / "theirs.gif", "keep");
  constexpr uid_t kOwner = 65534;  // nobody
  constexpr uid_t kOther = 65533;
  ASSERT_EQ(chown(sticky.c_str(), kOwner, kOwner), 0);
  ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
  ASSERT_EQ(chown((sticky / "theirs.gif").c_str(), kOwner, kOwner), 0);
  // The check, in a child process that has become the other user.
  const pid_t child = fork();
  if (child == 0) {
    if (setresgid(kOther, kOther, kOther) != 0 || setresuid(kOther, kOther, kOther) != 0) _exit(3);
    std::string why;
    const bool refused =
        SafeFile::Create(sticky / "theirs.gif", SafeFile::Existing::kReplace, why) == nullptr &&
        why.find("is another user's file in a sticky folder") != std::string::npos;
    const bool free_name_taken =
        SafeFile::Create(sticky / "mine.gif", SafeFile::Existing::kReplace, why) != nullptr;
    _exit(refused && free_name_taken ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not refused, or a free name refused; 3: no user";
  EXPECT_EQ(Contents(sticky / "theirs.gif"), "keep");
  EXPECT_EQ(ListFolder(sticky), std::vector<std::string>{"f theirs.gif"});
}

}  // namespace
}  // namespace morvane
