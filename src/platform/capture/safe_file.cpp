// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/process.h"

namespace morvane {

namespace {

namespace fs = std::filesystem;

fs::path FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// What kind of thing other than a regular file stands at a name, in a few words.
std::optional<std::string> NotAFile(const struct stat& found) {
  if (S_ISREG(found.st_mode)) return std::nullopt;
  if (S_ISDIR(found.st_mode)) return "a folder";
  if (S_ISLNK(found.st_mode)) return "a symbolic link";
  if (S_ISCHR(found.st_mode) || S_ISBLK(found.st_mode)) return "a device";
  if (S_ISFIFO(found.st_mode)) return "a named pipe";
  if (S_ISSOCK(found.st_mode)) return "a socket";
  return "something other than a file";
}

// Whether a regular file is one that a sticky folder (such as /tmp) keeps from this process:
// there only the file's owner, the folder's owner and the administrator may replace it.
bool KeptBySticky(const fs::path& path, const struct stat& found) {
  const uid_t me = geteuid();
  if (me == 0 || found.st_uid == me) return false;
  struct stat folder {};
  return stat(FolderOf(path).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
         folder.st_uid != me;
}

// A short name for the temporary file, whatever the length of the file's own: the own name
// may be as long as the folder allows, and anything added to it might make it too long.
std::string TemporaryName() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
  std::string name = ".morvane-";
  for (int i = 0; i < 8; ++i) name += kLetters[pick(random)];
  return name + ".part";
}

}  // namespace

std::optional<std::string> InTheWay(const fs::path& path) {
  struct stat found {};
  // A name that cannot be looked at (a missing folder on the way) is no name in the way:
  // creating the file says what is wrong.
  if (lstat(path.c_str(), &found) != 0) return std::nullopt;
  if (std::optional<std::string> other = NotAFile(found)) return other;
  if (KeptBySticky(path, found)) return "another user's file in a sticky folder";
  return std::nullopt;
}

std::unique_ptr<SafeFile> SafeFile::Create(const fs::path& path, Existing existing,
                                           std::string& why) {
  const std::string name = Quoted(path.string());
  const fs::path file_name = path.filename();
  if (file_name.empty() || file_name == "." || file_name == "..") {
    why = name + " names no file";
    return nullptr;
  }
  struct stat found {};
  const bool exists = lstat(path.c_str(), &found) == 0;
  if (const std::optional<std::string> in_the_way = InTheWay(path)) {
    why = name + " is " + *in_the_way;
    return nullptr;
  }
  if (exists && existing == Existing::kKeep) {
    why = name + " is taken";
    return nullptr;
  }
  fs::path temporary;
  int fd = -1;
  // Another file of that name (a run beside this one) only means another name.
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = path.parent_path() / TemporaryName();
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) break;
  }
  if (fd < 0) {
    why = "cannot write " + name + " in the folder " + Quoted(FolderOf(path).string()) + ": " +
          std::strerror(errno);
    return nullptr;
  }
  // The file that is replaced keeps its permissions.
  if (exists) fchmod(fd, found.st_mode & 0777);
  return std::unique_ptr<SafeFile>(new SafeFile(path, std::move(temporary), fd, existing));
}

SafeFile::~SafeFile() {
  if (!settled_) Discard();
}

bool SafeFile::Close(std::string& why) {
  if (fd_ < 0) return true;
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 && errno != EINTR) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

bool SafeFile::Place(std::string& why) {
  if (settled_) return false;
  if (!Close(why)) return false;
  // Twice at most: a file that takes the free name meanwhile is looked at again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    struct stat found {};
    const bool exists = lstat(path_.c_str(), &found) == 0;
    if (exists) {
      if (const std::optional<std::string> other = NotAFile(found)) {
        why = *other + " stands there";
        return false;
      }
      if (existing_ == Existing::kKeep) {
        why = "the name is taken";
        return false;
      }
      if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        why = std::strerror(errno);
        return false;
      }
      settled_ = true;
      return true;
    }
    // A free name stays free until the file takes it: nothing that comes meanwhile is replaced.
    if (renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) == 0) {
      settled_ = true;
      return true;
    }
    if (errno == EINVAL || errno == ENOSYS) {
      // A file system without that kind of rename.
      if (std::rename(temporary_.c_str(), path_.c_str()) == 0) {
        settled_ = true;
        return true;
      }
    }
    if (errno != EEXIST) {
      why = std::strerror(errno);
      return false;
    }
  }
  why = "the name is taken";
  return false;
}

void SafeFile::Keep() {
  std::string ignored;
  Close(ignored);
  settled_ = true;
}

void SafeFile::Discard() {
  std::string ignored;
  Close(ignored);
  if (!settled_) unlink(temporary_.c_str());
  settled_ = true;
}

}  // namespace morvane
