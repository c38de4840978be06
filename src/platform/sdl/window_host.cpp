// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/window_host.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/key_inbox.h"
#include "platform/key_press_reader.h"
#include "platform/keyboard.h"
#include "platform/pixel_store.h"
#include "platform/end_signals.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/window_display.h"

namespace morvane {

namespace {

// Brings `copy` up to date with the picture the program is drawing; true when it changed.
// The program's thread writes the live picture all the while, as a PC's program writes
// video memory while the display reads it: a copy may catch a frame half drawn, which the
// next frame mends. The program's loop is never held up for it.
bool CatchUpWithLivePicture(const PixelStore& live, PixelStore& copy) {
  if (std::memcmp(copy.pixels.data(), live.pixels.data(), copy.pixels.size()) == 0) return false;
  std::memcpy(copy.pixels.data(), live.pixels.data(), copy.pixels.size());
  return true;
}

class WindowHost final : public Host {
 public:
  WindowHost(const HostOptions& options, Process& process)
      : scale_(options.scale), fullscreen_(options.fullscreen), process_(process) {}
  ~WindowHost() override { GiveBackDisplay(); }

  bool CanShowPicture(std::string& why) override;
  void ShowPicture(const PixelStore& store, const Palette& palette) override;
  void GiveBackDisplay() override;
  bool EnhancedKeyboardPresent() override { return true; }
  void Attend(Keyboard& keyboard) override;
  void IdleUntilInput(Keyboard& keyboard) override;

 private:
  enum class Start { kNotStarted, kStarting, kReady, kFailed };
  using Clock = std::chrono::steady_clock;

  // --- The window's thread ---
  void Run();
  void Handle(const SDL_Event& event);
  void OnKeyDown(const SDL_KeyboardEvent& event);
  void OnKeyUp(const SDL_KeyboardEvent& event);
  void Act(const KeyPressReader::Action& action);
  void PostKey(Key key);
  void RaiseBreak();
  void EndRun();
  void CallAttention();
  void SaveScreenshotNow();

  const std::optional<int> scale_;
  const bool fullscreen_;
  Process& process_;
  EndSignals end_signals_;
  KeyInbox inbox_;
  // The program's keyboard, known from its first call of Attend on. It outlives the window's
  // thread: every run ends through GiveBackDisplay, which joins the thread, before the
  // keyboard goes.
  std::atomic<Keyboard*> keyboard_{nullptr};

  // Shared by both threads, under the mutex.
  std::mutex mutex_;
  std::condition_variable started_;
  Start start_ = Start::kNotStarted;
  std::string why_;
  const PixelStore* store_ = nullptr;
  Palette palette_{};
  bool stop_ = false;
  std::thread thread_;

  // The window's thread only.
  WindowDisplay display_;
  const PixelStore* live_ = nullptr;  // the picture shown, once ShowPicture has come
  Palette shown_palette_{};
  std::unique_ptr<PixelStore> shown_ = std::make_unique<PixelStore>();
  bool redraw_ = true;
  bool end_posted_ = false;
  KeyPressReader presses_;
};

bool WindowHost::CanShowPicture(std::string& why) {
  std::unique_lock lock(mutex_);
  if (start_ == Start::kNotStarted) {
    start_ = Start::kStarting;
    thread_ = std::thread(&WindowHost::Run, this);
  }
  started_.wait(lock, [this] { return start_ != Start::kStarting; });
  if (start_ == Start::kReady) return true;
  why = why_;
  return false;
}

void WindowHost::ShowPicture(const PixelStore& store, const Palette& palette) {
  std::lock_guard lock(mutex_);
  store_ = &store;
  palette_ = palette;
}

void WindowHost::GiveBackDisplay() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  if (thread_.joinable()) thread_.join();
  keyboard_.store(nullptr, std::memory_order_release);
}

void WindowHost::Attend(Keyboard& keyboard) {
  keyboard_.store(&keyboard, std::memory_order_release);
  // The attention point is left as Keyboard::Attend set it ("never"), unless the window's
  // thread has called for attention again meanwhile.
  const KeyInbox::Taken taken = inbox_.Take([&keyboard](Key key) { keyboard.Type(key); });
  if (taken.break_requested) keyboard.RaiseBreak();
  if (taken.end_requested) keyboard.RequestEnd();
}

void WindowHost::IdleUntilInput(Keyboard& keyboard) {
  keyboard_.store(&keyboard, std::memory_order_release);
  inbox_.WaitForInput();
}

void WindowHost::Run() {
  std::string why;
  const bool opened = display_.Open(scale_, fullscreen_, why);
  {
    std::lock_guard lock(mutex_);
    start_ = opened ? Start::kReady : Start::kFailed;
    why_ = why;
  }
  started_.notify_all();
  if (!opened) return;

  const auto frame = std::chrono::milliseconds(display_.refresh_interval_ms());
  auto frame_due = Clock::now();
  for (;;) {
    const auto now = Clock::now();
    if (now < frame_due) {
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(frame_due - now);
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(wait.count())) != 0) {
        do {
          Handle(event);
        } while (SDL_PollEvent(&event) != 0);
      }
      continue;
    }
    frame_due = std::max(frame_due + frame, now);

