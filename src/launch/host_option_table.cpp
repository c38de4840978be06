// SPDX-License-Identifier: GPL-2.0-or-later
#include "launch/host_option_table.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <system_error>

#include "platform/pc_keyboard/key_script.h"

namespace morvane {

namespace {

// Turns the text of each option's value into a field of HostOptions, and holds the table of
// options that the command line, a page's address and the help text share. A parser finds a row
// and calls its reader with the value; the reader checks the text before it writes, so a refused
// value leaves the options as they were. After a refusal, RefusalLine fills in the row's own
// pattern to make the message. The readers of numbers and times rest on small parsers that check
// the range as well as the form.
bool TwoDigits(const std::string& text, std::size_t at, int limit, int& value) {
  if (at + 2 > text.size()) return false;
  const char a = text[at];
  const char b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return false;
  value = (a - '0') * 10 + (b - '0');
  // The limit itself is excluded: 24 takes an hour of "23" and refuses "24". The value is written
  // even when it is out of range, so a caller may use it only after true.
  return value < limit;
}

// A whole number from 1 up to `most`, digits only.
template <typename Number>
bool ParseCount(const std::string& text, Number most, Number& value) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so the test of the end refuses
  // "12x". A number too large for the type sets ec, and one that fits the type but not the option,
  // such as 1441 minutes, fails against the limit.
  return ec == std::errc() && end == text.data() + text.size() && value >= 1 && value <= most;
}

}  // namespace

bool ParseWindowId(std::string_view text, std::uint64_t& id) {
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    // Only the prefix selects base 16: "0x1F" is 31, while "1F" is read as decimal, stops at the F
    // and is refused for the text left over.
    base = 16;
    text.remove_prefix(2);
  }
  // A bare "0x" is empty by now and is refused here. The cast is needed because isxdigit is
  // undefined for a negative char, which a byte above 127 can be.
  if (text.empty() || !std::isxdigit(static_cast<unsigned char>(text[0]))) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id, base);
  return ec == std::errc() && end == text.data() + text.size() && id >= 1 && id <= 0xFFFF'FFFF;
}

