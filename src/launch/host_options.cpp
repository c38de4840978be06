// SPDX-License-Identifier: GPL-2.0-or-later
#include "launch/host_options.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <system_error>

#include "launch/host_option_table.h"
#include "platform/process.h"

namespace morvane {

namespace {

bool TwoDigits(const std::string& text, std::size_t at, int limit, int& value) {
  if (at + 2 > text.size()) return false;
  const char a = text[at];
  const char b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return false;
  value = (a - '0') * 10 + (b - '0');
  return value < limit;
}

// A whole number from 1 up to `most`, digits only.
template <typename Number>
bool ParseCount(const std::string& text, Number most, Number& value) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= 1 && value <= most;
}

const HostOptionDescription* FindOption(std::string_view name) {
  for (const HostOptionDescription& option : kHostOptionTable) {
    if (option.name == name || (!option.short_name.empty() && option.short_name == name)) {
      return &option;
    }
  }
  return nullptr;
}

// "-h, --help", "--clock HH:MM:SS[.hh]": how --help names an option.
std::string Head(const HostOptionDescription& option) {
  std::string head;
  if (!option.short_name.empty()) head = std::string(option.short_name) + ", ";
  head += option.name;
  if (!option.value.empty()) head += " " + std::string(option.value);
  return head;
}

}  // namespace

std::optional<std::int64_t> ParseClockTime(const std::string& text) {
  int hour, minute, second, hundredths = 0;
  if (text.size() != 8 && text.size() != 11) return std::nullopt;
  if (!TwoDigits(text, 0, 24, hour) || text[2] != ':' || !TwoDigits(text, 3, 60, minute) ||
      text[5] != ':' || !TwoDigits(text, 6, 60, second))
    return std::nullopt;
  if (text.size() == 11 && (text[8] != '.' || !TwoDigits(text, 9, 100, hundredths)))
    return std::nullopt;
  return ((hour * 60LL + minute) * 60 + second) * 1000 + hundredths * 10;
}

std::optional<std::uint64_t> ParseSpeed(const std::string& text) {
  std::uint64_t speed = 0;
  if (!ParseCount<std::uint64_t>(text, 1'000'000'000'000ULL, speed)) return std::nullopt;
  return speed;
}

