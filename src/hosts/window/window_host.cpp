// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/window_host.h"

#include <memory>
#include <string>

#include "hosts/window/frame_handover.h"
#include "hosts/window/keyboard_link.h"
#include "hosts/window/window_display.h"
#include "hosts/window/window_thread.h"
#include "platform/capture/recording.h"
#include "platform/end_signals.h"
#include "platform/keyboard.h"
#include "platform/pixel_store.h"

namespace morvane {

namespace {

// The program's side of the window: it hands the picture over to the window's thread
// between two passes of the loop, and takes the keys that thread posts.
class WindowHost final : public Host {
 public:
  WindowHost(const WindowSettings& settings, Process& process, LivePace& pace)
      : window_(settings, process, pace, link_, frames_) {}
  ~WindowHost() override { GiveBackDisplay(); }

  WindowDisplay::Opened Open(std::string& why) { return window_.Open(why); }

  bool CanShowPicture(std::string& why) override {
    return Open(why) == WindowDisplay::Opened::kYes;
  }
  void ShowPicture(const PixelStore& store, const Palette& palette) override;
  void GiveBackDisplay() override;
  void Attend(Keyboard& keyboard) override;
  void IdleUntilInput(Keyboard& keyboard) override;
  void IdleUntilInputBy(Keyboard& keyboard, std::chrono::steady_clock::time_point until) override;
  bool RecordsItsOwnFrames(Recording& recording) override {
    window_.Record(recording);
    return true;
  }

 private:
  EndSignals end_signals_;
  KeyboardLink link_;
  FrameHandover frames_;
  WindowThread window_;
  const PixelStore* live_ = nullptr;  // the program's picture, once shown
};

void WindowHost::ShowPicture(const PixelStore& store, const Palette& palette) {
  live_ = &store;
  window_.Show(palette);
}

void WindowHost::GiveBackDisplay() {
  // The picture at the end, for a recording to end with.
  if (live_ != nullptr && window_.started()) frames_.HandOver(*live_);
  window_.Stop();
  link_.Forget();
}

void WindowHost::Attend(Keyboard& keyboard) {
  link_.Know(keyboard);
  if (live_ != nullptr) frames_.HandOverIfAsked(*live_);
  if (link_.held()) {
    // The picture as it stands is what the hold shows.
    if (live_ != nullptr) frames_.HandOver(*live_);
    link_.WaitWhileHeld();
  }
  link_.Deliver(keyboard);
}

void WindowHost::IdleUntilInput(Keyboard& keyboard) {
  link_.Know(keyboard);
  // A key wait draws nothing: its picture is handed over once, as it begins.
  if (live_ != nullptr) frames_.HandOver(*live_);
  link_.WaitForInput();
}

void WindowHost::IdleUntilInputBy(Keyboard& keyboard, std::chrono::steady_clock::time_point until) {
  link_.Know(keyboard);
  if (live_ != nullptr) frames_.HandOver(*live_);
  link_.WaitForInputUntil(until);
}

}  // namespace

std::unique_ptr<Host> MakeWindowHost(const WindowSettings& settings, Process& process,
                                     LivePace& pace, std::string& usage_error) {
  auto host = std::make_unique<WindowHost>(settings, process, pace);
  std::string why;
  if (host->Open(why) == WindowDisplay::Opened::kScaleTooLarge) {
    usage_error = why;
    return nullptr;
  }
  return host;
}

}  // namespace morvane
