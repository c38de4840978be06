// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/test_rig.h"

#include <stdexcept>

namespace morvane::testing {

namespace {

// Builds the test rig: the key script is parsed first, then the host, keyboard, platform, screen,
// console and services are each made from the parts before them. An empty script skips the parser
// and never ends the run; one that does not parse throws its error out of the rig's constructor.
KeyScript ParseOrThrow(const std::string& keys) {
  KeyScript script;
  std::string error;
  if (!keys.empty() && !KeyScript::Parse(keys, script, error)) throw std::invalid_argument(error);
  if (keys.empty()) {
    // No script: no key ever comes, and nothing ends the run by itself.
    script.end_at = Keyboard::kNever;
  }
  return script;
}

}  // namespace

// Members are built in the order the header declares them, so a part must be declared after those
// it uses. The environment's lambda holds `this`, so the rig must stay at its address.
TestRig::TestRig(const std::string& keys, std::int64_t clock_ms,
                 std::map<std::string, std::string> env)
    : variables(std::move(env)),
      environment([this](const std::string& name) -> std::optional<std::string> {
        const auto it = variables.find(name);
        if (it == variables.end()) return std::nullopt;
        return it->second;
      }),
      record(),
      clock(clock_ms),
      host(std::make_unique<HeadlessHost>(ParseOrThrow(keys), process)),
      keyboard(std::make_unique<Keyboard>(*host, record)),
      platform(std::make_unique<Platform>(
          Platform{store, *host, *keyboard, clock, environment, process, record})),
      screen(std::make_unique<GraphicsScreen>(*platform, cursor)),
      console(std::make_unique<TextConsole>(*platform, *screen, cursor)),
      random(std::make_unique<RandomGenerator>(*platform)),
      services(std::make_unique<Services>(Services{*platform, *screen, *console, *random})) {}

int CountColor(const PixelStore& store, int x1, int y1, int x2, int y2, int color) {
  int count = 0;
  // Equal corners cover one pixel; reversed ones give 0.
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) count += store.At(x, y) == color;
  return count;
}

}  // namespace morvane::testing
