// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's input reader on any bytes, as a terminal (or a paste, or a terminal's late
// answers) may send them. The same bytes give the same keys however they are split between
// reads: fed at once, in pieces of random sizes, and a byte at a time. Once the Esc wait is
// over nothing is held back but a paste under way, and once a paste's wait is over, nothing. Each
// event takes at least one byte, and each press names a key or a character. The keys go on through
// the PC keyboard's rules, as the terminal host sends them.
//
// The input: a byte that seeds the pieces' sizes, a byte that repeats the rest (once below
// 248; from 248 on, until the bytes are 2^(n - 238) in all, 1 KiB to 128 KiB: a run of Esc
// bytes, a string or a paste of any length), then the bytes themselves.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/terminal_input.h"
#include "platform/pc_keyboard/key_press_reader.h"

namespace {

using morvane::TerminalEvent;
using morvane::TerminalInput;
using Clock = TerminalInput::Clock;

const Clock::time_point kStart{};
// Past every wait of the reader's.
const Clock::time_point kWaitsOver = kStart + TerminalInput::kPasteWait;

[[noreturn]] void Fail(const char* what, std::size_t size) {
  std::fprintf(stderr, "terminal input (%zu bytes): %s\n", size, what);
  std::abort();
}

// What the reader makes of the bytes, read in pieces of these sizes (the last piece takes
// what is left), all at one time, then with the waits over.
std::vector<TerminalEvent> EventsOf(std::string_view bytes, std::uint32_t seed, bool one_by_one) {
  TerminalInput input;
  std::vector<TerminalEvent> events;
  std::uint32_t state = seed * 2654435761u + 1;
  for (std::size_t at = 0; at < bytes.size();) {
    state = state * 1664525u + 1013904223u;
    const std::size_t piece = one_by_one ? 1 : 1 + (state >> 8) % 4099;
    input.Feed(bytes.substr(at, piece), kStart);
    at += piece;
    while (const auto event = input.Next(kStart)) events.push_back(*event);
  }
  // Past the Esc wait only a paste may still be held; past the paste's wait, nothing.
  while (const auto event = input.Next(kStart + TerminalInput::kEscapeWait)) {
    events.push_back(*event);
  }
  if (input.Deadline() && !input.InPaste()) Fail("held after the Esc wait", bytes.size());
  while (const auto event = input.Next(kWaitsOver)) events.push_back(*event);
  if (input.Deadline() || input.InPaste()) Fail("something is held after the waits", bytes.size());
  if (input.Next(kWaitsOver + TerminalInput::kPasteWait)) Fail("an event after all", bytes.size());
  return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view body(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::string bytes;
  if (!body.empty()) {
    const std::size_t least = data[1] < 248 ? 0 : std::size_t{1} << (data[1] - 248 + 10);
    const std::size_t repeats = 1 + least / body.size();
    bytes.reserve(body.size() * repeats);
    for (std::size_t i = 0; i < repeats; ++i) bytes.append(body);
  }

  const std::vector<TerminalEvent> whole = EventsOf(bytes, 0, false);
  if (whole.size() > bytes.size()) Fail("more events than bytes", bytes.size());
  if (EventsOf(bytes, data[0], false) != whole) Fail("pieces read otherwise", bytes.size());
  if (EventsOf(bytes, 0, true) != whole) Fail("single bytes read otherwise", bytes.size());

  morvane::KeyPressReader reader;
  for (const TerminalEvent& event : whole) {
    if (event.kind != TerminalEvent::Kind::kPress) continue;
    if (event.position == morvane::KeyPosition::kNone && event.typed == 0) {
      Fail("a press of no key and no character", bytes.size());
    }
    reader.Press(event.position, event.typed, event.modifiers, false);
  }
  return 0;
}
