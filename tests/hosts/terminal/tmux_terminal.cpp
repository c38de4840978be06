// SPDX-License-Identifier: GPL-2.0-or-later
#include "tmux_terminal.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "support/program_run.h"

namespace morvane::testing {

// Runs a program inside a private tmux server and turns its screen into cells that a test can
// compare. The constructor starts the server under its own socket name, later calls run tmux
// clients against that socket, and the destructor ends the server. Capture passes the pane's text
// through ParseCapture, which walks the bytes once and carries the current colours from one SGR
// code to the next, across line ends too. WaitFor polls Capture until the caller's condition
// holds, since the program draws in its own time.
ScreenCells ParseCapture(const std::string& capture) {
  ScreenCells rows(1);
  int foreground = -1;
  int background = -1;
  for (std::size_t at = 0; at < capture.size();) {
    const auto byte = static_cast<unsigned char>(capture[at]);
    if (byte == '\n') {
      rows.emplace_back();
      ++at;
    } else if (byte == 0x1b && at + 1 < capture.size() && capture[at + 1] == '[') {
      std::size_t end = at + 2;
      while (end < capture.size() && (capture[end] < 0x40 || capture[end] > 0x7e)) ++end;
      // Other control sequences are skipped whole. One that is cut off by the end of the text
      // leaves `end` at the size, so the loop stops there.
      if (end < capture.size() && capture[end] == 'm') {
        ApplySgr(capture.substr(at + 2, end - at - 2), foreground, background);
      }
      at = end + 1;
    } else {
      // The lead byte gives the length and, once masked, the top bits. For E2 94 80 the length is
      // 3 and the mask 0x0f: 2, then 0x94, then 0x2500.
      const int length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 1;
      char32_t character = length == 1 ? byte : byte & (0x3f >> (length - 1));
      for (int i = 1; i < length && at + i < capture.size(); ++i) {
        character = character << 6 | (static_cast<unsigned char>(capture[at + i]) & 0x3f);
      }
      rows.back().push_back({character, foreground, background});
      at += length;
    }
  }
  // A newline opens the next row at once, so the one that ends the last line leaves an empty row
  // to drop. Empty input gives no rows.
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

TmuxTerminal::TmuxTerminal(const std::string& name, int columns, int rows,
                           const std::string& command)
    : socket_("morvane-test-" + std::to_string(getpid()) + "-" + name) {
  // The lone ";" arguments separate tmux commands, so one client creates the session and sets both
  // options. The process id in the socket name keeps test processes that run at once apart.
  const std::vector<std::string> argv = {MORVANE_TMUX,
                                         "-L",
                                         socket_,
                                         "-f",
                                         "/dev/null",
                                         "new-session",
                                         "-d",
                                         "-s",
                                         "t",
                                         "-x",
                                         std::to_string(columns),
                                         "-y",
                                         std::to_string(rows),
                                         command,
                                         ";",
                                         "set-option",
                                         "-g",
                                         "remain-on-exit",
                                         "on",
                                         ";",
                                         "set-option",
                                         "-g",
                                         "status",
                                         "off"};
  std::vector<char*> pointers;
  // The pointers refer into `argv`, which must stay unchanged until execv has used them.
  for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  // The server that this starts lives on: it gets none of the test's descriptors (a run
  // that kept their pipes would wait for them to close).
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    execv(pointers[0], pointers.data());
    _exit(127);
  }
  int status = 0;
  // This reaps the client, not the server, which runs on in the background.
  if (pid > 0) waitpid(pid, &status, 0);
}

TmuxTerminal::~TmuxTerminal() {
  Tmux({"kill-server"});
}

std::string TmuxTerminal::Tmux(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv = {MORVANE_TMUX, "-L", socket_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // Only the output comes back, so a caller such as Child has to take empty text as no answer.
  return RunProgram(argv, std::filesystem::temp_directory_path(), {}, std::chrono::seconds(10)).out;
}

void TmuxTerminal::SendKeys(const std::vector<std::string>& keys) const {
  std::vector<std::string> arguments = {"send-keys", "-t", "t"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  Tmux(arguments);
}

void TmuxTerminal::Paste(const std::string& text) const {
  // Through a file: tmux takes no command line as long as a paste may be.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / (socket_ + "-paste.txt");
  { std::ofstream(file, std::ios::binary) << text; }
  Tmux({"load-buffer", "-b", "pasted", file.string()});
  // -p adds the bracketed paste marks if the program wants them, and -d deletes the buffer after
  // use.
  Tmux({"paste-buffer", "-p", "-d", "-b", "pasted", "-t", "t"});
  std::filesystem::remove(file);
}

ScreenCells TmuxTerminal::Capture() const {
  // -e keeps the colour codes and -N the trailing spaces, so blank cells at a row's end are
  // captured too.
  return ParseCapture(Tmux({"capture-pane", "-p", "-e", "-N", "-t", "t"}));
}

std::string TmuxTerminal::Show(const std::string& format) const {
  std::string shown = Tmux({"display-message", "-p", "-t", "t", "#{" + format + "}"});
  while (!shown.empty() && shown.back() == '\n') shown.pop_back();
  return shown;
}

void TmuxTerminal::Resize(int columns, int rows) const {
  Tmux({"resize-window", "-t", "t", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::optional<pid_t> TmuxTerminal::Child() const {
  const std::string shell = Show("pane_pid");
  if (shell.empty()) return std::nullopt;
  std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
  pid_t child = 0;
  // The file lists process ids separated by spaces, and the first is taken. It is empty while the
  // shell has no child, so the read fails and nothing is returned.
  if (children >> child) return child;
  return std::nullopt;
}

bool TmuxTerminal::WaitFor(const std::function<bool(const ScreenCells&)>& ready,
                           std::chrono::milliseconds limit) const {
  const auto until = std::chrono::steady_clock::now() + limit;
  do {
    // The screen is looked at before the clock, so even a limit of zero gives `ready` one try.
    if (ready(Capture())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

}  // namespace morvane::testing
