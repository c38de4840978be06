// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/page/web_host.h"

#include <emscripten.h>

#include <array>
#include <chrono>
#include <string>

#include "hosts/page/page_keys.h"
#include "platform/keyboard.h"
#include "platform/pc_keyboard/press_on_program_thread.h"
#include "platform/pixel_store.h"

namespace morvane {

namespace {

// How many polls pass between two looks at the clock: a few hundred microseconds of the
// doodling loop, little enough that a look costs nothing measurable.
constexpr std::uint64_t kPollsPerLook = 1 << 16;
// The browser gets its turn once this long has passed since the last one: about a
// display frame, so that the page never stutters and the loop keeps its speed.
constexpr double kTurnEveryMs = 12;

// The page's side (page.js), reached through Module.page.

// The page starts drawing the store through the palette (16 RGB triples).
EM_JS(void, PageShowPicture, (const void* pixels, const void* palette),
      { Module.page.showPicture(pixels, palette); });

// The picture is final: the page draws it one last time and stops drawing.
EM_JS(void, PageGiveBack, (), { Module.page.giveBack(); });

// Suspends the run until the browser has had its turn (a message the page posts to
// itself, which comes after the pending events and, when one is due, a frame).
EM_ASYNC_JS(void, PageTakeTurn, (), { await Module.page.takeTurn(); });

// Suspends the run until the page has an event for it, or until `until_ms` (by
// performance.now) when that is not negative.
EM_ASYNC_JS(void, PageSleep, (double until_ms), { await Module.page.sleep(until_ms); });

// The oldest of the page's key events, written into the buffers as NUL-ended UTF-8:
// its KeyboardEvent.code and .key. The answer packs the kind (1 press, 2 release, 3 a tap
// on the picture, 4 the focus lost), the modifier bits times 8 and, times 256, whether
// the press is a repeat; 0 when there is none.
EM_JS(int, PageNextEvent, (char* code, int code_size, char* key, int key_size),
      { return Module.page.nextEvent(code, code_size, key, key_size); });

// What the page does for the host's own keys: 1 full screen on or off, 2 a screenshot.
EM_JS(void, PageAct, (int what), { Module.page.act(what); });

// The page's title, which names the pace when it is limited.
EM_JS(void, PageSetTitle, (const char* title), { document.title = UTF8ToString(title); });

enum PageEventKind { kNoEvent = 0, kPress = 1, kRelease = 2, kTap = 3, kFocusLost = 4 };
enum PageAction { kToggleFullScreen = 1, kScreenshot = 2 };

}  // namespace

WebHost::WebHost(std::optional<KeyScript> script, std::optional<std::uint64_t> speed,
                 Process& process)
    : pace_(speed), keeper_(pace_) {
  if (script) script_.emplace(std::move(*script), process);
  PageSetTitle(TitleForPace(keeper_.limit()).c_str());
}

bool WebHost::CanShowPicture(std::string&) {
  // The page has its canvas before the program starts.
  return true;
}

void WebHost::ShowPicture(const PixelStore& store, const Palette& palette) {
  static_assert(sizeof(Palette) == 16 * 3);
  PageShowPicture(store.pixels.data(), palette.data());
}

void WebHost::GiveBackDisplay() {
  if (given_back_) return;
  given_back_ = true;
  PageGiveBack();
}

void WebHost::Attend(Keyboard& keyboard) {
  const std::uint64_t polls = keyboard.polls();
  if (script_) {
    script_->Attend(keyboard);
    keyboard.SetAttentionNoLaterThan(polls + kPollsPerLook);
  } else {
    keyboard.SetAttentionAt(polls + kPollsPerLook);
  }
  TakePageEvents(keyboard);
  KeepPace(keyboard);
  if (emscripten_get_now() - last_turn_ms_ >= kTurnEveryMs) {
    PageTakeTurn();
    last_turn_ms_ = emscripten_get_now();
    TakePageEvents(keyboard);
  }
  HoldWhilePaused(keyboard);
}

void WebHost::HoldWhilePaused(Keyboard& keyboard) {
  while (pause_.held()) {
    PageSleep(-1);
    TakePageEvents(keyboard);
    keeper_.Interrupted();
    last_turn_ms_ = emscripten_get_now();
  }
}

void WebHost::IdleUntilInput(Keyboard& keyboard) {
  // A script has its keys ready at their polls: its waits do not sleep.
  if (script_) return;
  keeper_.Interrupted();
  PageSleep(-1);
  last_turn_ms_ = emscripten_get_now();
  // The next poll takes what came.
  keyboard.CallAttention();
}

void WebHost::KeepPace(Keyboard& keyboard) {
  const std::uint64_t polls = keyboard.polls();
  if (keeper_.Update(polls, Clock::now())) PageSetTitle(TitleForPace(keeper_.limit()).c_str());
  if (const auto until = keeper_.BatchWait(polls, Clock::now())) {
    const double wait_ms = std::chrono::duration<double, std::milli>(*until - Clock::now()).count();
    if (wait_ms > 0) {
      // The browser has its turn while the loop waits; an event of the page cuts it short.
      PageSleep(emscripten_get_now() + wait_ms);
      last_turn_ms_ = emscripten_get_now();
      TakePageEvents(keyboard);
    }
  }
  if (const auto batch_end = keeper_.batch_ends_at()) keyboard.SetAttentionNoLaterThan(*batch_end);
}

void WebHost::TakePageEvents(Keyboard& keyboard) {
  std::array<char, 32> code{};
  std::array<char, 32> key{};
  for (;;) {
    const int event = PageNextEvent(code.data(), code.size(), key.data(), key.size());
    const int kind = event & 7;
    if (kind == kNoEvent) break;
    const KeyPosition position = PositionOfCode(code.data());
    switch (kind) {
      case kPress: {
        const unsigned bits = static_cast<unsigned>(event >> 3) & 31;
        const KeyModifiers modifiers = ModifiersOfPage(bits, position, key.data());
        Act(presses_.Press(position, TypedCharacterOf(key.data(), modifiers), modifiers,
                           (event & 256) != 0),
            keyboard);
        break;
      }
      case kRelease:
        Act(presses_.Release(position), keyboard);
        break;
      case kTap:
        // A tap on the picture is the space bar, pressed and let go.
        Act(presses_.Press(KeyPosition::kSpace, U' ', {}, false), keyboard);
        Act(presses_.Release(KeyPosition::kSpace), keyboard);
        break;
      case kFocusLost:
        presses_.FocusLost();
        break;
      default:
        break;
    }
  }
}

void WebHost::Act(const KeyPressReader::Action& action, Keyboard& keyboard) {
  using Kind = KeyPressReader::Action::Kind;
  // With a script, what the program sees comes from the script alone; the page's own keys
  // still work.
  const bool for_the_program =
      action.kind == Kind::kKey || action.kind == Kind::kBreak || action.kind == Kind::kPause;
  if (script_ && for_the_program) return;
  if (ActOnPress(action, keyboard, pause_, pace_)) return;
  switch (action.kind) {
    case Kind::kFullScreen:
      PageAct(kToggleFullScreen);
      break;
    case Kind::kScreenshot:
      PageAct(kScreenshot);
      break;
    case Kind::kRecord:
      // A page writes no files, and records nothing.
    default:
      break;
  }
}

}  // namespace morvane
