// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key.h"

namespace morvane {

// A scripted keyboard: keys and break requests, each released into the keyboard before a
// given poll. Polls are counted from 1; an item's release point is 1 plus the sum of the
// "+N" items before it.
struct KeyScript {
  struct Item {
    bool is_break = false;  // ctrl+break: raises the break request, queues nothing
    Key key;
    std::uint64_t release_at = 1;
  };
  std::vector<Item> items;
  // The release point after the last item and the last "+N": from this poll on the
  // script has nothing left.
  std::uint64_t end_at = 1;

  // Parses "space,+1000,f1,ctrl+break"; false, with `error` naming the fault, when an
  // item is empty, not a key name, or a count that is not a whole number.
  static bool Parse(std::string_view script, KeyScript& parsed, std::string& error);
};

}  // namespace morvane
