// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace morvane::testing {

// Whether this build has AddressSanitizer in it (and UndefinedBehaviorSanitizer with it):
// every program then runs several times slower and holds far more memory.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// A program run to its end by a test.
struct ProgramRun {
  int status = -1;  // the exit status; 128 + N when killed by signal N; -1 when not started
  bool timed_out = false;
  std::string out;  // all it wrote to standard output
  std::string err;  // all it wrote to standard error
  long peak_rss_kib = 0;
};

// A change to the environment the program gets: the variable set to the value (which may
// be empty), or removed when there is no value. Of two changes to one variable, the later
// one counts.
using EnvChange = std::pair<std::string, std::optional<std::string>>;

// What a test does while the program runs (a signal sent, a file planted), once what it waits
// for has come: called with the program's process id about every 20 ms until it returns
// true.
using WhileRunning = std::function<bool(pid_t)>;

// Runs argv[0] (a path) with the arguments, in `folder`, with standard input /dev/null, the
// test's own environment with these changes, and both outputs kept. Killed when still
// running after `limit`. Each argument and value is passed byte for byte.
ProgramRun RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                      const std::vector<EnvChange>& env = {},
                      std::chrono::seconds limit = std::chrono::seconds(300),
                      const WhileRunning& while_running = {});

// In a child process about to start the program: every signal at its default action and
// none blocked, in a process group of its own, as a shell with job control starts a job,
// whatever the test's own runner set (a runner may ignore SIGPIPE, and that would be handed
// down, or run in a group that job control's stops no longer reach).
void StartAsFromAShell();

// The five variables the program reads at start, all removed: a run that should not depend
// on the machine's environment starts from these.
std::vector<EnvChange> WithoutStartVariables();

// An empty folder for one test's files: the test output folder / group / name, emptied.
std::filesystem::path FreshFolder(const std::string& group, const std::string& name);

// The folder's entries, sorted, with their kinds ("d name" or "f name"), all levels down.
std::vector<std::string> ListFolder(const std::filesystem::path& folder);

}  // namespace morvane::testing