namespace {

// --- The readers of the rows ---

template <bool HostOptions::*flag>
bool SetFlag(const std::string&, HostOptions& options, std::string&) {
  // The field is a template argument, so each flag gets a function of its own with the plain
  // signature that the table stores. The value can be ignored because both parsers refuse a
  // non-empty one for a flag before they call the reader.
  options.*flag = true;
  return true;
}

// "HH:MM:SS" or "HH:MM:SS.hh", into milliseconds since midnight.
bool ReadClock(const std::string& text, HostOptions& options, std::string&) {
  int hour, minute, second, hundredths = 0;
  // The length is settled first, so the separators below can be indexed without further checks. It
  // also leaves no room for a one-digit hour or for trailing text.
  if (text.size() != 8 && text.size() != 11) return false;
  if (!TwoDigits(text, 0, 24, hour) || text[2] != ':' || !TwoDigits(text, 3, 60, minute) ||
      text[5] != ':' || !TwoDigits(text, 6, 60, second))
    return false;
  if (text.size() == 11 && (text[8] != '.' || !TwoDigits(text, 9, 100, hundredths))) return false;
  // The 60LL makes the whole sum 64 bits wide. 12:34:56.78 gives 754 minutes, then 45,296 seconds,
  // then 45,296,000 + 780 = 45,296,780 ms; the short form adds 0 hundredths.
  options.clock_ms_of_day = ((hour * 60LL + minute) * 60 + second) * 1000 + hundredths * 10;
  return true;
}

bool ReadKeys(const std::string& text, HostOptions& options, std::string& why) {
  KeyScript script;
  // The script is parsed into a local and moved over only on success. On failure the parser's
  // words go out through `why`, which this row's refusal pattern shows.
  if (!KeyScript::Parse(text, script, why)) return false;
  options.key_script = std::move(script);
  return true;
}

bool ReadSnapshotDir(const std::string& text, HostOptions& options, std::string&) {
  // An empty text does get here, from "--snapshot=" or an empty argument, and must not become a
  // path that counts as given.
  if (text.empty()) return false;
  options.snapshot_dir = text;
  return true;
}

bool ReadSpeed(const std::string& text, HostOptions& options, std::string&) {
  std::uint64_t speed = 0;
  // The type is spelled out because uint64_t need not be the same type as the ULL literal, and the
  // template could then not deduce one Number from both. The readers that pass int literals and
  // int variables need no such help.
  if (!ParseCount<std::uint64_t>(text, 1'000'000'000'000ULL, speed)) return false;
  options.speed = speed;
  return true;
}

bool ReadRecordFile(const std::string& text, HostOptions& options, std::string&) {
  if (text.empty()) return false;
  options.record_file = text;
  return true;
}

bool ReadRecordEvery(const std::string& text, HostOptions& options, std::string&) {
  std::uint64_t every = 0;
  if (!ParseCount<std::uint64_t>(text, 1'000'000'000'000ULL, every)) return false;
  options.record_every = every;
  return true;
}

bool ReadScreensaverMinutes(const std::string& text, HostOptions& options, std::string&) {
  int minutes = 0;
  if (!ParseCount(text, 1440, minutes)) return false;
  options.screensaver_minutes = minutes;
  return true;
}

bool ReadWindowId(const std::string& text, HostOptions& options, std::string&) {
  std::uint64_t id = 0;
  if (!ParseWindowId(text, id)) return false;
  options.window_id = id;
  return true;
}

bool ReadTerminalSymbols(const std::string& text, HostOptions& options, std::string&) {
  if (text != "blocks" && text != "ascii") return false;
  // "blocks" stores the value the field has by default, so the field alone can't tell whether the
  // option was given. ParseHostOptions looks into its set of seen names for that.
  options.ascii_symbols = text == "ascii";
  return true;
}

bool ReadScale(const std::string& text, HostOptions& options, std::string&) {
  int scale = 0;
  if (!ParseCount(text, 64, scale)) return false;
  options.scale = scale;
  return true;
}

// An empty value marks a flag: the parsers then refuse a value instead of asking for one. A row
// whose reader can fail needs a refusal, or its error message would be empty. Names must begin
// with "--", since the address form drops the first two characters and the command line splits at
// '=' only after that prefix. The designated initializers have to keep the order of the struct's
// fields.
constexpr HostOptionDescription kRows[] = {
    {.name = "--headless",
     .summary = "run without a window (the picture is kept in memory)",
     .read = SetFlag<&HostOptions::headless>},
    {.name = "--terminal",
     .summary = "show the picture in this terminal (chosen by itself when no display\n"
                "server is reachable and standard input and output are a terminal)",
     .read = SetFlag<&HostOptions::terminal>},
    {.name = "--keys",
     .value = "SCRIPT",
     .summary = "(headless) type keys from a script, e.g. space,+1000,space,space\n"
                "items: key names (a-z 0-9 space enter esc tab backspace f1-f12\n"
                "up down left right home end pgup pgdn ins del minus equals\n"
                "lbracket rbracket semicolon quote backquote backslash comma\n"
                "period slash, with shift+, ctrl+ or alt+), ctrl+break, and\n"
                "+N to let N polls pass",
     .read = ReadKeys,
     .refusal = "{option}: {why}",
     .in_address = true},
    {.name = "--clock",
     .value = "HH:MM:SS[.hh]",
     .summary = "freeze the local time of day at that time",
     .read = ReadClock,
     .refusal = "{given} is not a time of day HH:MM:SS or HH:MM:SS.hh",
     .in_address = true},
    {.name = "--snapshot",
     .value = "DIR",
     .summary = "write wait-1.png, wait-2.png and exit.png into DIR",
     .read = ReadSnapshotDir,
     .refusal = "{option} needs a folder name"},
    {.name = "--stats",
     .summary = "print the doodling loop's passes and speed at the end",
     .read = SetFlag<&HostOptions::stats>,
     .in_address = true},
    {.name = "--speed",
     .value = "N",
     .summary = "doodle at most N passes per second (3000: a trail to follow);\n"
                "in a window Ctrl+Alt+Minus and Ctrl+Alt+Plus halve and double it",
     .read = ReadSpeed,
     .refusal = "{given} is not a whole number of passes per second from 1",
     .in_address = true},
    {.name = "--record",
     .value = "FILE.gif",
     .summary = "record the run as an animated GIF into FILE.gif",
     .read = ReadRecordFile,
     .refusal = "{option} needs a file name"},
    {.name = "--record-every",
     .value = "N",
     .summary = "(headless) a frame of the recording every N keyboard polls\n"
                "(default 100000), each shown for 1/50 s",
     .read = ReadRecordEvery,
     .refusal = "{given} is not a whole number of polls from 1"},
    {.name = "--terminal-symbols",
     .value = "blocks|ascii",
     .summary = "(terminal) draw with half blocks (blocks, the default) or, for a\n"
                "font without the block characters, with blanks and text (ascii)",
     .read = ReadTerminalSymbols,
     .refusal = "{given} is neither blocks nor ascii"},
    {.name = "--scale",
     .value = "N",
     .summary = "(window) show each pixel N times as large",
     .read = ReadScale,
     .refusal = "{given} is not a whole number from 1 to 64"},
    {.name = "--fullscreen",
     .summary = "(window) start in full screen; Alt+Enter toggles it",
     .read = SetFlag<&HostOptions::fullscreen>},
    {.name = "--verbose",
     .summary = "(window) show the display libraries' own messages and how the\n"
                "picture reaches the screen",
     .read = SetFlag<&HostOptions::verbose>},
    {.name = "--screensaver",
     .summary = "run unattended and without end: each key wait ends by itself after a\n"
                "few seconds, the doodling after some minutes (--screensaver-minutes),\n"
                "then a new run; 20000 passes a second unless --speed says; in a window\n"
                "or a terminal any key (or the mouse, in a window) ends it",
     .read = SetFlag<&HostOptions::screensaver>,
     .in_address = true},
    {.name = "--screensaver-minutes",
     .value = "N",
     .summary = "(unattended) doodle N minutes a run (default 5)",
     .read = ReadScreensaverMinutes,
     .refusal = "{given} is not a whole number of minutes from 1 to 1440",
     .in_address = true},
    {.name = "--root",
     .summary = "(window) as a screensaver's display hack: draw unattended into the window\n"
                "named by XSCREENSAVER_WINDOW, or else into the whole screen (the root\n"
                "window), reading no keys",
     .short_name = "-root",
     .read = SetFlag<&HostOptions::root>},
    {.name = "--window-id",
     .value = "ID",
     .summary = "(window) the same, into the window ID (decimal or 0x hexadecimal)",
     .short_name = "-window-id",
     .read = ReadWindowId,
     .refusal = "{given} is not a window's id (a whole number, decimal or 0x hexadecimal)"},
    {.name = "--help",
     .summary = "show this help and exit",
     .short_name = "-h",
     .read = SetFlag<&HostOptions::help>},
    {.name = "--version",
     .summary = "show the version and exit",
     .read = SetFlag<&HostOptions::version>},
};

}  // namespace

