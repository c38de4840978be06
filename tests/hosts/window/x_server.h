// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace morvane::testing {

// A display server of the test's own: Xvfb on a display number it finds free, with one
// 1280x1024 screen of 24-bit colour. Stopped on destruction.
class XServer {
 public:
  explicit XServer(const std::filesystem::path& log);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N", or empty when the server did not start (`error` says why).
  const std::string& display() const { return display_; }
  const std::string& error() const { return error_; }

  // Runs a command with DISPLAY set to this server.
  int Run(const std::string& command, std::string* output = nullptr) const;
  // The id of the shown window of this title, once there is one within the time.
  std::optional<std::string> FindWindow(const std::string& title,
                                        std::chrono::milliseconds timeout) const;
  // Whether a window of this title exists at all, shown or not.
  bool HasWindow(const std::string& title) const;

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string error_;
};

// A window's picture as a screenshot tool takes it.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // row by row, 3 bytes a pixel
};

// Takes the window's picture (the whole screen's for "root") with xwd and turns it into a PPM
// with ImageMagick's convert.
std::optional<Screenshot> CaptureWindow(const XServer& server, const std::string& window,
                                        const std::filesystem::path& work, std::string& error);

}  // namespace morvane::testing
