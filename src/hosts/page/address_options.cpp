// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/page/address_options.h"

#include <set>

#include "launch/host_options.h"
#include "platform/process.h"

namespace morvane {

namespace {

// Cuts the query at each '&' and each pair at its first '=', and only then undoes the escapes, so
// that a "%26" or "%3D" inside a value stays part of it. The name is checked next, then the value
// is converted into its field. Parsing stops at the first error, and the options then still hold
// what earlier pairs set.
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
      // Both digits must lie inside the text: "%4" has size 2, so 0 + 2 < 2 fails and both halves
      // become -1. "%41" gives 4 * 16 + 1 = 65, an 'A'.
      const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
      const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
      if (high < 0 || low < 0) return false;
      plain += static_cast<char>(high * 16 + low);
      i += 2;
    }
  }
  return true;
}

}  // namespace

bool ParseAddressOptions(std::string_view query, AddressOptions& options, std::string& error) {
  options = AddressOptions{};
  std::set<std::string> seen;
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    // Without the npos case, end + 1 would wrap to 0 and the last pair would be read forever.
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
    if (name != "clock" && name != "keys" && name != "speed" && name != "stats") {
      error = "the address option " + QuotedPrefix(name) +
              " is unknown (known: clock, keys, speed, stats)";
      return false;
    }
    // The name is compared after unescaping, so a name spelled with escapes still counts as the
    // same one.
    if (!seen.insert(name).second) {
      error = "the address option " + name + " is given twice";
      return false;
    }
    if (name == "stats") {
      // "stats=" passes just as "stats" does, since both leave the value empty.
      if (!value.empty()) {
        error = "the address option stats takes no value";
        return false;
      }
      options.stats = true;
      continue;
    }
    if (name == "clock") {
      options.clock_ms_of_day = ParseClockTime(value);
      if (!options.clock_ms_of_day) {
        error = "clock=" + QuotedPrefix(value) + " is not a time of day HH:MM:SS or HH:MM:SS.hh";
        return false;
      }
    } else if (name == "keys") {
      KeyScript script;
      std::string script_error;
      if (!KeyScript::Parse(value, script, script_error)) {
        // The raw value is searched because in the unescaped one a '+' has already become a blank,
        // and a "%2B" has become a '+'.
        error = "keys: " + script_error;
        // A '+' of the script written as such reads as a blank in an address.
        if (raw_value.find('+') != std::string_view::npos) error += " (write '+' as %2B)";
        return false;
      }
      options.key_script = std::move(script);
    } else {
      options.speed = ParseSpeed(value);
      if (!options.speed) {
        error =
            "speed=" + QuotedPrefix(value) + " is not a whole number of passes per second from 1";
        return false;
      }
    }
  }
  return true;
}

}  // namespace morvane
