// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/window_thread.h"

#include <pthread.h>

#include <filesystem>
#include <string>

#include "platform/capture/screenshot.h"
#include "platform/end_signals.h"
#include "platform/process.h"

namespace morvane {

namespace {

// While the window rests (see FramePresenter::resting), the time between two refreshes.
constexpr auto kRestingFrame = std::chrono::milliseconds(50);

}  // namespace

// Runs the window on a second thread, from opening to closing. Open starts that thread and waits
// for its outcome; Show, Record and Stop only leave requests under the mutex, which the next
// refresh picks up. Between refreshes the thread sleeps on SDL's events and passes what they ask
// to the presenter. A handed window takes precedence over ending on input, so its keys and mouse
// are never read.
WindowThread::WindowThread(const WindowSettings& settings, Process& process, LivePace& pace,
                           KeyboardLink& link, FrameHandover& frames)
    : settings_(settings),
      process_(process),
      link_(link),
      presenter_(display_, frames, link, pace),
      events_(link, pace,
              settings.handed_window   ? WindowEvents::Input::kNone
              : settings.ends_on_input ? WindowEvents::Input::kEndsTheRun
                                       : WindowEvents::Input::kKeys) {}

WindowDisplay::Opened WindowThread::Open(std::string& why) {
  std::unique_lock lock(mutex_);
  // A later call starts nothing and returns the first outcome, even a failure: MakeWindowHost
  // opens the window, and CanShowPicture then asks again.
  if (start_ == Start::kNotStarted) {
    start_ = Start::kStarting;
    thread_ = std::thread(&WindowThread::Run, this);
  }
  // The wait releases the mutex, which Run needs to publish its result. The condition also covers
  // a thread that finished before the wait began.
  started_.wait(lock, [this] { return start_ == Start::kDone; });
  why = why_;
  return opened_;
}

void WindowThread::Show(const Palette& palette) {
  std::lock_guard lock(mutex_);
  show_ = true;
  palette_ = palette;
}

void WindowThread::Record(Recording& recording) {
  std::lock_guard lock(mutex_);
  recording_ = &recording;
}

// The lock is dropped before the join, because the thread takes the same mutex to read stop_ and
// would otherwise never end. After the join the thread is no longer joinable, so a second call, as
// from the destructor, does nothing more.
void WindowThread::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  if (thread_.joinable()) thread_.join();
}

void WindowThread::Run() {
  // Named, so that its share of the processor can be told apart from the program's.
  pthread_setname_np(pthread_self(), "morvane-window");
  std::string why;
  const WindowDisplay::Opened opened = display_.Open(settings_, why);
  if (opened == WindowDisplay::Opened::kYes && settings_.verbose) {
    process_.WriteError("morvane: the picture is shown through " + display_.way() + "\n");
  }
  {
    std::lock_guard lock(mutex_);
    start_ = Start::kDone;
    opened_ = opened;
    why_ = why;
  }
  started_.notify_all();
  if (opened != WindowDisplay::Opened::kYes) return;
  RunRefreshRounds(*this, std::chrono::milliseconds(display_.refresh_interval_ms()), kRestingFrame);
  presenter_.StopRecording();
  display_.Close();
}

bool WindowThread::ReadEventsUntil(Clock::time_point until) {
  SDL_Event event;
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
  // Past the time, only what is waiting (SDL takes a negative wait for one without end).
  const bool read = wait.count() > 0
                        ? SDL_WaitEventTimeout(&event, static_cast<int>(wait.count())) != 0
                        : SDL_PollEvent(&event) != 0;
  if (!read) return false;
  do {
    Handle(event);
  } while (SDL_PollEvent(&event) != 0);
  // What an event starts (the doodling, the report) is shown at the usual pace.
  presenter_.Woken();
  return true;
}

void WindowThread::Handle(const SDL_Event& event) {
  using ForTheWindow = WindowEvents::ForTheWindow;
  switch (events_.Handle(event)) {
    case ForTheWindow::kNothing:
      break;
    case ForTheWindow::kRedraw:
      presenter_.Redraw();
      break;
    case ForTheWindow::kSizeChanged:
      presenter_.SizeChanged();
      break;
    case ForTheWindow::kToggleFullScreen:
      presenter_.ToggleFullScreen();
      break;
    case ForTheWindow::kScreenshot:
      SaveScreenshotNow();
      break;
    case ForTheWindow::kRecord:
      presenter_.ToggleRecording();
      break;
  }
}

bool WindowThread::Refresh(Clock::time_point now) {
  // A window handed over that its owner has destroyed ends the run as a closed one does.
  if (EndSignals::Raised() || display_.handed_window_lost()) link_.EndRun();
  bool stop = false;
  bool show = false;
  Palette palette{};
  Recording* recording = nullptr;
  {
    // Copied under the lock and used after it, so that drawing does not hold up the program's
    // thread in Show or Stop. The recording is read only together with the first showing, so
    // Record must be called before Show to be sure of being seen.
    std::lock_guard lock(mutex_);
    stop = stop_;
    show = show_ && !presenter_.shown();
    if (show) {
      palette = palette_;
      recording = recording_;
    }
  }
  if (stop) return false;
  if (show) presenter_.Show(palette, recording);
  if (presenter_.shown()) presenter_.Refresh(now);
  return true;
}

void WindowThread::SaveScreenshotNow() {
  // Before the first picture is shown there is nothing to save, and the key is ignored.
  if (!presenter_.shown()) return;
  presenter_.TakeFrame();
  std::string error;
  std::error_code ignored;
  if (!SaveScreenshot(std::filesystem::current_path(ignored), presenter_.frame(),
                      presenter_.palette(), error)) {
    process_.WriteError("morvane: screenshot: " + error + "\n");
  }
}

}  // namespace morvane
