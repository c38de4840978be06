// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/window_host.h"

#include <SDL.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "hosts/window/frame_handover.h"
#include "hosts/window/sdl_keys.h"
#include "hosts/window/window_display.h"
#include "platform/capture/gif_recorder.h"
#include "platform/capture/screenshot.h"
#include "platform/end_signals.h"
#include "platform/keyboard.h"
#include "platform/pc_keyboard/key_inbox.h"
#include "platform/pc_keyboard/key_press_reader.h"
#include "platform/pc_keyboard/pause_hold.h"
#include "platform/pixel_store.h"

namespace morvane {

namespace {

using Clock = std::chrono::steady_clock;

// After Alt+Enter, how long the window waits for its new size before it presents anyway
// (a switch that leaves the size as it was brings no news of it).
constexpr auto kNewSizeWait = std::chrono::milliseconds(300);
// After this many refreshes with nothing new to show (a key wait, the Pause key's hold), the
// window looks for frames less often, until the next event (a key) comes.
constexpr int kQuietFramesBeforeRest = 30;
constexpr auto kRestingFrame = std::chrono::milliseconds(50);

class WindowHost final : public Host {
 public:
  WindowHost(const HostOptions& options, Process& process, LivePace& pace)
      : scale_(options.scale),
        fullscreen_(options.fullscreen),
        verbose_(options.verbose),
        process_(process),
        pace_(pace) {}
  ~WindowHost() override { GiveBackDisplay(); }

  // Starts the window's thread and waits until the window is open or cannot be.
  WindowDisplay::Opened Open(std::string& why);

  bool CanShowPicture(std::string& why) override;
  void ShowPicture(const PixelStore& store, const Palette& palette) override;
  void GiveBackDisplay() override;
  bool EnhancedKeyboardPresent() override { return true; }
  void Attend(Keyboard& keyboard) override;
  void IdleUntilInput(Keyboard& keyboard) override;
  void TakeRecording(std::unique_ptr<GifWriter>& recording) override;

 private:
  enum class Start { kNotStarted, kStarting, kDone };

  // --- The window's thread ---
  void Run();
  void PresentFrame(Clock::time_point now);
  void Handle(const SDL_Event& event);
  void OnKeyDown(const SDL_KeyboardEvent& event);
  void OnKeyUp(const SDL_KeyboardEvent& event);
  void Act(const KeyPressReader::Action& action);
  void PostKey(Key key);
  void RaiseBreak();
  void EndRun();
  void CallAttention();
  bool TakeFrame();
  void SaveScreenshotNow();
  void StartRecording(std::unique_ptr<GifWriter> writer);
  void StopRecording(Clock::time_point now);
  void ToggleRecording();

  const std::optional<int> scale_;
  const bool fullscreen_;
  const bool verbose_;
  Process& process_;
  LivePace& pace_;
  EndSignals end_signals_;
  KeyInbox inbox_;
  PauseHold pause_;
  FrameHandover frames_;
  // The program's keyboard, known from its first call of Attend on. It outlives the window's
  // thread: every run ends through GiveBackDisplay, which joins the thread, before the
  // keyboard goes.
  std::atomic<Keyboard*> keyboard_{nullptr};

  // Shared by both threads, under the mutex.
  std::mutex mutex_;
  std::condition_variable started_;
  Start start_ = Start::kNotStarted;
  WindowDisplay::Opened opened_ = WindowDisplay::Opened::kNo;
  std::string why_;
  bool show_ = false;                           // the picture is to be shown
  std::unique_ptr<GifWriter> first_recording_;  // --record, begun with the first picture
  Palette palette_{};
  bool stop_ = false;
  std::thread thread_;

  // The program's thread only.
  const PixelStore* live_ = nullptr;

