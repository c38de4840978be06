// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The manual page's generated sections: the host options from the table that --help prints
// from, and the window's own keys, written as man(7) source and put into the page's
// template in place of the lines "@OPTIONS@" and "@KEYS@".

#include <cctype>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "launch/host_option_table.h"
#include "window_keys.h"

namespace morvane::manual_tool {

// Text as one line of roff: a backslash is printed as one, every '-' is a minus (so that
// options can be copied from the page), and a leading '.' or '\'' is not read as a request.
inline std::string RoffText(std::string_view text) {
  std::string roff;
  if (!text.empty() && (text[0] == '.' || text[0] == '\'')) roff += "\\&";
  for (const char c : text) {
    if (c == '\\') {
      roff += "\\e";
    } else if (c == '-') {
      roff += "\\-";
    } else {
      roff += c;
    }
  }
  return roff;
}

// A line as a sentence: its first letter a capital (unless it opens with something else,
// such as a bracket), a full stop at the end.
inline std::string Sentence(std::string_view line) {
  std::string sentence(line);
  if (!sentence.empty() && std::islower(static_cast<unsigned char>(sentence[0]))) {
    sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
  }
  if (!sentence.empty() && sentence.back() != '.') sentence += '.';
  return sentence;
}

// A summary as the table holds it, its lines wrapped as --help shows them, as one sentence.
inline std::string SummaryText(std::string_view summary) {
  std::string text(summary);
  for (char& c : text) c = c == '\n' ? ' ' : c;
  return Sentence(text);
}

// Roff text in lines of at most 80 columns, broken between words, each line safe to start
// a line of input.
inline std::string WrappedRoff(std::string_view text) {
  std::string wrapped;
  std::string line;
  auto finish_line = [&] {
    if (line.starts_with('.') || line.starts_with('\'')) line.insert(0, "\\&");
    wrapped += line + "\n";
    line.clear();
  };
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string word = RoffText(text.substr(at, end - at));
    at = end + 1;
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > 80) finish_line();
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) finish_line();
  return wrapped;
}

// The tag of an option's paragraph: its names in bold, its value's placeholder in italics,
// as in "-h, --help" or "--clock HH:MM:SS[.hh]".
inline std::string OptionTag(const HostOptionDescription& option) {
  const std::string name = RoffText(option.name);
  const std::string value = RoffText(option.value);
  if (option.short_name.empty()) {
    return value.empty() ? ".B " + name + "\n" : ".BI " + name + " \" " + value + "\"\n";
  }
  std::string tag = "\\fB" + RoffText(option.short_name) + "\\fR, \\fB" + name + "\\fR";
  if (!value.empty()) tag += " \\fI" + value + "\\fR";
  return tag + "\n";
}

// One tagged paragraph per option.
inline std::string OptionsSection(std::span<const HostOptionDescription> options) {
  std::string roff;
  for (const HostOptionDescription& option : options) {
    roff += ".TP\n" + OptionTag(option) + WrappedRoff(SummaryText(option.summary));
  }
  return roff;
}

inline std::string KeysSection(std::span<const WindowKey> keys) {
  std::string roff;
  for (const WindowKey& key : keys) {
    roff += ".TP\n.B " + RoffText(key.keys) + "\n" + WrappedRoff(Sentence(key.action));
  }
  return roff;
}

// A word of the template and what it stands for: "VERSION" for every "@VERSION@".
struct TemplateValue {
  std::string name;
  std::string value;
};

// The first "@NAME@" in the line (NAME of capitals and underscores), or empty.
inline std::string TemplateWord(std::string_view line) {
  for (std::size_t first = line.find('@'); first != std::string_view::npos;
       first = line.find('@', first + 1)) {
    const std::size_t end = line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_", first + 1);
    if (end != std::string_view::npos && end > first + 1 && line[end] == '@') {
      return std::string(line.substr(first, end - first + 1));
    }
  }
  return "";
}

// The template with each line "@OPTIONS@" and "@KEYS@" replaced by its section and every
// "@NAME@" of the values by its value. False, with `error` set, when either line is missing
// (so that a page without its options is never made) or a word is left without a value.
inline bool FillManualPage(std::string_view page_template, std::span<const TemplateValue> values,
                           std::string& page, std::string& error) {
  page.clear();
  bool options_done = false;
  bool keys_done = false;
  std::size_t at = 0;
  while (at < page_template.size()) {
    std::size_t end = page_template.find('\n', at);
    if (end == std::string_view::npos) end = page_template.size();
    std::string line(page_template.substr(at, end - at));
    at = end + 1;
    if (line == "@OPTIONS@") {
      page += OptionsSection(kHostOptionTable);
      options_done = true;
      continue;
    }
    if (line == "@KEYS@") {
      page += KeysSection(kWindowKeyTable);
      keys_done = true;
      continue;
    }
    for (const TemplateValue& value : values) {
      const std::string token = "@" + value.name + "@";
      for (std::size_t found = line.find(token); found != std::string::npos;
           found = line.find(token, found + value.value.size())) {
        line.replace(found, token.size(), value.value);
      }
    }
    if (const std::string word = TemplateWord(line); !word.empty()) {
      error = "no value for " + word;
      return false;
    }
    page += line + "\n";
  }
  if (!options_done || !keys_done) {
    error = options_done ? "the template has no line @KEYS@" : "the template has no line @OPTIONS@";
    return false;
  }
  return true;
}

}  // namespace morvane::manual_tool
