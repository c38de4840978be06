// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "hosts/window/frame_handover.h"
#include "hosts/window/frame_presenter.h"
#include "hosts/window/keyboard_link.h"
#include "hosts/window/refresh_rounds.h"
#include "hosts/window/window_display.h"
#include "hosts/window/window_events.h"
#include "hosts/window/window_host.h"
#include "platform/pacing/live_pace.h"
#include "platform/palette.h"

namespace morvane {

class Process;

// The window's own thread, which alone calls SDL: it opens the window, then reads the
// window's events and refreshes the picture at the display's pace, until it is stopped.
// The program's thread starts it, tells it when to show the picture, and stops it; all else
// between the two goes through the keyboard link and the frame hand-over.
class WindowThread : private RefreshedWindow {
 public:
  WindowThread(const WindowSettings& settings, Process& process, LivePace& pace, KeyboardLink& link,
               FrameHandover& frames);
  ~WindowThread() override { Stop(); }
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;

  // --- The program's thread ---
  // Starts the thread, unless it was, and waits until the window is open or cannot be.
  WindowDisplay::Opened Open(std::string& why);
  bool started() const { return thread_.joinable(); }
  // The picture is to be shown through this palette.
  void Show(const Palette& palette);
  // The run's recording, which takes the frames presented from the first picture shown on.
  void Record(Recording& recording);
  // Ends the thread, which closes the window; a recording under way ends with the last frame
  // handed over.
  void Stop();

 private:
  using Clock = std::chrono::steady_clock;
  enum class Start { kNotStarted, kStarting, kDone };

  // --- The window's thread ---
  void Run();
  // The rounds of events and refreshes (see RunRefreshRounds), until the thread is to stop.
  Clock::time_point Now() override { return Clock::now(); }
  bool ReadEventsUntil(Clock::time_point until) override;
  bool Refresh(Clock::time_point now) override;
  bool Resting() override { return presenter_.resting(); }
  void Handle(const SDL_Event& event);
  void SaveScreenshotNow();

  const WindowSettings settings_;
  Process& process_;
  KeyboardLink& link_;

  // Shared by both threads, under the mutex.
  std::mutex mutex_;
  std::condition_variable started_;
  Start start_ = Start::kNotStarted;
  WindowDisplay::Opened opened_ = WindowDisplay::Opened::kNo;
  std::string why_;
  bool show_ = false;               // the picture is to be shown
  Palette palette_{};               // through this palette
  Recording* recording_ = nullptr;  // the run's recording, when there is one
  bool stop_ = false;
  std::thread thread_;

  // The window's thread only.
  WindowDisplay display_;
  FramePresenter presenter_;
  WindowEvents events_;
};

}  // namespace morvane