  // The window's thread only.
  WindowDisplay display_;
  bool shown_ = false;
  Palette shown_palette_{};
  std::unique_ptr<PixelStore> frame_ = std::make_unique<PixelStore>();  // the last taken
  std::unique_ptr<PictureChange> unpresented_ = std::make_unique<PictureChange>();
  std::unique_ptr<PictureChange> taken_ = std::make_unique<PictureChange>();
  bool have_unpresented_ = false;
  bool redraw_ = true;    // the whole picture, when next presented
  int quiet_frames_ = 0;  // refreshes in a row that brought nothing new
  bool woken_ = false;    // an event came since the last refresh
  std::optional<Clock::time_point> new_size_due_;
  std::uint64_t titled_pace_ = LivePace::kFullSpeed;
  bool titled_recording_ = false;
  bool end_posted_ = false;
  std::unique_ptr<GifRecorder> recording_;        // the recording under way
  std::optional<Clock::time_point> recorded_at_;  // its last frame
  bool record_due_ = false;                       // the picture changed since
  bool have_frame_ = false;                       // a frame has been taken into frame_
  KeyPressReader presses_;
};

WindowDisplay::Opened WindowHost::Open(std::string& why) {
  std::unique_lock lock(mutex_);
  if (start_ == Start::kNotStarted) {
    start_ = Start::kStarting;
    thread_ = std::thread(&WindowHost::Run, this);
  }
  started_.wait(lock, [this] { return start_ == Start::kDone; });
  why = why_;
  return opened_;
}

bool WindowHost::CanShowPicture(std::string& why) {
  return Open(why) == WindowDisplay::Opened::kYes;
}

void WindowHost::ShowPicture(const PixelStore& store, const Palette& palette) {
  live_ = &store;
  std::lock_guard lock(mutex_);
  show_ = true;
  palette_ = palette;
}

void WindowHost::GiveBackDisplay() {
  // The picture at the end, for a recording to end with.
  if (live_ != nullptr && thread_.joinable()) frames_.HandOver(*live_);
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  if (thread_.joinable()) thread_.join();
  keyboard_.store(nullptr, std::memory_order_release);
}

void WindowHost::Attend(Keyboard& keyboard) {
  keyboard_.store(&keyboard, std::memory_order_release);
  if (live_ != nullptr) frames_.HandOverIfAsked(*live_);
  if (pause_.held()) {
    // The picture as it stands is what the hold shows.
    if (live_ != nullptr) frames_.HandOver(*live_);
    pause_.WaitWhileHeld();
  }
  // The attention point is left as Keyboard::Attend set it ("never"), unless the window's
  // thread has called for attention again meanwhile.
  const KeyInbox::Taken taken = inbox_.Take([&keyboard](Key key) { keyboard.Type(key); });
  if (taken.break_requested) keyboard.RaiseBreak();
  if (taken.end_requested) keyboard.RequestEnd();
}

void WindowHost::IdleUntilInput(Keyboard& keyboard) {
  keyboard_.store(&keyboard, std::memory_order_release);
  // A key wait draws nothing: its picture is handed over once, as it begins.
  if (live_ != nullptr) frames_.HandOver(*live_);
  inbox_.WaitForInput();
}

void WindowHost::TakeRecording(std::unique_ptr<GifWriter>& recording) {
  std::lock_guard lock(mutex_);
  first_recording_ = std::move(recording);
}

void WindowHost::Run() {
  // Named, so that its share of the processor can be told apart from the program's.
  pthread_setname_np(pthread_self(), "morvane-window");
  std::string why;
  const WindowDisplay::Opened opened = display_.Open(scale_, fullscreen_, verbose_, why);
  if (opened == WindowDisplay::Opened::kYes && verbose_) {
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
      if (woken_) {
        // What an event starts (the doodling, the report) is shown at the usual pace.
        woken_ = false;
        quiet_frames_ = 0;
        frame_due = std::min(frame_due, Clock::now() + frame);
      }
      continue;
    }
    const bool resting = quiet_frames_ >= kQuietFramesBeforeRest;
    frame_due = std::max(frame_due + (resting ? kRestingFrame : frame), now);

    if (EndSignals::Raised()) EndRun();
    bool stop = false;
    bool show = false;
    std::unique_ptr<GifWriter> first_recording;
    {
      std::lock_guard lock(mutex_);
      stop = stop_;
      show = show_;
      if (!shown_) shown_palette_ = palette_;
      if (!shown_ && show) first_recording = std::move(first_recording_);
    }
    if (stop) break;
    if (!shown_ && show) {
      shown_ = true;
      display_.Show(shown_palette_);
      redraw_ = true;
      if (first_recording != nullptr) StartRecording(std::move(first_recording));
    }
    if (shown_) PresentFrame(now);
  }
  if (recording_ != nullptr) StopRecording(Clock::now());
  display_.Close();
}

void WindowHost::PresentFrame(Clock::time_point now) {
  const std::uint64_t pace = pace_.limit();
  const bool recording = recording_ != nullptr;
  if (pace != titled_pace_ || recording != titled_recording_) {
    titled_pace_ = pace;
    titled_recording_ = recording;
    display_.SetTitle(TitleForPace(pace) + (recording ? " - recording" : ""));
  }
  const bool news = TakeFrame() || redraw_ || new_size_due_;
  quiet_frames_ = news ? 0 : quiet_frames_ + 1;
  // The next frame is asked for now, so that it is there at the next refresh.
  if (frames_.Request()) CallAttention();
  // A recording takes the frame presented, if it changed, at most 50 times a second.
  if (recording && record_due_ &&
      (!recorded_at_ || now - *recorded_at_ >= GifRecorder::kShortestFrame)) {
    recording_->Take(*frame_, now);
    recorded_at_ = now;
    record_due_ = false;
  }
  if (new_size_due_) {
    // Nothing is shown at a size that is about to change.
    if (now < *new_size_due_) return;
    new_size_due_.reset();
    redraw_ = true;
  }
  if (redraw_) {
    display_.Present(*frame_, nullptr);
  } else if (have_unpresented_) {
    display_.Present(*frame_, unpresented_.get());
  }
  redraw_ = false;
  if (have_unpresented_) {
    unpresented_->fill(RowChange{});
    have_unpresented_ = false;
  }
}

bool WindowHost::TakeFrame() {
  if (!frames_.Take(*frame_, *taken_)) return false;
  have_frame_ = true;
  record_due_ = true;
  for (std::size_t y = 0; y < taken_->size(); ++y) {
    const RowChange& row = (*taken_)[y];
    if (row.empty()) continue;
    RowChange& into = (*unpresented_)[y];
    into.left = std::min(into.left, row.left);
    into.right = std::max(into.right, row.right);
    have_unpresented_ = true;
  }
  return true;
}

void WindowHost::Handle(const SDL_Event& event) {
  woken_ = true;
  switch (event.type) {
    case SDL_QUIT:
      EndRun();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) EndRun();
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) presses_.FocusLost();
      // The new size after Alt+Enter is known: the next frame shows the whole picture in it.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && new_size_due_) {
        new_size_due_ = Clock::now();
      }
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
      if (!pause_.SwallowsKey()) PostKey(action.key);
      break;
    case Kind::kBreak:
      pause_.Release();
      RaiseBreak();
      break;
    case Kind::kPause:
      if (pause_.PausePressed()) CallAttention();
      break;
    case Kind::kSlower:
      pace_.Slower();
      CallAttention();
      break;
    case Kind::kFaster:
      pace_.Faster();
      CallAttention();
      break;
    case Kind::kFullScreen:
      display_.ToggleFullScreen();
      new_size_due_ = Clock::now() + kNewSizeWait;
      break;
    case Kind::kScreenshot:
      SaveScreenshotNow();
      break;
    case Kind::kRecord:
      ToggleRecording();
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
  pause_.Release();
  inbox_.PostEnd();
  CallAttention();
}

