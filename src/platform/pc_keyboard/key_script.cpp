// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keyboard/key_script.h"

#include <charconv>

#include "platform/pc_keyboard/pc_keys.h"
#include "platform/process.h"

namespace morvane {

namespace {

// "'ITEM' in key script WHAT", the item quoted for a message of one line, and no more of it
// than a line holds (a script may be pasted, of any length): built by appending, which also
// keeps GCC 12's -Wrestrict from a false alarm on chained additions.
std::string ItemError(std::string_view item, const char* what) {
  std::string error = QuotedPrefix(item);
  error.append(" in key script ").append(what);
  return error;
}

// Polls beyond this are more than any run could make; it keeps the sums from overflowing.
constexpr std::uint64_t kMostPolls = 1'000'000'000'000'000'000ULL;

}  // namespace

bool KeyScript::Parse(std::string_view script, KeyScript& parsed, std::string& error) {
  parsed = KeyScript{};
  std::uint64_t release_at = 1;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = script.find(',', start);
    const std::string_view item = script.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (item.empty()) {
      error = "empty item in key script";
      return false;
    }
    if (item[0] == '+') {
      const std::string_view digits = item.substr(1);
      std::uint64_t count = 0;
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
      const bool too_large = ec == std::errc::result_out_of_range;
      if (digits.empty() || (ec != std::errc() && !too_large) ||
          end != digits.data() + digits.size() || digits[0] == '+' || digits[0] == '-') {
        error = ItemError(item, "is not + and a whole number");
        return false;
      }
      if (too_large || count > kMostPolls) {
        error = ItemError(item, "is too large: at most 1000000000000000000 polls");
        return false;
      }
      // Each count fits, but not all of them together: the sum is at fault, not this item.
      if (release_at + count > kMostPolls) {
        error = "the key script's counts add up to more than 1000000000000000000 polls (at " +
                QuotedPrefix(item) + ")";
        return false;
      }
      release_at += count;
    } else if (item == "ctrl+break") {
      parsed.items.push_back({true, Key{}, release_at});
    } else if (const auto key = KeyForName(item)) {
      parsed.items.push_back({false, *key, release_at});
    } else {
      error = ItemError(item, "is not a key name");
      return false;
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  parsed.end_at = release_at;
  return true;
}

}  // namespace morvane