bool ParseHostOptions(const std::vector<std::string>& args, HostOptions& options,
                      std::string& error) {
  options = HostOptions{};
  std::set<std::string> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    if (const auto equals = name.find('=');
        name.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    const HostOptionDescription* known = FindOption(name);
    if (known == nullptr) {
      error = "unknown option " + Quoted(args[i]) + " (see --help)";
      return false;
    }
    name = std::string(known->name);
    if (!seen.insert(name).second) {
      error = "option " + name + " given twice";
      return false;
    }
    const bool takes_value = !known->value.empty();
    if (!takes_value && value) {
      error = "option " + name + " takes no value";
      return false;
    }
    if (takes_value && !value) {
      if (i + 1 >= args.size()) {
        error = "option " + name + " needs a value";
        return false;
      }
      value = args[++i];
    }
    if (name == "--headless") {
      options.headless = true;
    } else if (name == "--terminal") {
      options.terminal = true;
    } else if (name == "--stats") {
      options.stats = true;
    } else if (name == "--fullscreen") {
      options.fullscreen = true;
    } else if (name == "--verbose") {
      options.verbose = true;
    } else if (name == "--help") {
      options.help = true;
    } else if (name == "--version") {
      options.version = true;
    } else if (name == "--clock") {
      options.clock_ms_of_day = ParseClockTime(*value);
      if (!options.clock_ms_of_day) {
        error = "--clock " + Quoted(*value) + " is not a time of day HH:MM:SS or HH:MM:SS.hh";
        return false;
      }
    } else if (name == "--keys") {
      KeyScript script;
      std::string script_error;
      if (!KeyScript::Parse(*value, script, script_error)) {
        error = "--keys: " + script_error;
        return false;
      }
      options.key_script = std::move(script);
    } else if (name == "--snapshot") {
      if (value->empty()) {
        error = "--snapshot needs a folder name";
        return false;
      }
      options.snapshot_dir = *value;
    } else if (name == "--scale") {
      int scale = 0;
      if (!ParseCount(*value, 64, scale)) {
        error = "--scale " + Quoted(*value) + " is not a whole number from 1 to 64";
        return false;
      }
      options.scale = scale;
    } else if (name == "--speed") {
      options.speed = ParseSpeed(*value);
      if (!options.speed) {
        error = "--speed " + Quoted(*value) + " is not a whole number of passes per second from 1";
        return false;
      }
    } else if (name == "--record") {
      if (value->empty()) {
        error = "--record needs a file name";
        return false;
      }
      options.record_file = *value;
    } else if (name == "--terminal-symbols") {
      if (*value != "blocks" && *value != "ascii") {
        error = "--terminal-symbols " + Quoted(*value) + " is neither blocks nor ascii";
        return false;
      }
      options.ascii_symbols = *value == "ascii";
    } else if (name == "--record-every") {
      std::uint64_t every = 0;
      if (!ParseCount<std::uint64_t>(*value, 1'000'000'000'000ULL, every)) {
        error = "--record-every " + Quoted(*value) + " is not a whole number of polls from 1";
        return false;
      }
      options.record_every = every;
    }
  }
  if (options.record_every && !options.record_file) {
    error = "--record-every works only with --record";
    return false;
  }
  if (options.record_every && !options.headless) {
    error = "--record-every works only with --headless; a window takes a frame per frame shown";
    return false;
  }
  if (options.key_script && !options.headless) {
    error = "--keys works only with --headless";
    return false;
  }
  if (options.terminal && options.headless) {
    error = "--terminal and --headless cannot be given together";
    return false;
  }
  if (options.terminal && (options.scale || options.fullscreen || options.verbose)) {
    error = options.scale        ? "--scale works only in a window, not with --terminal"
            : options.fullscreen ? "--fullscreen works only in a window, not with --terminal"
                                 : "--verbose works only in a window, not with --terminal";
    return false;
  }
  if (options.headless && seen.contains("--terminal-symbols")) {
    error = "--terminal-symbols works only in a terminal, not with --headless";
    return false;
  }
  if (options.headless && (options.scale || options.fullscreen || options.verbose)) {
    error = options.scale        ? "--scale works only in a window, not with --headless"
            : options.fullscreen ? "--fullscreen works only in a window, not with --headless"
                                 : "--verbose works only in a window, not with --headless";
    return false;
  }
  // Without a script a headless run has no keyboard at all: it could only end at once.
  if (options.headless && !options.key_script && !options.help && !options.version) {
    error = "--headless needs --keys SCRIPT (the keys to type, e.g. space,+1000,space,space)";
    return false;
  }
  return true;
}

std::string UsageText() {
  std::string text =
      "Usage: morvane [OPTION]...\n"
      "A point wanders at random over a framed field, leaving a trail whose colour\n"
      "changes every 10,000 steps or on a bounce. Any key stops it.\n"
      "\n"
      "With no options it runs in a window, as it always did. Options:\n";
  // Every description starts in one column, two places after the longest option.
  std::size_t width = 0;
  for (const HostOptionDescription& option : kHostOptionTable) {
    width = std::max(width, Head(option).size());
  }
  const std::string indent(2 + width + 2, ' ');
  for (const HostOptionDescription& option : kHostOptionTable) {
    std::string head = "  " + Head(option);
    head.resize(indent.size(), ' ');
    text += head;
    std::string_view summary = option.summary;
    for (std::size_t end; (end = summary.find('\n')) != std::string_view::npos;) {
      text += std::string(summary.substr(0, end)) + "\n" + indent;
      summary.remove_prefix(end + 1);
    }
    text += std::string(summary) + "\n";
  }
  return text;
}

}  // namespace morvane