void WindowHost::CallAttention() {
  // Before the keyboard is known its attention point is still the first poll.
  if (Keyboard* keyboard = keyboard_.load(std::memory_order_acquire)) keyboard->CallAttention();
}

void WindowHost::SaveScreenshotNow() {
  if (!shown_) return;
  TakeFrame();
  std::string error;
  std::error_code ignored;
  if (!SaveScreenshot(std::filesystem::current_path(ignored), *frame_, shown_palette_, error)) {
    process_.WriteError("morvane: screenshot: " + error + "\n");
  }
}

void WindowHost::StartRecording(std::unique_ptr<GifWriter> writer) {
  recording_ = std::make_unique<GifRecorder>(std::move(writer), shown_palette_,
                                             GifRecorder::Timing::kRealTime, process_);
  recorded_at_.reset();
  // From the picture as it stands; at the start of the run, from the first one handed over.
  record_due_ = have_frame_;
}

void WindowHost::StopRecording(Clock::time_point now) {
  TakeFrame();
  recording_->Finish(frame_.get(), now);
  recording_.reset();
}

void WindowHost::ToggleRecording() {
  if (!shown_) return;
  if (recording_ != nullptr) {
    StopRecording(Clock::now());
    return;
  }
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::current_path(ignored);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string name = StampedName(local, ".gif", [&folder](const std::string& candidate) {
    return NameTaken(folder, candidate);
  });
  std::string error;
  std::unique_ptr<GifWriter> writer =
      GifWriter::Create(folder / name, shown_palette_, error, SafeFile::Existing::kKeep);
  if (writer == nullptr) {
    process_.WriteError("morvane: recording: " + error + "\n");
    return;
  }
  StartRecording(std::move(writer));
}

}  // namespace

std::unique_ptr<Host> MakeWindowHost(const HostOptions& options, Process& process, LivePace& pace,
                                     std::string& usage_error) {
  auto host = std::make_unique<WindowHost>(options, process, pace);
  std::string why;
  if (host->Open(why) == WindowDisplay::Opened::kScaleTooLarge) {
    usage_error = why;
    return nullptr;
  }
  return host;
}

}  // namespace morvane
