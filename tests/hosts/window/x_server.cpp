// SPDX-License-Identifier: GPL-2.0-or-later
#include "x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "child_process.h"

namespace morvane::testing {

namespace {

constexpr int kStartSeconds = 20;

}  // namespace

XServer::XServer(const std::filesystem::path& log) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    error_ = "no pipe";
    return;
  }
  const std::string fd = std::to_string(pipe_fds[1]);
  const std::string log_name = log.string();
  pid_ = fork();
  if (pid_ == 0) {
    // The server goes with the test, however the test ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(pipe_fds[0]);
    const int null = open("/dev/null", O_RDONLY);
    const int out = open(log_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (null >= 0) dup2(null, 0);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    // -displayfd: the server takes the first free display number and writes it here.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_fds[1]);
  std::string number;
  pollfd wait{pipe_fds[0], POLLIN, 0};
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
  while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
    if (poll(&wait, 1, 100) <= 0) continue;
    char buffer[16];
    const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipe_fds[0]);
  if (number.empty() || number.find('\n') == std::string::npos) {
    error_ = "Xvfb did not start (is the xvfb package installed? see " + log_name + ")";
    return;
  }
  display_ = ":" + number.substr(0, number.find('\n'));
}

XServer::~XServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int raw = 0;
  waitpid(pid_, &raw, 0);
}

int XServer::Run(const std::string& command, std::string* output) const {
  const CommandResult result = RunCommand("DISPLAY=" + display_ + " " + command);
  if (output != nullptr) *output = result.output;
  return result.status;
}

std::optional<std::string> XServer::FindWindow(const std::string& title,
                                               std::chrono::milliseconds timeout) const {
  const auto until = std::chrono::steady_clock::now() + timeout;
  do {
    std::string output;
    if (Run("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null", &output) == 0) {
      std::istringstream lines(output);
      std::string window;
      if (lines >> window) return window;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < until);
  return std::nullopt;
}

bool XServer::HasWindow(const std::string& title) const {
  std::string output;
  Run("xdotool search --name '^" + title + "$' 2>/dev/null", &output);
  return !output.empty();
}

std::optional<Screenshot> CaptureWindow(const XServer& server, const std::string& window,
                                        const std::filesystem::path& work, std::string& error) {
  const std::filesystem::path xwd = work / "capture.xwd";
  const std::filesystem::path ppm = work / "capture.ppm";
  std::filesystem::remove(ppm);
  const std::string which = window == "root" ? std::string("-root") : "-id " + window;
  const std::string command = "xwd -silent " + which + " -out " + xwd.string() +
                              " && convert xwd:" + xwd.string() + " -depth 8 ppm:" + ppm.string();
  if (server.Run(command + " 2>&1", &error) != 0) {
    error = "capture failed: " + error;
    return std::nullopt;
  }
  const std::string data = ReadFile(ppm);
  // A binary PPM: "P6", width, height and maximum, with comment lines among them (the
  // window's name), one blank, then the pixels.
  std::size_t at = 0;
  const auto next_field = [&data, &at]() {
    while (at < data.size() &&
           (std::isspace(static_cast<unsigned char>(data[at])) || data[at] == '#')) {
      if (data[at] == '#') {
        while (at < data.size() && data[at] != '\n') ++at;
      } else {
        ++at;
      }
    }
    const std::size_t start = at;
    while (at < data.size() && !std::isspace(static_cast<unsigned char>(data[at]))) ++at;
    return data.substr(start, at - start);
  };
  Screenshot shot;
  const std::string magic = next_field();
  shot.width = std::atoi(next_field().c_str());
  shot.height = std::atoi(next_field().c_str());
  const std::string maximum = next_field();
  const std::size_t start = at + 1;
  const std::size_t size = static_cast<std::size_t>(shot.width) * shot.height * 3;
  if (magic != "P6" || maximum != "255" || shot.width <= 0 || data.size() < start + size) {
    error = "capture is not an 8-bit PPM";
    return std::nullopt;
  }
  shot.rgb.assign(data.begin() + static_cast<std::ptrdiff_t>(start),
                  data.begin() + static_cast<std::ptrdiff_t>(start + size));
  return shot;
}

}  // namespace morvane::testing
