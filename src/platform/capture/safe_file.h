// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace morvane {

// A file of the run's own (a recording, a snapshot, a screenshot) written so that its name
// only ever holds a whole file: it is written under a short temporary name in the same folder
// and given its name once complete, by a rename, which follows no link. The name may be new
// or hold a regular file, which is then replaced (as --snapshot and --record replace what
// they wrote before); a link, a folder, a device or anything else is never written through
// nor replaced.
class SafeFile {
 public:
  enum class Existing {
    kReplace,  // a regular file of that name is replaced
    kKeep,     // the name must be free (a name picked for being free, as a screenshot's)
  };

  // Creates the temporary file, empty, in the folder of `path`. Null, with `why` a clause
  // that names the file and the cause ("'a.gif' is a symbolic link", "cannot write 'x/a.gif'
  // in the folder 'x': No such file or directory"), when the name cannot take a file or the
  // folder cannot hold one.
  static std::unique_ptr<SafeFile> Create(const std::filesystem::path& path, Existing existing,
                                          std::string& why);
  // A file neither given its name nor kept is taken away.
  ~SafeFile();
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  // The temporary file, open for writing, until Place, Keep or Discard.
  int fd() const { return fd_; }
  const std::filesystem::path& path() const { return path_; }
  const std::filesystem::path& temporary() const { return temporary_; }

  // Closes the file and gives it its name. False, with `why` the cause in a few words ("a
  // folder stands there", "Operation not permitted"), when either cannot be done: the file
  // then stays under its temporary name, for Keep or Discard.
  bool Place(std::string& why);
  // Leaves the file under its temporary name for good (closing it first).
  void Keep();
  // Takes the file away (closing it first).
  void Discard();

 private:
  SafeFile(std::filesystem::path path, std::filesystem::path temporary, int fd, Existing existing)
      : path_(std::move(path)), temporary_(std::move(temporary)), fd_(fd), existing_(existing) {}
  bool Close(std::string& why);

  std::filesystem::path path_;
  std::filesystem::path temporary_;
  int fd_;
  Existing existing_;
  bool settled_ = false;  // placed, kept or discarded
};

// What stands at `path` that no file of the run may be written through or replace ("a
// folder", "a symbolic link", "a device", "a named pipe", "a socket", or "another user's file
// in a sticky folder", which only its owner may replace); nothing for a free name or a
// regular file that this process may replace.
std::optional<std::string> InTheWay(const std::filesystem::path& path);

}  // namespace morvane
