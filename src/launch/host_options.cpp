// SPDX-License-Identifier: GPL-2.0-or-later
#include "launch/host_options.h"

#include <algorithm>
#include <set>

#include "launch/host_option_table.h"
#include "platform/process.h"
#include "platform/unattended/unattended_flow.h"

namespace morvane {

namespace {

// Turns the command line into HostOptions, works out the pace those options ask for, and lays out
// the help text. Arguments are matched to rows of the host option table by long or short name, and
// the row's reader stores the value. Rules about options that depend on or exclude each other are
// checked after the last argument, so the order on the command line doesn't matter. The first
// fault ends the parse, with the options left as far as they were filled.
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

bool ParseHostOptions(const std::vector<std::string>& args, HostOptions& options,
                      std::string& error) {
  options = HostOptions{};
  std::set<std::string> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Only a long name is split, and at its first '=', so a value may contain more of them.
    // "-window-id=5" stays whole and is refused as unknown.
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
    // From here on the long name stands for the option, so "-h --help" counts as given twice.
    name = std::string(known->name);
    if (!seen.insert(name).second) {
      error = "option " + name + " given twice";
      return false;
    }
    const bool takes_value = !known->value.empty();
    // "--stats=" is refused too: its value is empty but present.
    if (!takes_value && value) {
      error = "option " + name + " takes no value";
      return false;
    }
    if (takes_value && !value) {
      if (i + 1 >= args.size()) {
        error = "option " + name + " needs a value";
        return false;
      }
      // The next argument is taken as the value whatever it looks like, and moving the index on
      // keeps it from being read as an option.
      value = args[++i];
    }
    const std::string text = value.value_or("");
    std::string why;
    if (!known->read(text, options, why)) {
      error = RefusalLine(*known, name, name + " " + Quoted(text), why);
      return false;
    }
  }
  // The rules from here on run in order and the first one broken is reported. The optional fields
  // count as given when they hold a value, whatever that value is.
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
  // The set of names is asked, not ascii_symbols, which is false both by default and after
  // "--terminal-symbols blocks".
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
  // unattended() is also true for --root and --window-id, so the minutes may go with those as
  // well.
  if (options.screensaver_minutes && !options.unattended()) {
    error = "--screensaver-minutes works only with --screensaver";
    return false;
  }
  if (options.root && options.window_id) {
    error = "--root and --window-id cannot be given together";
    return false;
  }
  // The rule above has ruled out both at once, so naming one of them is exact. --verbose is not in
  // the list below and may be combined with either.
  if (options.root || options.window_id) {
    const char* given = options.root ? "--root" : "--window-id";
    const char* other = options.headless     ? "--headless"
                        : options.terminal   ? "--terminal"
                        : options.scale      ? "--scale"
                        : options.fullscreen ? "--fullscreen"
                                             : nullptr;
    if (other != nullptr) {
      error = std::string(given) + " draws into a window it is handed, which " + other +
              " cannot go with";
      return false;
    }
  }
  // Without a script a headless run has no keyboard at all: it could only end at once.
  if (options.headless && !options.key_script && !options.help && !options.version) {
    error = "--headless needs --keys SCRIPT (the keys to type, e.g. space,+1000,space,space)";
    return false;
  }
  return true;
}

std::optional<std::uint64_t> PaceOf(const HostOptions& options) {
  // An explicit speed wins in every mode: --screensaver with --speed 3000 gives 3000. Headless and
  // unattended without --speed gives none, and HostRun then falls back on kUnattendedPace itself
  // to count its seconds in polls.
  if (options.speed) return options.speed;
  if (options.unattended() && !options.headless) return kUnattendedPace;
  return std::nullopt;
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
  // Two blanks before the name and at least two after it. The longest head, "--terminal-symbols
  // blocks|ascii", has 31 characters, so summaries start after 35.
  const std::string indent(2 + width + 2, ' ');
  for (const HostOptionDescription& option : kHostOptionTable) {
    std::string head = "  " + Head(option);
    // This only ever pads, because the indent is wider than the longest head.
    head.resize(indent.size(), ' ');
    text += head;
    std::string_view summary = option.summary;
    // Each line that ends in '\n' is written here and followed by the indent for the next one. The
    // last line, or the only one, is left for the statement after the loop.
    for (std::size_t end; (end = summary.find('\n')) != std::string_view::npos;) {
      text += std::string(summary.substr(0, end)) + "\n" + indent;
      summary.remove_prefix(end + 1);
    }
    text += std::string(summary) + "\n";
  }
  return text;
}

}  // namespace morvane
