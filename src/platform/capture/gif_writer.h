// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture/safe_file.h"
#include "platform/palette.h"

struct GifFileType;

namespace morvane {

// An animated GIF file being written: the 640x480 canvas with the 16 colours as its global
// colour table, then the frames that GifFrameEncoder made, in order. The file is a SafeFile:
// written under a temporary name beside its own, it takes its own name only when finished,
// so that the name never holds a broken file. A write that fails (a full disk) cuts the file
// back to its last whole frame; it can then only be finished. A finished file that cannot
// take its name is kept under the temporary one.
class GifWriter {
 public:
  // Creates the temporary file and writes the canvas into it. Null, with `error` a line
  // naming the file and the cause, when that cannot be done or the name cannot take a file.
  static std::unique_ptr<GifWriter> Create(
      const std::filesystem::path& path, const Palette& palette, std::string& error,
      SafeFile::Existing existing = SafeFile::Existing::kReplace);
  // An unfinished file is taken away.
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // Adds the bytes of one frame. False when they could not be written; the file then keeps
  // the frames before, and `error()` says why.
  bool AddFrame(const std::vector<std::uint8_t>& frame);

  // Ends the file after its frames and gives it its own name: true when the file is then
  // in place (`error()` may still tell of a write that cut it short). False when there was
  // no frame or the end could not be written, and nothing is left under either name; or
  // when the name could not be given (`naming_error()` says why), and the file is kept whole
  // under `kept_as()`.
  bool Finish();

  const std::filesystem::path& path() const { return path_; }
  int frames() const { return frames_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& naming_error() const { return naming_error_; }
  // The temporary name a finished file is kept under, when it could not take its own.
  const std::optional<std::filesystem::path>& kept_as() const { return kept_as_; }

  // What the library's output calls reach (public only for them).
  struct Sink;

 private:
  explicit GifWriter(std::unique_ptr<SafeFile> file);
  bool Flush();
  void Fail(const std::string& why);
  void Abandon();

  std::filesystem::path path_;
  std::unique_ptr<SafeFile> file_;
  std::unique_ptr<Sink> sink_;
  GifFileType* gif_ = nullptr;  // open until finished or abandoned, for the file's two ends
  int frames_ = 0;
  bool finished_ = false;
  bool kept_ = false;
  std::string error_;
  std::string naming_error_;
  std::optional<std::filesystem::path> kept_as_;
};

}  // namespace morvane