    if (EndSignals::Raised()) EndRun();
    bool stop = false;
    const PixelStore* store = nullptr;
    {
      std::lock_guard lock(mutex_);
      stop = stop_;
      store = store_;
      if (live_ == nullptr) shown_palette_ = palette_;
    }
    if (stop) break;
    if (live_ == nullptr && store != nullptr) {
      live_ = store;
      display_.Show(shown_palette_);
      redraw_ = true;
    }
    if (live_ != nullptr && (CatchUpWithLivePicture(*live_, *shown_) || redraw_)) {
      display_.Present(*shown_);
      redraw_ = false;
    }
  }
  display_.Close();
}

void WindowHost::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      EndRun();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) EndRun();
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) presses_.FocusLost();
      // Anything else (shown, exposed, resized) may need the picture drawn anew.
      redraw_ = true;
      break;
    case SDL_KEYDOWN:
      OnKeyDown(event.key);
      break;
    case SDL_KEYUP:
      OnKeyUp(event.key);
      break;
    default:
      break;
  }
}

void WindowHost::OnKeyDown(const SDL_KeyboardEvent& event) {
  const KeyPressReader::Action action = presses_.Press(
      PositionOf(event.keysym.scancode, event.keysym.sym), TypedCharacter(event.keysym.sym),
      ModifiersOf(event.keysym.mod), event.repeat != 0);
  Act(action);
}

void WindowHost::OnKeyUp(const SDL_KeyboardEvent& event) {
  Act(presses_.Release(PositionOf(event.keysym.scancode, event.keysym.sym)));
}

void WindowHost::Act(const KeyPressReader::Action& action) {
  using Kind = KeyPressReader::Action::Kind;
  switch (action.kind) {
    case Kind::kNothing:
      break;
    case Kind::kKey:
      PostKey(action.key);
      break;
    case Kind::kBreak:
      RaiseBreak();
      break;
    case Kind::kFullScreen:
      display_.ToggleFullScreen();
      redraw_ = true;
      break;
    case Kind::kScreenshot:
      SaveScreenshotNow();
      break;
  }
}

void WindowHost::PostKey(Key key) {
  inbox_.PostKey(key);
  CallAttention();
}

void WindowHost::RaiseBreak() {
  if (Keyboard* keyboard = keyboard_.load(std::memory_order_acquire)) {
    keyboard->RaiseBreak();
  } else {
    inbox_.PostBreak();
    CallAttention();
  }
}

void WindowHost::EndRun() {
  if (end_posted_) return;
  end_posted_ = true;
  inbox_.PostEnd();
  CallAttention();
}

void WindowHost::CallAttention() {
  // Before the keyboard is known its attention point is still the first poll.
  if (Keyboard* keyboard = keyboard_.load(std::memory_order_acquire)) keyboard->CallAttention();
}

void WindowHost::SaveScreenshotNow() {
  if (live_ == nullptr) return;
  if (CatchUpWithLivePicture(*live_, *shown_)) redraw_ = true;
  std::string error;
  std::error_code ignored;
  if (!SaveScreenshot(std::filesystem::current_path(ignored), *shown_, shown_palette_, error)) {
    process_.WriteError("morvane: screenshot: " + error + "\n");
  }
}

}  // namespace

std::unique_ptr<Host> MakeWindowHost(const HostOptions& options, Process& process) {
  return std::make_unique<WindowHost>(options, process);
}

}  // namespace morvane
