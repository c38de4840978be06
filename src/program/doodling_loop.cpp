// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/doodling_loop.h"

#include <cstddef>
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
  // quiet; or the walker's pixels need the view port's test; or the record says that the
  // walker bounced, which makes the next colour check a change. Rare, and one flag for all:
  // such passes check the colour, plot with the test and poll through PollKey, which is
  // right in every case.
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
          keyboard.has_news() || !WalkerStaysInView(home) || home.state.bounced != 0};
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

// The walker as the quiet passes hold it: its column, and its pixel's address in the
// picture, which a step moves by a row and a column at once, so that the pixel costs no
// address arithmetic and the row is tested on the address. The walker stays in the walk
// area, inside the picture, while they run.
struct QuietWalker {
  std::uint32_t random_state;
  int x;
  ColorNumber* pixel;
};

// MoveWalker on the quiet walker: the two draws and the moves. The pass's count and budget
// are the poll count's (see RunQuietPasses).
inline void QuietStep(QuietWalker& walker) {
  const StepMoves moves = DrawStepMoves(walker.random_state);
  walker.x = walker.x + moves.x;
  walker.pixel = walker.pixel + moves.x + moves.y * PixelStore::kWidth;
}

// The colour check on the quiet walker, which stood in its area: a change may be due if
// the walker may now stand on a wall (and so bounces) or if this pass spends the budget.
// `area_top` is the first pixel of the area's top row.
inline bool ColorChangeMayBeDue(const QuietWalker& walker, const ColorNumber* area_top,
                                std::uint64_t poll, std::uint64_t budget_spent_at) {
  constexpr auto kAreaRows = static_cast<std::size_t>(kWalkArea.bottom - kWalkArea.top + 1);
  return static_cast<unsigned>(walker.x - kWalkArea.left) > kWalkArea.right - kWalkArea.left ||
         static_cast<std::size_t>(walker.pixel - area_top) >= kAreaRows * PixelStore::kWidth ||
         poll == budget_spent_at;
}

// The same for the walker given back: it stood in its area before its moves.
bool ColorChangeMayBeDue(const FastWalk& walk) {
  return MayBeOnAWall(walk.x, walk.y) || walk.steps_left == 0;
}

// The graphics position when quiet passes stop: the last pixel's point. The walker's, when
// they stopped before a poll; when they stopped after a pass's moves, where its step
// began if a pass before it plotted, otherwise the screen's own. Out of line, so that the
// passes keep nothing of theirs for it.
[[gnu::noinline]] void GiveBackLastPoint(GraphicsScreen& screen, const FastWalk& walk,
                                         std::uint64_t passes) {
  if (!ColorChangeMayBeDue(walk)) {
    screen.SetLastPoint(walk.x, walk.y);
  } else if (passes > 1) {
    const StepMoves moves = MovesOfLastStep(walk.random_state);
    screen.SetLastPoint(walk.x - moves.x, walk.y - moves.y);
  }
}

// Passes for as long as each needs nothing but a few registers, the picture and the
// keyboard's attention point. They stop in a pass: after its moves, when a colour change
// may be due (the rest of the pass is the caller's), or before its poll, when that is not
// quiet; which of the two the walker given back tells. Every pass takes one step, so
// between two events the steps, the budget and the pixel count follow from the poll
// count, which alone is counted; and the last pixel's point is the walker's, so it is given
// back to the screen only when the passes stop. Out of line and calling nothing, so that
// the passes are compiled on their own, whatever the events around them call; and with one
// way out, so that the passes' tests stay branches of their own.
[[gnu::noinline]] void RunQuietPasses(LoopRegisters& registers, GraphicsScreen& screen,
                                      const Keyboard& keyboard) {
  FastWalk& walk = registers.walk;
  PixelStore& picture = screen.store();
  const ColorNumber* const area_top = picture.Row(kWalkArea.top);
  const ColorNumber color = registers.color;
  const std::uint64_t first_poll = registers.polls;
  // The poll of the pass whose step spends the budget: 1 to 10000 passes away as a pass
  // begins, since the pass that spends it renews it with its colour pick.
  const std::uint64_t budget_spent_at = first_poll + static_cast<std::uint64_t>(walk.steps_left);
  QuietWalker walker{walk.random_state, walk.x, picture.Row(walk.y) + walk.x};
  std::uint64_t polls = first_poll;
  for (;;) {
    QuietStep(walker);
    if (ColorChangeMayBeDue(walker, area_top, polls + 1, budget_spent_at)) [[unlikely]]
      break;
    *walker.pixel = color;
    if (!keyboard.BeforeAttention(polls + 1)) [[unlikely]]
      break;
    ++polls;
  }
  // The passes that took their step; the last one's poll is still to come.
  const std::uint64_t passes = polls + 1 - first_poll;
  walk.random_state = walker.random_state;
  walk.x = walker.x;
  walk.y = static_cast<int>((walker.pixel - picture.Row(0)) / PixelStore::kWidth);
  walk.steps_left = walk.steps_left - static_cast<int>(passes);
  walk.pixel_count = AddPasses(walk.pixel_count, passes);
  registers.polls = polls;
  GiveBackLastPoint(screen, walk, passes);
}

}  // namespace

// Out of line of the program's flow, which is large (on the page every function on the way
// to a wait also saves and restores itself around it), so that the passes are compiled
// among the few values of their own.
[[gnu::noinline]] void RunDoodlingLoop(WalkerState& state, Services& services) {
  GraphicsScreen& screen = services.screen;
  const Keyboard& keyboard = services.platform.keyboard;
  const LoopHome home{state, services};
  LoopRegisters loop = TakeRegisters(home);
  // Each pass: the walk step, the colour check, the pixel, the poll. Quiet passes run in
  // RunQuietPasses; the pass they stop in goes on here, and a pass that must check, plot
  // or poll the plain way runs here.
  for (;;) {
    const bool plain = loop.plain_pass;
    if (plain) {
      MoveWalker(loop.walk);
    } else {
      RunQuietPasses(loop, screen, keyboard);
    }
    if (plain || ColorChangeMayBeDue(loop.walk)) {
      // The rest of the pass after its moves: the walk step's wall tests, the colour
      // check, the pixel, the poll.
      BounceOffTheWalls(loop.walk);
      if (ColorChangeDue(loop.walk)) loop = PickNewColorBetween(loop, home);
      PlotAtWalker(screen, loop);
      if (CountQuietPoll(loop, keyboard)) continue;
    }
    const PollResult poll = PollKeyBetween(loop, home);
    if (poll.key) break;
    loop = poll.loop;
  }
}

}  // namespace morvane
