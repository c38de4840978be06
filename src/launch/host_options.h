// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc_keyboard/key_script.h"

namespace morvane {

// The host's own options. With none, the program runs in a window exactly as it always
// did; each option adds a way to script, check or watch it.
struct HostOptions {
  bool headless = false;                              // --headless
  bool terminal = false;                              // --terminal
  bool ascii_symbols = false;                         // --terminal-symbols ascii
  std::optional<std::int64_t> clock_ms_of_day;        // --clock HH:MM:SS[.hh]
  std::optional<KeyScript> key_script;                // --keys SCRIPT (headless only)
  std::optional<std::filesystem::path> snapshot_dir;  // --snapshot DIR
  bool stats = false;                                 // --stats
  std::optional<int> scale;                           // --scale N (window only)
  bool fullscreen = false;                            // --fullscreen (window only)
  std::optional<std::uint64_t> speed;                 // --speed N passes per second
  std::optional<std::filesystem::path> record_file;   // --record FILE.gif
  std::optional<std::uint64_t> record_every;          // --record-every N polls (headless)
  bool verbose = false;                               // --verbose (window only)
  bool screensaver = false;                           // --screensaver
  std::optional<int> screensaver_minutes;             // --screensaver-minutes N
  bool root = false;                                  // --root, -root (window only)
  std::optional<std::uint64_t> window_id;             // --window-id ID, -window-id ID
  bool help = false;                                  // --help, -h
  bool version = false;                               // --version

  // Whether the run is unattended: asked for, or implied by a window to draw into.
  bool unattended() const { return screensaver || root || window_id; }
};

// The pace of the doodling loop the options ask for, in passes a second: --speed, or the
// unattended mode's own on a host with real time; none for full speed. (Headless, the
// unattended mode counts its seconds in polls of that pace, but does not wait for them.)
std::optional<std::uint64_t> PaceOf(const HostOptions& options);

// The polls between two frames of a headless recording when --record-every is not given.
inline constexpr std::uint64_t kDefaultRecordEvery = 100'000;

// Parses the arguments after the program name, each option by its row of the host option
// table. False, with `error` a one-line message naming what was wrong, for an unknown
// option, one given twice, a missing or bad value, or options that do not go together.
bool ParseHostOptions(const std::vector<std::string>& args, HostOptions& options,
                      std::string& error);

// The text printed by --help.
std::string UsageText();

}  // namespace morvane
