// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/screenshot.h"

#include <cstdio>
#include <system_error>

#include "platform/capture/png_file.h"

namespace morvane {

// Builds file names from a local time and saves a picture under one as a PNG. StampedName does the
// naming for any extension and asks its caller, through `taken`, whether a candidate is in use;
// SaveScreenshot answers with NameTaken. That check reserves nothing, so the write itself must
// still refuse a name taken since.
std::string ScreenshotName(const std::tm& local_time,
                           const std::function<bool(const std::string&)>& taken) {
  return StampedName(local_time, ".png", taken);
}

std::string StampedName(const std::tm& local_time, const std::string& extension,
                        const std::function<bool(const std::string&)>& taken) {
  char stamp[64];
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 202401.
  std::snprintf(stamp, sizeof stamp, "morvane-%04d%02d%02d-%02d%02d%02d", local_time.tm_year + 1900,
                local_time.tm_mon + 1, local_time.tm_mday, local_time.tm_hour, local_time.tm_min,
                local_time.tm_sec);
  std::string name = std::string(stamp) + extension;
  // A second file in the same second gets "-2" before the extension, a third "-3". The loop ends
  // only when `taken` returns false.
  for (int count = 2; taken(name); ++count) {
    name = std::string(stamp) + "-" + std::to_string(count) + extension;
  }
  return name;
}

bool NameTaken(const std::filesystem::path& folder, const std::string& name) {
  // A dangling link counts as taken too: nothing is written through it.
  std::error_code ignored;
  // In a missing folder the name counts as free, and creating the file then reports the cause.
  return std::filesystem::exists(std::filesystem::symlink_status(folder / name, ignored));
}

std::optional<std::filesystem::path> SaveScreenshot(const std::filesystem::path& folder,
                                                    const PixelStore& picture,
                                                    const Palette& palette, std::string& error) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string name = ScreenshotName(
      local, [&](const std::string& candidate) { return NameTaken(folder, candidate); });
  const std::filesystem::path path = folder / name;
  // The name was free a moment ago; whatever takes it meanwhile is left alone.
  if (!WriteIndexedPng(path, picture, palette, error, SafeFile::Existing::kKeep)) {
    return std::nullopt;
  }
  return path;
}

}  // namespace morvane
