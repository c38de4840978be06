// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/window_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/window/keyboard_link.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/run_watcher.h"

namespace morvane {
namespace {

using ForTheWindow = WindowEvents::ForTheWindow;

// A host and a watcher the keyboard never calls here: the test delivers through the link
// itself.
class UnusedHost final : public Host {
 public:
  bool CanShowPicture(std::string&) override { return true; }
  void ShowPicture(const PixelStore&, const Palette&) override {}
  void GiveBackDisplay() override {}
  void Attend(Keyboard&) override {}
  void IdleUntilInput(Keyboard&) override {}
};

class UnusedWatcher final : public RunWatcher {
 public:
  void KeyWaitBegins() override {}
  void KeyTaken(std::uint64_t) override {}
  void ProgramEnds(std::uint64_t) override {}
};

SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = keycode;
  event.key.keysym.mod = mod;
  return event;
}
SDL_Event Down(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod = KMOD_NONE) {
  return KeyEvent(SDL_KEYDOWN, scancode, keycode, mod);
}
SDL_Event Up(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod = KMOD_NONE) {
  return KeyEvent(SDL_KEYUP, scancode, keycode, mod);
}
SDL_Event Window(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = id;
  return event;
}

// The window's events on one side of the link, the program's keyboard on the other.
struct Link {
  explicit Link(bool keyboard_known = true) {
    keyboard.SetAttentionAt(Keyboard::kNever);
    if (keyboard_known) link.Know(keyboard);
  }
  // What the window is told of each event, in turn.
  std::vector<ForTheWindow> Handle(const std::vector<SDL_Event>& events_in) {
    std::vector<ForTheWindow> told;
    for (const SDL_Event& event : events_in) told.push_back(events.Handle(event));
    return told;
  }
  // The keys the program is given at its attention point, in order.
  std::vector<Key> Delivered() {
    link.Deliver(keyboard);
    std::vector<Key> keys;
    while (!keyboard.queue_empty()) keys.push_back(keyboard.TakeKey());
    return keys;
  }

  UnusedHost host;
  UnusedWatcher watcher;
  Keyboard keyboard{host, watcher};
  LivePace pace{3000};
  KeyboardLink link;
  WindowEvents events{link, pace};
};

constexpr Key kA{'a', 0x1E};
constexpr Uint16 kCtrlAlt = KMOD_LCTRL | KMOD_LALT;

// Each event: what the window is told, what reaches the program, and whether the program's
// thread is called to its attention point for it.
TEST(WindowEventsTest, EachEventGoesToTheProgramOrToTheWindow) {
  struct Case {
    const char* what;
    SDL_Event event;
    ForTheWindow told;
    std::vector<Key> keys;
    bool break_raised;
    bool end_requested;
    bool attention;
  };
  const Case cases[] = {
      {"a", Down(SDL_SCANCODE_A, SDLK_a), ForTheWindow::kNothing, {kA}, false, false, true},
      {"a let go", Up(SDL_SCANCODE_A, SDLK_a), ForTheWindow::kNothing, {}, false, false, false},
      {"shift alone",
       Down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT),
       ForTheWindow::kNothing,
       {},
       false,
       false,
       false},
      {"ctrl+pause",
       Down(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL),
       ForTheWindow::kNothing,
       {},
       true,
       false,
       false},
      {"alt+enter",
       Down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT),
       ForTheWindow::kToggleFullScreen,
       {},
       false,
       false,
       false},
      {"print screen",
       Down(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN),
       ForTheWindow::kScreenshot,
       {},
       false,
       false,
       false},
      {"ctrl+alt+s",
       Down(SDL_SCANCODE_S, SDLK_s, kCtrlAlt),
       ForTheWindow::kScreenshot,
       {},
       false,
       false,
       false},
      {"ctrl+alt+r",
       Down(SDL_SCANCODE_R, SDLK_r, kCtrlAlt),
       ForTheWindow::kRecord,
       {},
       false,
       false,
       false},
      {"pause",
       Down(SDL_SCANCODE_PAUSE, SDLK_PAUSE),
       ForTheWindow::kNothing,
       {},
       false,
       false,
       true},
      {"the window closed",
       Window(SDL_WINDOWEVENT_CLOSE),
       ForTheWindow::kRedraw,
       {},
       false,
       true,
       true},
      {"quit", SDL_Event{SDL_QUIT}, ForTheWindow::kNothing, {}, false, true, true},
      {"exposed", Window(SDL_WINDOWEVENT_EXPOSED), ForTheWindow::kRedraw, {}, false, false, false},
      {"focus lost",
       Window(SDL_WINDOWEVENT_FOCUS_LOST),
       ForTheWindow::kRedraw,
       {},
       false,
       false,
       false},
      {"a new size",
       Window(SDL_WINDOWEVENT_SIZE_CHANGED),
       ForTheWindow::kSizeChanged,
       {},
       false,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Link link;
    EXPECT_EQ(link.Handle({c.event}), std::vector<ForTheWindow>{c.told});
    EXPECT_EQ(link.keyboard.attention_due(), c.attention);
    EXPECT_EQ(link.keyboard.break_requested(), c.break_raised);
    EXPECT_EQ(link.Delivered(), c.keys);
    EXPECT_EQ(link.keyboard.end_requested(), c.end_requested);
  }
}

