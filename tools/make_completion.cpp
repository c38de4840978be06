// SPDX-License-Identifier: GPL-2.0-or-later
// make_completion OUTPUT
//
// Writes OUTPUT, the bash completion of morvane: the options from the host option table
// that --help prints from, and after --keys every key name the key script accepts, item
// after item. An option's value is completed by its placeholder: SCRIPT with key names,
// DIR with folders, FILE with files, FILE.gif with GIF files and folders, a list of words
// ("blocks|ascii") with those words, anything else not at all. On failure it prints one line to
// standard error and exits with status 1 (2 for bad usage).

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "launch/host_option_table.h"
#include "platform/pc_keyboard/pc_keys.h"

namespace {

using morvane::HostOptionDescription;
using morvane::kHostOptionTable;

// Every item of a key script that names a key: each base name alone and with each
// modifier for which the keyboard queues a key, and ctrl+break.
std::vector<std::string> KeyScriptNames() {
  constexpr std::pair<std::string_view, morvane::KeyModifier> kModifiers[] = {
      {"", morvane::KeyModifier::kNone},
      {"shift+", morvane::KeyModifier::kShift},
      {"ctrl+", morvane::KeyModifier::kCtrl},
      {"alt+", morvane::KeyModifier::kAlt}};
  std::vector<std::string> names;
  for (const auto& [prefix, modifier] : kModifiers) {
    for (const std::string_view base : morvane::KeyBaseNames()) {
      if (morvane::KeyFor(base, modifier)) names.push_back(std::string(prefix) + std::string(base));
    }
  }
  names.push_back("ctrl+break");
  return names;
}

// The words as one shell word in single quotes, from the next line on, in lines of at
// most 90 columns.
std::string WordList(const std::vector<std::string>& words) {
  constexpr std::string_view kIndent = "    ";
  std::string list = "'";
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty() && kIndent.size() + line.size() + 1 + word.size() > 90) {
      list += "\n" + std::string(kIndent) + line;
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  return list + "\n" + std::string(kIndent) + line + "'";
}

// How the value of an option is completed, by its placeholder.
struct ValueCompletion {
  std::string_view placeholder;
  std::string_view command;
};
constexpr ValueCompletion kValueCompletions[] = {{"SCRIPT", "_morvane_keys"},
                                                 {"DIR", "_filedir -d"},
                                                 {"FILE", "_filedir"},
                                                 {"FILE.gif", "_filedir gif"}};

// Whether the placeholder lists the value's words, as "blocks|ascii".
bool IsChoice(std::string_view placeholder) {
  if (placeholder.find('|') == std::string_view::npos) return false;
  for (const char c : placeholder) {
    if (c != '|' && (c < 'a' || c > 'z')) return false;
  }
  return true;
}

bool HasValueCompletion(std::string_view placeholder) {
  if (IsChoice(placeholder)) return true;
  for (const ValueCompletion& completion : kValueCompletions) {
    if (completion.placeholder == placeholder) return true;
  }
  return false;
}

// The options with a value whose placeholder `wanted` accepts, as a case pattern
// ("--a|--b"), or empty when there are none.
template <typename Wanted>
std::string OptionPattern(Wanted wanted) {
  std::string pattern;
  for (const HostOptionDescription& option : kHostOptionTable) {
    if (option.value.empty() || !wanted(option.value)) continue;
    if (!pattern.empty()) pattern += '|';
    pattern += option.name;
    if (!option.short_name.empty()) pattern += "|" + std::string(option.short_name);
  }
  return pattern;
}

std::string CaseBranch(const std::string& pattern, std::string_view command) {
  if (pattern.empty()) return "";
  std::string branch = "    " + pattern + ")\n";
  if (!command.empty()) branch += "      " + std::string(command) + "\n";
  return branch + "      return\n      ;;\n";
}

std::string CompletionScript() {
  std::vector<std::string> options;
  for (const HostOptionDescription& option : kHostOptionTable) {
    if (!option.short_name.empty()) options.emplace_back(option.short_name);
    options.emplace_back(option.name);
  }
  std::string script =
      "# SPDX-License-Identifier: GPL-2.0-or-later\n"
      "# bash completion for morvane, made by make_completion from the host option table and\n"
      "# the keyboard's key names.\n"
      "\n"
      "# The current item of a key script, after the items already typed.\n"
      "_morvane_keys() {\n"
      "  local typed=${cur%\"${cur##*,}\"} item=${cur##*,}\n"
      "  [[ $item == +* ]] && return\n"
      "  local names=" +
      WordList(KeyScriptNames()) +
      "\n"
      "  COMPREPLY=($(compgen -P \"$typed\" -W \"$names\" -- \"$item\"))\n"
      "  compopt -o nospace\n"
      "}\n"
      "\n"
      "_morvane() {\n"
      "  local cur prev words cword split\n"
      "  _init_completion -s || return\n"
      "\n"
      "  case $prev in\n";
  for (const ValueCompletion& completion : kValueCompletions) {
    script += CaseBranch(
        OptionPattern([&](std::string_view value) { return value == completion.placeholder; }),
        completion.command);
  }
  for (const HostOptionDescription& option : kHostOptionTable) {
    if (!IsChoice(option.value)) continue;
    std::string words(option.value);
    for (char& c : words) c = c == '|' ? ' ' : c;
    script += CaseBranch(std::string(option.name),
                         "COMPREPLY=($(compgen -W \"" + words + "\" -- \"$cur\"))");
  }
  script += CaseBranch(
      OptionPattern([](std::string_view value) { return !HasValueCompletion(value); }), "");
  script +=
      "  esac\n"
      "  $split && return\n"
      "\n"
      "  local options=" +
      WordList(options) +
      "\n"
      "  COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
      "} &&\n"
      "  complete -F _morvane morvane\n";
  return script;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_completion OUTPUT\n";
    return 2;
  }
  const std::filesystem::path output = argv[1];
  std::ofstream out(output, std::ios::binary);
  out << CompletionScript();
  out.close();
  if (!out) {
    std::error_code ignored;
    std::filesystem::remove(output, ignored);
    std::cerr << "make_completion: " << output.string() << ": cannot write\n";
    return 1;
  }
  return 0;
}
