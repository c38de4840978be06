// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/doodling_loop.h"

#include <cstdint>

#include "program/color_picker.h"
#include "program/fast_walk.h"

namespace morvane {

namespace {

// What the doodling loop holds in registers between two events (a colour pick, a poll
// that is not quiet): the walker and the generator's state (see FastWalk), the colour as
// the picture holds it, the keyboard's poll count, and whether the passes must plot and poll
// the plain way. An event gives them back to the record, the
// generator and the keyboard before its call and takes them again after it, so every
// call sees, and may change, the values of the plain loop.
struct LoopRegisters {
  FastWalk walk;
  ColorNumber color;  // as the picture holds it
  std::uint64_t polls;
  // The keyboard has news (a key waiting, the end of the run), so the next poll is not
  // quiet; or the walker's pixels need the view port's test. Rare, and one flag for both,
  // so that the pass keeps one register for it: such passes plot with the test and poll
  // through PollKey, which is right in either case.
  bool plain_pass;
};

// Where the events give the registers back: one pointer for the loop to keep.
struct LoopHome {
  WalkerState& state;
  Services& services;
};

// Whether every pixel the walker plots until the next event lies in the view port: the
// walk keeps a walker that stands in its area (x 21 to 618, y 21 to 428) there, so it is
// enough that it stands there now and that the view port holds the area.
bool WalkerStaysInView(const LoopHome& home) {
  const WalkerState& state = home.state;
  return state.x >= kWalkArea.left && state.x <= kWalkArea.right && state.y >= kWalkArea.top &&
         state.y <= kWalkArea.bottom &&
         home.services.screen.ViewPortHolds(kWalkArea.left, kWalkArea.top, kWalkArea.right,
                                            kWalkArea.bottom);
}

LoopRegisters TakeRegisters(const LoopHome& home) {
  const Keyboard& keyboard = home.services.platform.keyboard;
  return {TakeWalk(home.state, home.services.random),
          GraphicsScreen::PixelColor(ColorArgument(home.state.color)), keyboard.polls(),
          keyboard.has_news() || !WalkerStaysInView(home)};
}

void GiveBackRegisters(const LoopRegisters& loop, const LoopHome& home) {
  GiveBackWalk(loop.walk, home.state, home.services.random);
  home.services.platform.keyboard.CountQuietPolls(loop.polls);
}

// CheckColorChange's test on the registers: the budget is spent or the walker bounced.
bool ColorChangeDue(const FastWalk& walk) {
  return walk.steps_left == 0 || walk.bounced;
}

// A colour pick in the middle of a pass, with everything given back around it. Out of
// line, and the registers passed by value: the pass keeps them in registers only while
// nothing outside it can take their address.
[[gnu::noinline]] LoopRegisters PickNewColorBetween(LoopRegisters loop, const LoopHome& home) {
  GiveBackRegisters(loop, home);
  PickNewColor(home.state, home.services);
  return TakeRegisters(home);
}

// PlotPixel at the walker, without the view port's test where it cannot fail.
void PlotAtWalker(GraphicsScreen& screen, const LoopRegisters& loop) {
  if (!loop.plain_pass) [[likely]] {
    screen.PlotPixelInside(loop.walk.x, loop.walk.y, loop.color);
  } else {
    screen.PlotWholePixel(loop.walk.x, loop.walk.y, static_cast<int>(loop.color));
  }
}

// The poll when it is quiet: only the count in the register goes up. The attention point
// is read again at every poll, for another thread's call for attention.
bool CountQuietPoll(LoopRegisters& loop, const Keyboard& keyboard) {
  if (loop.plain_pass || !keyboard.BeforeAttention(loop.polls + 1)) return false;
  ++loop.polls;
  return true;
}

// Any other poll: PollKey itself, with everything given back around it. A key ends the
// loop; otherwise the loop goes on from the registers given back.
struct PollResult {
  bool key;
  LoopRegisters loop;
};
[[gnu::noinline]] PollResult PollKeyBetween(LoopRegisters loop, const LoopHome& home) {
  GiveBackRegisters(loop, home);
  const bool key = CompareText(home.services.console.PollKey(), Text()) != 0;
  return {key, TakeRegisters(home)};
}

// What ends a run of quiet passes.
enum class LoopEvent { kColorChange, kPoll };

// Passes for as long as each needs nothing but the registers, the picture and the
// keyboard's attention point: until a colour change is due (after the step, before the
// pixel) or a poll is not quiet. Out of line and calling nothing, so that the passes are
// compiled on their own, whatever the events around them call.
[[gnu::noinline]] LoopEvent RunQuietPasses(LoopRegisters& registers, GraphicsScreen& screen,
                                           const Keyboard& keyboard) {
  LoopRegisters loop = registers;
  for (;;) {
    FastWalkStep(loop.walk);
    if (ColorChangeDue(loop.walk)) [[unlikely]] {
      registers = loop;
      return LoopEvent::kColorChange;
    }
    PlotAtWalker(screen, loop);
    if (!CountQuietPoll(loop, keyboard)) [[unlikely]] {
      registers = loop;
      return LoopEvent::kPoll;
    }
  }
}

}  // namespace

void RunDoodlingLoop(WalkerState& state, Services& services) {
  GraphicsScreen& screen = services.screen;
  const Keyboard& keyboard = services.platform.keyboard;
  const LoopHome home{state, services};
  LoopRegisters loop = TakeRegisters(home);
  // Each pass: the walk step, the colour check, the pixel, the poll.
  for (;;) {
    if (RunQuietPasses(loop, screen, keyboard) == LoopEvent::kColorChange) {
      // The rest of the pass.
      loop = PickNewColorBetween(loop, home);
      PlotAtWalker(screen, loop);
      if (CountQuietPoll(loop, keyboard)) continue;
    }
    const PollResult poll = PollKeyBetween(loop, home);
    if (poll.key) break;
    loop = poll.loop;
  }
}

}  // namespace morvane