// The pace keys change the pace, which the program's thread makes at its attention point.
TEST(WindowEventsTest, ThePaceKeysHalveAndDoubleThePaceAtTheNextAttentionPoint) {
  Link link;
  link.Handle({Down(SDL_SCANCODE_MINUS, SDLK_MINUS, kCtrlAlt)});
  EXPECT_TRUE(link.keyboard.attention_due());
  EXPECT_TRUE(link.pace.Apply(std::nullopt));
  EXPECT_EQ(link.pace.limit(), 1500u);
  link.keyboard.SetAttentionAt(Keyboard::kNever);
  link.Handle({Down(SDL_SCANCODE_EQUALS, SDLK_EQUALS, kCtrlAlt | KMOD_LSHIFT),
               Down(SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, kCtrlAlt)});
  EXPECT_TRUE(link.keyboard.attention_due());
  EXPECT_TRUE(link.pace.Apply(std::nullopt));
  EXPECT_EQ(link.pace.limit(), 6000u);
  EXPECT_TRUE(link.Delivered().empty()) << "a pace key reached the program";
}

// Alt with pad digits types the character when Alt is let go; a window that loses the focus
// meanwhile forgets the digits.
TEST(WindowEventsTest, AltWithPadDigitsTypesOnTheReleaseUnlessTheFocusIsLost) {
  const std::vector<SDL_Event> digits = {Down(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT),
                                         Down(SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_LALT),
                                         Down(SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_LALT)};
  Link typed;
  typed.Handle(digits);
  EXPECT_TRUE(typed.Delivered().empty()) << "typed before Alt was let go";
  typed.Handle({Up(SDL_SCANCODE_LALT, SDLK_LALT)});
  EXPECT_EQ(typed.Delivered(), (std::vector<Key>{{'A', 0}}));

  Link forgotten;
  forgotten.Handle(digits);
  forgotten.Handle({Window(SDL_WINDOWEVENT_FOCUS_LOST), Up(SDL_SCANCODE_LALT, SDLK_LALT)});
  EXPECT_TRUE(forgotten.Delivered().empty());
}

// Before the program's first attention point the keyboard is not known: what comes waits
// for it there, the break included.
TEST(WindowEventsTest, WhatComesBeforeTheKeyboardIsKnownIsDeliveredAtItsFirstAttention) {
  Link link(/*keyboard_known=*/false);
  link.Handle({Down(SDL_SCANCODE_A, SDLK_a), Down(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL),
               Down(SDL_SCANCODE_B, SDLK_b)});
  EXPECT_FALSE(link.keyboard.attention_due());
  EXPECT_FALSE(link.keyboard.break_requested());
  link.link.Know(link.keyboard);
  EXPECT_EQ(link.Delivered(), (std::vector<Key>{kA, {'b', 0x30}}));
  EXPECT_TRUE(link.keyboard.break_requested());
}

// Pause holds the program until the next key, which it never sees; Ctrl+Break and the end
// of the run end the hold and go on as usual.
TEST(WindowEventsTest, PauseHoldsUntilTheNextKeyWhichIsSwallowed) {
  const SDL_Event pause = Down(SDL_SCANCODE_PAUSE, SDLK_PAUSE);
  struct Case {
    const char* what;
    SDL_Event ends_the_hold;
    std::vector<Key> keys;
    bool break_raised;
    bool end_requested;
  };
  const Case cases[] = {
      {"a key", Down(SDL_SCANCODE_A, SDLK_a), {}, false, false},
      {"pause again", pause, {}, false, false},
      {"ctrl+pause", Down(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL), {}, true, false},
      {"the window closed", Window(SDL_WINDOWEVENT_CLOSE), {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Link link;
    link.Handle({pause});
    EXPECT_TRUE(link.link.held());
    // Shift changes only how other keys read: the hold goes on.
    link.Handle({Down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), c.ends_the_hold});
    EXPECT_FALSE(link.link.held());
    EXPECT_EQ(link.keyboard.break_requested(), c.break_raised);
    EXPECT_EQ(link.Delivered(), c.keys);
    EXPECT_EQ(link.keyboard.end_requested(), c.end_requested);
    link.Handle({Down(SDL_SCANCODE_A, SDLK_a)});
    EXPECT_EQ(link.Delivered(), std::vector<Key>{kA}) << "the next key after the hold";
  }
}

}  // namespace
}  // namespace morvane
