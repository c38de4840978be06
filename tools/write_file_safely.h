// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Writing a build tool's output file whole or not at all: to a temporary name in the same
// folder, then renamed over the file. POSIX and the standard library only.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace morvane::tool {

// Writes `bytes` as the file `path`, replacing what was there. Refuses a `path` that is
// anything but a regular file (a link, a folder, a device), and never writes through a
// link. False, with `error` naming the file and the cause, when the file was not written;
// nothing is left behind then.
inline bool WriteFileSafely(const std::filesystem::path& path, std::string_view bytes,
                            std::string& error) {
  struct stat existing {};
  if (lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    error = path.string() + ": not a regular file";
    return false;
  }
  const std::filesystem::path temporary = path.string() + "." + std::to_string(getpid()) + ".part";
  const int fd =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = temporary.string() + ": " + std::strerror(errno);
    return false;
  }
  std::string_view left = bytes;
  while (!left.empty()) {
    const ssize_t written = write(fd, left.data(), left.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = temporary.string() + ": " + std::strerror(written < 0 ? errno : ENOSPC);
      close(fd);
      unlink(temporary.c_str());
      return false;
    }
    left.remove_prefix(static_cast<std::size_t>(written));
  }
  if (close(fd) != 0) {
    error = temporary.string() + ": " + std::strerror(errno);
    unlink(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = path.string() + ": " + std::strerror(errno);
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace morvane::tool
