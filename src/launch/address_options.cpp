// SPDX-License-Identifier: GPL-2.0-or-later
#include "launch/address_options.h"

#include <algorithm>
#include <set>
#include <vector>

#include "launch/host_option_table.h"
#include "platform/process.h"

namespace morvane {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes the address's escapes: "%XX" is the byte XX, '+' a blank. False for a '%' not
// followed by two hex digits.
bool Unescape(std::string_view text, std::string& plain) {
  plain.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      plain += ' ';
    } else if (text[i] != '%') {
      plain += text[i];
    } else {
      const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
      const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
      if (high < 0 || low < 0) return false;
      plain += static_cast<char>(high * 16 + low);
      i += 2;
    }
  }
  return true;
}

// An option's name in an address: its name on the command line without the "--".
std::string_view AddressName(const HostOptionDescription& option) {
  return option.name.substr(2);
}

const HostOptionDescription* FindAddressOption(std::string_view name) {
  for (const HostOptionDescription& option : kHostOptionTable) {
    if (option.in_address && AddressName(option) == name) return &option;
  }
  return nullptr;
}

// "clock, keys, speed, stats": the names an address takes, in alphabetical order.
std::string KnownNames() {
  std::vector<std::string_view> names;
  for (const HostOptionDescription& option : kHostOptionTable) {
    if (option.in_address) names.push_back(AddressName(option));
  }
  std::sort(names.begin(), names.end());
  std::string known;
  for (const std::string_view name : names) {
    if (!known.empty()) known += ", ";
    known += name;
  }
  return known;
}

}  // namespace

bool ParseAddressOptions(std::string_view query, HostOptions& options, std::string& error) {
  options = HostOptions{};
  std::set<std::string> seen;
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    if (pair.empty()) continue;
    const std::size_t equals = pair.find('=');
    std::string name, value;
    const std::string_view raw_value =
        equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
    if (!Unescape(pair.substr(0, equals), name) || !Unescape(raw_value, value)) {
      error = "the address has a bad escape in " + QuotedPrefix(pair) +
              " (a '%' must be followed by two hex digits)";
      return false;
    }
    const HostOptionDescription* known = FindAddressOption(name);
    if (known == nullptr) {
      error =
          "the address option " + QuotedPrefix(name) + " is unknown (known: " + KnownNames() + ")";
      return false;
    }
    if (!seen.insert(name).second) {
      error = "the address option " + name + " is given twice";
      return false;
    }
    if (known->value.empty() && !value.empty()) {
      error = "the address option " + name + " takes no value";
      return false;
    }
    std::string why;
    if (!known->read(value, options, why)) {
      // An address may be of any length: the value is quoted in part.
      error = RefusalLine(*known, name, name + "=" + QuotedPrefix(value), why);
      // A '+' of a key script written as such reads as a blank in an address.
      if (known->name == "--keys" && raw_value.find('+') != std::string_view::npos) {
        error += " (write '+' as %2B)";
      }
      return false;
    }
  }
  if (options.screensaver_minutes && !options.screensaver) {
    error = "the address option screensaver-minutes works only with screensaver";
    return false;
  }
  return true;
}

}  // namespace morvane
