// SPDX-License-Identifier: GPL-2.0-or-later
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// Starts programs for the tests and collects their exit status and output. ChildProcess forks in
// its constructor, and WaitForExit polls for the end and stores the status, which Running and the
// destructor then rely on, because a process can be reaped only once. RunCommand goes through the
// shell instead and blocks until the command ends. Both turn the raw wait status into a number
// through StatusOf.
extern char** environ;

namespace morvane::testing {

namespace {

int StatusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  // As shells report it: a process ended by SIGKILL (9) gives 137.
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& environment,
                           const std::filesystem::path& folder,
                           const std::filesystem::path& stderr_path) {
  // Everything the child needs is made before the fork.
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    const std::string name = variable.substr(0, variable.find('='));
    // Inherited variables that the caller names are left out here, so none appears twice, and one
    // with an empty value stays removed.
    if (environment.count(name) == 0) variables.push_back(variable);
  }
  for (const auto& [name, value] : environment) {
    if (!value.empty()) variables.push_back(name + "=" + value);
  }
  std::vector<char*> envp;
  // These pointers refer into `variables`, which must not grow from here on.
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> arg_pointers;
  for (std::string& arg : args) arg_pointers.push_back(arg.data());
  arg_pointers.push_back(nullptr);
  const std::string folder_name = folder.string();
  const std::string stderr_name = stderr_path.string();

  pid_ = fork();
  if (pid_ == 0) {
    // The kernel kills the child if the thread that forked it ends first, so a crashed test leaves
    // no program running. The setting survives the exec.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Every signal at its default action, as from a shell, whatever the test's runner set;
    // and no core dump left in the test's folder by a run that a signal ends.
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
      if (signal_number != SIGKILL && signal_number != SIGSTOP) signal(signal_number, SIG_DFL);
    }
    // The signal mask is inherited through exec, so a signal blocked in the test would stay
    // blocked in the program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    const int null = open("/dev/null", O_RDWR);
    const int errors = open(stderr_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // 126 tells a failed setup from 127, a program that could not be executed.
    if (null < 0 || errors < 0 || chdir(folder_name.c_str()) != 0) _exit(126);
    dup2(null, 0);
    dup2(null, 1);
    dup2(errors, 2);
    execvpe(arg_pointers[0], arg_pointers.data(), envp.data());
    _exit(127);
  }
}

ChildProcess::~ChildProcess() {
  // Once a status is stored the process has been reaped and its id may belong to another, so it
  // must not be signalled.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    int raw = 0;
    waitpid(pid_, &raw, 0);
  }
}

bool ChildProcess::Running() {
  return !WaitForExit(std::chrono::milliseconds(0));
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
  if (status_ || pid_ <= 0) return status_;
  const auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int raw = 0;
    // WNOHANG returns 0 while the child runs. The check comes before the deadline, so a timeout of
    // zero still notices an end.
    if (waitpid(pid_, &raw, WNOHANG) == pid_) {
      status_ = StatusOf(raw);
      return status_;
    }
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  // pclose waits for the shell and returns its raw status.
  result.status = StatusOf(pclose(pipe));
  return result;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace morvane::testing
