// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "hosts/window/frame_handover.h"
#include "hosts/window/keyboard_link.h"
#include "hosts/window/window_display.h"
#include "platform/capture/recording.h"
#include "platform/pacing/live_pace.h"
#include "platform/palette.h"
#include "platform/pixel_store.h"

namespace morvane {

// The window's thread's side of the frame hand-over, and the presenting. At each refresh it
// takes the frame the program's thread handed over last, asks for the next one, offers the
// frame to the run's recording when it changed, and puts on the screen what changed since
// the last refresh, or the whole picture where the window needs it (when first shown,
// exposed, resized). It starts and stops recordings with Ctrl+Alt+R, keeps the window's
// title, and counts the refreshes that brought nothing new.
class FramePresenter {
 public:
  using Clock = std::chrono::steady_clock;

  FramePresenter(WindowDisplay& display, FrameHandover& frames, KeyboardLink& link, LivePace& pace)
      : display_(display), frames_(frames), link_(link), pace_(pace) {}

  // The window is shown, and the picture seen through this palette; its frames go to this
  // recording, when there is one, from now on.
  void Show(const Palette& palette, Recording* recording);
  bool shown() const { return shown_; }
  const Palette& palette() const { return palette_; }

  // One refresh of the shown window.
  void Refresh(Clock::time_point now);
  // Takes the frame handed over last, if it is new; true when it was.
  bool TakeFrame();
  // The frame taken last.
  const PixelStore& frame() const { return *frame_; }

  // After so many refreshes with nothing new (a key wait, the Pause key's hold), the window
  // may look for frames less often.
  bool resting() const;
  // An event came: refreshes count as quiet again only from now on.
  void Woken() { quiet_frames_ = 0; }
  // The whole picture is drawn at the next refresh.
  void Redraw() { redraw_ = true; }
  // The window's size changed: after a switch to full screen and back, the wait is over.
  void SizeChanged();
  // Switches between the window and full screen, and waits a little for the new size.
  void ToggleFullScreen();
  // Ctrl+Alt+R: the recording under way ends with the last frame, or one begins.
  void ToggleRecording();
  // The recording under way, if any, ends with the last frame.
  void StopRecording();

 private:
  void SetTitle();
  bool recording() const { return recording_ != nullptr && recording_->under_way(); }

  WindowDisplay& display_;
  FrameHandover& frames_;
  KeyboardLink& link_;
  LivePace& pace_;
  Recording* recording_ = nullptr;
  bool shown_ = false;
  Palette palette_{};
  std::unique_ptr<PixelStore> frame_ = std::make_unique<PixelStore>();  // the last taken
  std::unique_ptr<PictureChange> unpresented_ = std::make_unique<PictureChange>();
  std::unique_ptr<PictureChange> taken_ = std::make_unique<PictureChange>();
  bool have_unpresented_ = false;
  bool redraw_ = true;    // the whole picture, when next presented
  int quiet_frames_ = 0;  // refreshes in a row that brought nothing new
  std::optional<Clock::time_point> new_size_due_;
  std::uint64_t titled_pace_ = LivePace::kFullSpeed;
  bool titled_recording_ = false;
  bool have_frame_ = false;  // a frame has been taken
  bool record_due_ = false;  // the frame changed since the recording took one
};

}  // namespace morvane
