// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

// Runs a program as a child process and gathers its output, exit status and peak memory; helpers
// prepare and list folders. RunProgram builds the arguments and environment, forks, and lets the
// child reset its signals, enter the folder and execute. The parent reads both output pipes in one
// poll loop until they close or the time limit passes, then waits for the child. Reading both
// together keeps the child from blocking on one full pipe while the parent waits on the other.
extern char** environ;

namespace morvane::testing {

namespace {

// Reads what is there; false once the pipe is closed.
bool Drain(int fd, std::string& into) {
  char buffer[65536];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  // Zero bytes mean the end of the stream. An interrupted read, or one with nothing ready, leaves
  // the pipe counted as open.
  return n < 0 && (errno == EINTR || errno == EAGAIN);
}

}  // namespace

void StartAsFromAShell() {
  // Ignored signals and the signal mask survive exec, so they must be reset before it. SIGKILL and
  // SIGSTOP are left out because their handling cannot be changed.
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (signal_number != SIGKILL && signal_number != SIGSTOP) signal(signal_number, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // A job of its own, whose parent (the test) is of another group in the same session: the
  // system then lets a stop by SIGTSTP reach it, which it drops for a group whose every
  // parent is gone from the session (as a test runner's group may be).
  setpgid(0, 0);
}

ProgramRun RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                      const std::vector<EnvChange>& env, std::chrono::seconds limit,
                      const WhileRunning& while_running) {
  // Everything the child needs is made before the fork.
  std::map<std::string, std::optional<std::string>> changes;
  for (const auto& [name, value] : env) changes[name] = value;  // a later change wins
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    // A changed name is left out here in either case and added below only if it has a value, so
    // nullopt removes the variable.
    if (changes.count(variable.substr(0, variable.find('='))) == 0) variables.push_back(variable);
  }
  for (const auto& [name, value] : changes)
    if (value) variables.push_back(name + "=" + *value);
  std::vector<char*> envp;
  // These pointers lead into the strings, so the vector must not change from here to the exec.
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> arg_pointers;
  for (std::string& arg : args) arg_pointers.push_back(arg.data());
  arg_pointers.push_back(nullptr);
  const std::string folder_name = folder.string();

  ProgramRun run;
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0) return run;
  if (pipe(err_pipe) != 0) {
    close(out_pipe[0]);
    close(out_pipe[1]);
    return run;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    StartAsFromAShell();
    const int null = open("/dev/null", O_RDONLY);
    // _exit skips the exit handlers and the buffered output copied from the parent.
    if (null < 0 || chdir(folder_name.c_str()) != 0) _exit(126);
    dup2(null, 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    close(out_pipe[0]);
    close(err_pipe[0]);
    execve(arg_pointers[0], arg_pointers.data(), envp.data());
    _exit(127);
  }
  // As long as the parent held the write ends, reading would not reach the end of the pipes.
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (pid < 0) {
    close(out_pipe[0]);
    close(err_pipe[0]);
    return run;
  }

  const auto deadline = std::chrono::steady_clock::now() + limit;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* into[2] = {&run.out, &run.err};
  int open_pipes = 2;
  bool acted = !while_running;
  while (open_pipes > 0) {
    if (!acted) acted = while_running(pid);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    // Until the callback returns true, waits are kept to 20 ms so that it is soon tried again;
    // afterwards only output and the deadline matter.
    const long long most_ms = acted ? 1000 : 20;
    if (poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), most_ms))) < 0 &&
        errno != EINTR)
      break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) &&
          !Drain(fds[i].fd, *into[i])) {
        close(fds[i].fd);
        // poll ignores a negative descriptor, so the closed pipe drops out of the set.
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (const pollfd& fd : fds)
    if (fd.fd >= 0) close(fd.fd);

  int raw = 0;
  rusage usage{};
  while (wait4(pid, &raw, 0, &usage) < 0 && errno == EINTR) {
  }
  run.peak_rss_kib = usage.ru_maxrss;
  if (WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  // A program killed at the time limit gives 128 + 9 = 137, as a shell would report it.
  if (WIFSIGNALED(raw)) run.status = 128 + WTERMSIG(raw);
  return run;
}

std::vector<EnvChange> WithoutStartVariables() {
  return {{"101KEY", std::nullopt},
          {"VGA", std::nullopt},
          {"CGASNOWCHK", std::nullopt},
          {"HERC", std::nullopt},
          {"87", std::nullopt}};
}

std::filesystem::path FreshFolder(const std::string& group, const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(MORVANE_TEST_OUTPUT) / group / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::vector<std::string> ListFolder(const std::filesystem::path& folder) {
  std::vector<std::string> entries;
  std::error_code ec;
  // With an error code the iterator does not throw on a folder it cannot open; the loop ends and
  // the list is empty.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    entries.push_back((it->is_directory() ? "d " : "f ") +
                      std::filesystem::relative(it->path(), folder).string());
  }
  // Folders are walked in no specified order, so sorting makes lists comparable. It also puts the
  // "d " entries before the "f " ones.
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace morvane::testing
