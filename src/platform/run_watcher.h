// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace morvane {

// Whoever watches the run from outside it (its snapshots, its figures) is told of the
// run's turning points through this; the entry point decides who watches. None of the
// calls is made on the doodling loop's quiet passes.
class RunWatcher {
 public:
  virtual ~RunWatcher() = default;
  // A key wait begins: the title's first, then the report's.
  virtual void KeyWaitBegins() = 0;
  // A key was taken from the queue at this poll: the first ends the title's wait and
  // starts the doodling loop, the second ends the loop.
  virtual void KeyTaken(std::uint64_t poll) = 0;
  // The program ends, after this many polls; called once at most.
  virtual void ProgramEnds(std::uint64_t polls) = 0;
};

}  // namespace morvane
