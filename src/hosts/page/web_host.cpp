// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/page/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include "hosts/page/page_keys.h"
#include "hosts/page/picture_text.h"
#include "platform/keyboard.h"
#include "platform/pc_keyboard/press_on_program_thread.h"
#include "platform/pixel_store.h"

namespace morvane {

namespace {

// How many polls pass between two looks at the page: a few hundred microseconds of the
// doodling loop, little enough that a look costs nothing measurable.
constexpr std::uint64_t kPollsPerLook = 1 << 16;
// While the program runs, its picture's label is brought up to date once this long has
// passed (the colour's name changes faster than anyone reads it); at a key wait at once.
constexpr double kDescribeEveryMs = 500;

// The page's side (page.js), reached through Module.page.

// The page starts drawing the store through the palette (16 RGB triples).
EM_JS(void, PageShowPicture, (const void* pixels, const void* palette),
      { Module.page.showPicture(pixels, palette); });

// The picture is final: the page draws it one last time and stops drawing.
EM_JS(void, PageGiveBack, (), { Module.page.giveBack(); });

// Whether the browser should have its turn: a display frame is due, or an event waits.
EM_JS(int, PageTurnDue, (), { return Module.page.turnDue() ? 1 : 0; });

// Suspends the run until the browser has had its turn (a message the page posts to
// itself, which comes after the pending events and, when one is due, a frame).
EM_ASYNC_JS(void, PageTakeTurn, (), { await Module.page.takeTurn(); });

// Suspends the run until the page has an event for it, or until `until_ms` (by
// performance.now) when that is not negative.
EM_ASYNC_JS(void, PageSleep, (double until_ms), { await Module.page.sleep(until_ms); });

// The oldest of the page's key events, written into the buffers as NUL-ended UTF-8:
// its KeyboardEvent.code and .key. The answer packs the kind (PageEventKind), the
// modifier bits (or the control) times 8 and, times 256, whether the press is a repeat;
// 0 when there is none.
EM_JS(int, PageNextEvent, (char* code, int code_size, char* key, int key_size),
      { return Module.page.nextEvent(code, code_size, key, key_size); });

// What the page does for the host's own keys: 1 full screen on or off, 2 a screenshot.
EM_JS(void, PageAct, (int what), { Module.page.act(what); });

// The page's title and its status under the picture, which name the pace when it is
// limited (the pace is empty at full speed).
EM_JS(void, PageShowPace, (const char* title, const char* pace),
      { Module.page.showPace(UTF8ToString(title), UTF8ToString(pace)); });

// Whether the program is held (PageHold): the status says so for Pause, and the page's
// body for scripts.
EM_JS(void, PageShowHeld, (int hold), { Module.page.showHeld(hold); });

// The label of the picture: what it says, for those who cannot see it.
EM_JS(void, PageDescribe, (const char* label), { Module.page.describe(UTF8ToString(label)); });

enum PageEventKind {
  kNoEvent = 0,
  kPress = 1,
  kRelease = 2,
  kTap = 3,  // a tap or a click on the page
  kFocusLost = 4,
  kControl = 5,  // one of the page's controls (PageControl)
  kHidden = 6,   // the page can no longer be seen
  kShown = 7,    // nor any longer hidden
};
enum PageControl { kControlPause = 1, kControlSlower = 2, kControlFaster = 3 };
enum PageHold { kNotHeld = 0, kHeldByPause = 1, kHeldWhileHidden = 2 };
enum PageAction { kToggleFullScreen = 1, kScreenshot = 2 };

// The picture's text as one label, its lines read one after the other.
std::string LabelOf(const std::string& text) {
  if (text.empty()) return "MORVANE";
  std::string label = "MORVANE: ";
  for (const char c : text) {
    if (c != '\n') {
      label += c;
    } else if (label.back() == '.' || label.back() == ':') {
      label += ' ';
    } else {
      label += ". ";
    }
  }
  return label;
}

}  // namespace

WebHost::WebHost(std::optional<KeyScript> script, std::optional<std::uint64_t> speed,
                 Process& process, bool unattended)
    : unattended_(unattended), pace_(speed), keeper_(pace_) {
  if (script) script_.emplace(std::move(*script), process);
  ShowPace();
}

bool WebHost::CanShowPicture(std::string&) {
  // The page has its canvas before the program starts.
  return true;
}

void WebHost::ShowPicture(const PixelStore& store, const Palette& palette) {
  static_assert(sizeof(Palette) == 16 * 3);
  store_ = &store;
  PageShowPicture(store.pixels.data(), palette.data());
}

void WebHost::GiveBackDisplay() {
  if (given_back_) return;
  given_back_ = true;
  Describe();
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
  // What came during a wait.
  TakePageEvents(keyboard);
  KeepPace(keyboard);
  if (PageTurnDue() != 0) {
    PageTakeTurn();
    TakePageEvents(keyboard);
    if (emscripten_get_now() - described_ms_ >= kDescribeEveryMs) Describe();
  }
  HoldWhilePaused(keyboard);
}

void WebHost::HoldWhilePaused(Keyboard& keyboard) {
  PageHold shown = kNotHeld;
  while (pause_.held() || hidden_) {
    // A hidden page holds too, but its status says nothing of it: no one sees it.
    const PageHold hold = pause_.held() ? kHeldByPause : kHeldWhileHidden;
    if (hold != shown) {
      shown = hold;
      PageShowHeld(hold);
      Describe();
    }
    PageSleep(-1);
    TakePageEvents(keyboard);
    keeper_.Interrupted();
  }
  if (shown != kNotHeld) PageShowHeld(kNotHeld);
}

void WebHost::IdleUntilInput(Keyboard& keyboard) {
  // A script has its keys ready at their polls: its waits do not sleep.
  if (script_) return;
  Describe();
  keeper_.Interrupted();
  PageSleep(-1);
  // The next poll takes what came.
  keyboard.CallAttention();
}

void WebHost::IdleUntilInputBy(Keyboard& keyboard, Clock::time_point until) {
  if (script_) return;
  Describe();
  keeper_.Interrupted();
  const double wait_ms = std::chrono::duration<double, std::milli>(until - Clock::now()).count();
  PageSleep(emscripten_get_now() + std::max(wait_ms, 0.0));
  keyboard.CallAttention();
}

void WebHost::ShowPace() {
  const std::uint64_t limit = keeper_.limit();
  const std::string title = TitleForPace(limit);
  // The status names the pace as the title does, without the program's name.
  const std::string pace =
      limit == LivePace::kFullSpeed ? "" : "Pace: " + title.substr(title.find(" - ") + 3);
  PageShowPace(title.c_str(), pace.c_str());
}

void WebHost::Describe() {
  described_ms_ = emscripten_get_now();
  if (store_ == nullptr) return;
  std::string label = LabelOf(PictureText(*store_));
  if (label == label_) return;
  label_ = std::move(label);
  PageDescribe(label_.c_str());
}

void WebHost::KeepPace(Keyboard& keyboard) {
  const std::uint64_t polls = keyboard.polls();
  if (keeper_.Update(polls, Clock::now())) ShowPace();
  if (const auto until = keeper_.BatchWait(polls, Clock::now())) {
    const double wait_ms = std::chrono::duration<double, std::milli>(*until - Clock::now()).count();
    if (wait_ms > 0) {
      // The browser has its turn while the loop waits; an event of the page cuts it short.
      PageSleep(emscripten_get_now() + wait_ms);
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
      case kControl: {
        // The controls beside the picture act as their keys do.
        using Kind = KeyPressReader::Action::Kind;
        KeyPressReader::Action action;
        switch ((event >> 3) & 31) {
          case kControlPause:
            action.kind = Kind::kPause;
            break;
          case kControlSlower:
            action.kind = Kind::kSlower;
            break;
          case kControlFaster:
            action.kind = Kind::kFaster;
            break;
          default:
            break;
        }
        Act(action, keyboard);
        break;
      }
      case kHidden:
        hidden_ = true;
        break;
      case kShown:
        hidden_ = false;
        break;
      default:
        break;
    }
  }
}

void WebHost::Act(const KeyPressReader::Action& action, Keyboard& keyboard) {
  using Kind = KeyPressReader::Action::Kind;
  // Unattended, any key, tap or control ends the run, as a screensaver ends.
  if (unattended_ && action.kind != Kind::kNothing) {
    keyboard.RequestEnd();
    return;
  }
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
