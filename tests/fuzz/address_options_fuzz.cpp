// SPDX-License-Identifier: GPL-2.0-or-later
// The page's address options on any query. A query either parses into options that hold
// together or is refused with a message of one line that stays a line's length, whatever
// the query's; and the same query with its bytes written as %XX escapes means the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "launch/address_options.h"
#include "platform/keyboard.h"

namespace {

[[noreturn]] void Fail(const std::string& what, std::string_view query) {
  std::fprintf(stderr, "%s (query of %zu bytes: %.200s)\n", what.c_str(), query.size(),
               std::string(query).c_str());
  std::abort();
}

// A refusal's message: there, of one line without control characters, and no longer than
// a line or two, however long the query (a bad item is quoted in part).
void CheckMessage(const std::string& message, std::string_view query) {
  if (message.empty()) Fail("refused without a message", query);
  if (message.size() > 400)
    Fail("a message of " + std::to_string(message.size()) + " bytes", query);
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) Fail("a message with control characters: " + message, query);
  }
}

void CheckOptions(const morvane::HostOptions& options, std::string_view query) {
  // An address takes only what a page can do: no window, no files.
  if (options.headless || options.terminal || options.snapshot_dir || options.record_file ||
      options.record_every || options.scale || options.fullscreen || options.verbose ||
      options.help || options.version)
    Fail("an option that no address takes", query);
  if (options.clock_ms_of_day &&
      (*options.clock_ms_of_day < 0 || *options.clock_ms_of_day >= 86'400'000 ||
       *options.clock_ms_of_day % 10 != 0))
    Fail("clock " + std::to_string(*options.clock_ms_of_day), query);
  if (options.speed && (*options.speed < 1 || *options.speed > 1'000'000'000'000ULL))
    Fail("speed " + std::to_string(*options.speed), query);
  if (const auto& script = options.key_script) {
    std::uint64_t last = 1;
    for (const auto& item : script->items) {
      if (item.release_at < last) Fail("release points go back", query);
      last = item.release_at;
    }
    if (script->end_at < last || script->end_at >= morvane::Keyboard::kNever)
      Fail("the script's end", query);
  }
}

// The query with every byte but the separators ('&', '=') and what is already an escape or a
// blank ('%' and the two bytes after it, '+') written as %XX: the same options, byte for byte.
std::string Escaped(std::string_view query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (std::size_t i = 0; i < query.size(); ++i) {
    const char c = query[i];
    if (c == '%') {
      escaped += query.substr(i, 3);
      i += 2;
    } else if (c == '&' || c == '=' || c == '+') {
      escaped += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      escaped += '%';
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 15];
    }
  }
  return escaped;
}

bool SameScript(const std::optional<morvane::KeyScript>& a,
                const std::optional<morvane::KeyScript>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  if (a->end_at != b->end_at || a->items.size() != b->items.size()) return false;
  for (std::size_t i = 0; i < a->items.size(); ++i) {
    const auto& x = a->items[i];
    const auto& y = b->items[i];
    if (x.is_break != y.is_break || x.release_at != y.release_at || !(x.key == y.key)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view query(reinterpret_cast<const char*>(bytes), size);
  morvane::HostOptions options;
  std::string error;
  const bool parsed = morvane::ParseAddressOptions(query, options, error);
  if (parsed) {
    CheckOptions(options, query);
  } else {
    CheckMessage(error, query);
  }

  const std::string escaped = Escaped(query);
  morvane::HostOptions again;
  std::string again_error;
  const bool parsed_again = morvane::ParseAddressOptions(escaped, again, again_error);
  if (parsed_again != parsed) Fail("escaped, it parses differently: " + again_error, query);
  if (parsed && (again.clock_ms_of_day != options.clock_ms_of_day || again.speed != options.speed ||
                 again.stats != options.stats || !SameScript(again.key_script, options.key_script)))
    Fail("escaped, it gives other options", query);
  return 0;
}
