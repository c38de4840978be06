// SPDX-License-Identifier: GPL-2.0-or-later
// The host options and the key script on any input. An argument list either parses into
// options that hang together or is refused with a message of one line; a key script that
// parses has its items and release points where its text puts them. The input's first byte
// chooses: an argument list (arguments separated by NUL bytes) or a key script on its own.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "launch/host_options.h"
#include "platform/keyboard.h"
#include "platform/pc_keyboard/pc_keys.h"

namespace {

// Writes the message to stderr and aborts, which the fuzzer records as a crash together with the
// input. Because it never returns, code after a failed check may rely on what was checked, such as
// an index being in range or a piece not being empty.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// A refusal has to explain itself on one line, so line feeds, tabs and the other control
// characters fail here. Bytes from 0x80 up pass, which lets a message quote UTF-8 text; the cast
// to unsigned char keeps them from comparing as negative numbers where char is signed.
void CheckMessage(const std::string& message, const std::string& context) {
  if (message.empty()) Fail(context + ": refused without a message");
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) Fail(context + ": message has control characters: " + message);
  }
}

// A parsed script against its text, read here piece by piece: every piece is a key name,
// ctrl+break, or + and digits, and each item is released at 1 plus the counts before it.
void CheckScript(std::string_view text, const morvane::KeyScript& script) {
  // The release point that the next item must have. For "space,+1000,x" the space is due at 1, the
  // count raises this to 1001, x is due at 1001 and the script must end at 1001.
  std::uint64_t release_at = 1;
  std::size_t item = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece =
        text.substr(start, comma == std::string_view::npos ? text.size() - start : comma - start);
    // Has to come before piece[0] is read. It also catches an accepted empty script, since an
    // empty text still yields one empty piece.
    if (piece.empty()) Fail("an empty piece was accepted");
    if (piece[0] == '+') {
      if (piece.size() == 1) Fail("accepted count " + std::string(piece));
      std::uint64_t count = 0;
      for (const char c : piece.substr(1)) {
        if (c < '0' || c > '9') Fail("accepted count " + std::string(piece));
        // Tested before the multiplication, so that count * 10 + 9, the largest possible next
        // value, still fits in 64 bits and the model itself cannot wrap round.
        if (count > (UINT64_MAX - 9) / 10) Fail("accepted huge count " + std::string(piece));
        count = count * 10 + static_cast<std::uint64_t>(c - '0');
      }
      // The subtraction cannot wrap because release_at is at least 1 and only grows; passing this
      // check means the addition below cannot overflow.
      if (count > UINT64_MAX - release_at) Fail("accepted huge count " + std::string(piece));
      release_at += count;
    } else {
      // Guards the index on the next line. Items are taken strictly in text order, and counts use
      // up none of them.
      if (item >= script.items.size()) Fail("too few items for " + std::string(text));
      const morvane::KeyScript::Item& parsed = script.items[item++];
      if (parsed.release_at != release_at) Fail("release point of " + std::string(piece));
      if (piece == "ctrl+break") {
        if (!parsed.is_break) Fail("ctrl+break is not a break");
      } else {
        const auto key = morvane::KeyForName(piece);
        // The test for a missing key comes first, so *key is only read when the name was found.
        if (!key || parsed.is_break || !(parsed.key == *key))
          Fail("item " + std::string(piece) + " is not its key");
      }
    }
    if (comma == std::string_view::npos) break;
    // After a trailing comma, start equals the size of the text; substr still allows that and
    // gives an empty piece, which fails on the next round.
    start = comma + 1;
  }
  if (item != script.items.size()) Fail("too many items for " + std::string(text));
  // Counts after the last item matter too: "x,+5" releases x at 1 and ends at 6.
  if (script.end_at != release_at) Fail("end of " + std::string(text));
  // kNever is kept for scripts without an end, so the end of a parsed script has to lie below it.
  if (script.end_at >= morvane::Keyboard::kNever) Fail("a script that never ends");
}