// The span only points at the rows, which are static and live as long as the program. constinit
// has it set at compile time, so the table can be read even while other files' static objects are
// being initialized.
constinit const std::span<const HostOptionDescription> kHostOptionTable(kRows);

// Walks the pattern once from left to right, putting in the text wherever a placeholder begins.
// Inserted text is not scanned again, so a value that itself contains "{why}" appears as typed.
// With given "--clock '25:00:00'", the clock's row yields "--clock '25:00:00' is not a time of day
// HH:MM:SS or HH:MM:SS.hh".
std::string RefusalLine(const HostOptionDescription& row, std::string_view option,
                        std::string_view given, std::string_view why) {
  const std::pair<std::string_view, std::string_view> kWords[] = {
      {"{given}", given}, {"{option}", option}, {"{why}", why}};
  std::string line;
  std::string_view rest = row.refusal;
  while (!rest.empty()) {
    bool replaced = false;
    for (const auto& [word, text] : kWords) {
      if (rest.starts_with(word)) {
        line += text;
        rest.remove_prefix(word.size());
        replaced = true;
        break;
      }
    }
    // Text that starts no placeholder, a stray brace included, is copied one character at a time.
    // Each pass thus shortens the rest, and the loop ends.
    if (!replaced) {
      line += rest.front();
      rest.remove_prefix(1);
    }
  }
  return line;
}

}  // namespace morvane