// First tests the rules that tie the accepted options to each other, then writes them out as a new
// argument list, parses that and compares the two results. The second half finds values that were
// accepted but cannot be expressed again.
void CheckOptions(const std::vector<std::string>& args, const morvane::HostOptions& options) {
  std::string context = "options";
  // The brackets show where each argument begins and ends in a failure message, even when it is
  // empty or contains spaces.
  for (const std::string& arg : args) context += " [" + arg + "]";
  if (options.key_script && !options.headless) Fail(context + ": a key script in a window");
  if (options.headless && (options.scale || options.fullscreen || options.verbose))
    Fail(context + ": window options with --headless");
  // Help and version are let through because they are accepted without a script.
  if (options.headless && !options.key_script && !options.help && !options.version)
    Fail(context + ": --headless without a key script");
  // A time of day lies within the 86,400,000 ms of one day, in steps of 10 ms. The --clock text
  // written below has only hundredths of a second, so a finer value would be lost on the way.
  if (options.clock_ms_of_day &&
      (*options.clock_ms_of_day < 0 || *options.clock_ms_of_day >= 86'400'000 ||
       *options.clock_ms_of_day % 10 != 0))
    Fail(context + ": clock " + std::to_string(*options.clock_ms_of_day));
  if (options.scale && (*options.scale < 1 || *options.scale > 64)) Fail(context + ": scale");
  if (options.speed && *options.speed < 1) Fail(context + ": speed");
  if (options.snapshot_dir && options.snapshot_dir->empty()) Fail(context + ": snapshot");
  if (options.record_file && options.record_file->empty()) Fail(context + ": record");
  if (options.record_every &&
      (!options.record_file || !options.headless || *options.record_every < 1 ||
       *options.record_every > 1'000'000'000'000ULL))
    Fail(context + ": record-every " + std::to_string(*options.record_every));
  if (const auto& script = options.key_script) {
    // Equal release points are allowed, since items with no count between them share one; only a
    // step backwards fails.
    std::uint64_t last = 1;
    for (const auto& item : script->items) {
      if (item.release_at < last) Fail(context + ": release points go back");
      last = item.release_at;
    }
    if (script->end_at < last) Fail(context + ": the script ends before its last item");
  }

  // The same options written out again in one canonical form parse to the same.
  std::vector<std::string> again;
  if (options.headless) again.push_back("--headless");
  // The script itself is not written out again; any script stands in for it.
  if (options.key_script) again.push_back("--keys=+1");
  if (options.verbose) again.push_back("--verbose");
  if (options.stats) again.push_back("--stats");
  if (options.fullscreen) again.push_back("--fullscreen");
  if (options.help) again.push_back("--help");
  if (options.version) again.push_back("--version");
  if (options.snapshot_dir) again.push_back("--snapshot=" + options.snapshot_dir->string());
  if (options.scale) again.push_back("--scale=" + std::to_string(*options.scale));
  if (options.speed) again.push_back("--speed=" + std::to_string(*options.speed));
  if (options.record_file) again.push_back("--record=" + options.record_file->string());
  if (options.record_every)
    again.push_back("--record-every=" + std::to_string(*options.record_every));
  if (options.clock_ms_of_day) {
    const std::int64_t ms = *options.clock_ms_of_day;
    char text[32];
    // For example, 45,296,780 ms is written as 12:34:56.78. The range checked above keeps the
    // hours at two digits, so the text always fits the buffer.
    std::snprintf(text, sizeof text, "--clock=%02d:%02d:%02d.%02d",
                  static_cast<int>(ms / 3'600'000), static_cast<int>(ms / 60'000 % 60),
                  static_cast<int>(ms / 1000 % 60), static_cast<int>(ms / 10 % 100));
    again.push_back(text);
  }
  morvane::HostOptions reparsed;
  std::string error;
  if (!morvane::ParseHostOptions(again, reparsed, error)) {
    Fail(context + ": written out again, refused: " + error);
  }
  // The key script is left out of the comparison because the second list carried only the
  // substitute.
  if (reparsed.headless != options.headless || reparsed.stats != options.stats ||
      reparsed.fullscreen != options.fullscreen || reparsed.verbose != options.verbose ||
      reparsed.help != options.help || reparsed.version != options.version ||
      reparsed.snapshot_dir != options.snapshot_dir || reparsed.scale != options.scale ||
      reparsed.speed != options.speed || reparsed.clock_ms_of_day != options.clock_ms_of_day ||
      reparsed.record_file != options.record_file || reparsed.record_every != options.record_every)
    Fail(context + ": written out again, parsed differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  // An empty input has no choosing byte, and the size - 1 below would wrap round.
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  // Only the lowest bit counts: an input starting with the character 1 (0x31) is a key script, one
  // starting with 0 (0x30) an argument list. A script may contain NUL bytes, as its length comes
  // from the view and not from a terminator.
  if (bytes[0] & 1) {
    morvane::KeyScript script;
    std::string error;
    if (morvane::KeyScript::Parse(input, script, error)) {
      CheckScript(input, script);
    } else {
      CheckMessage(error, "key script");
    }
    return 0;
  }
  std::vector<std::string> args;
  std::size_t start = 0;
  // Splitting keeps empty arguments, so a NUL at the end adds one more empty argument, and an
  // input of just the choosing byte gives a list of one empty argument, not an empty list.
  for (;;) {
    const std::size_t nul = input.find('\0', start);
    args.emplace_back(
        input.substr(start, nul == std::string_view::npos ? input.size() - start : nul - start));
    if (nul == std::string_view::npos) break;
    start = nul + 1;
  }
  morvane::HostOptions options;
  std::string error;
  if (morvane::ParseHostOptions(args, options, error)) {
    CheckOptions(args, options);
  } else {
    CheckMessage(error, "options");
  }
  return 0;
}
