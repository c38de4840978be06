// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/frame_presenter.h"

#include <algorithm>
#include <string>

namespace morvane {

namespace {

// After Alt+Enter, how long the window waits for its new size before it presents anyway
// (a switch that leaves the size as it was brings no news of it).
constexpr auto kNewSizeWait = std::chrono::milliseconds(300);
constexpr int kQuietFramesBeforeRest = 30;

}  // namespace

void FramePresenter::Show(const Palette& palette, Recording* recording) {
  recording_ = recording;
  shown_ = true;
  palette_ = palette;
  display_.Show(palette);
  redraw_ = true;
}

void FramePresenter::Refresh(Clock::time_point now) {
  SetTitle();
  const bool news = TakeFrame() || redraw_ || new_size_due_;
  quiet_frames_ = news ? 0 : quiet_frames_ + 1;
  // The next frame is asked for now, so that it is there at the next refresh.
  if (frames_.Request()) link_.CallAttention();
  // A recording takes the frame presented, if it changed, at most 50 times a second.
  if (recording() && record_due_ && recording_->Offer(*frame_, now)) record_due_ = false;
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

void FramePresenter::SetTitle() {
  const std::uint64_t pace = pace_.limit();
  const bool recorded = recording();
  if (pace == titled_pace_ && recorded == titled_recording_) return;
  titled_pace_ = pace;
  titled_recording_ = recorded;
  display_.SetTitle(TitleForPace(pace) + (recorded ? " - recording" : ""));
}

bool FramePresenter::TakeFrame() {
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

bool FramePresenter::resting() const {
  return quiet_frames_ >= kQuietFramesBeforeRest;
}

void FramePresenter::SizeChanged() {
  // The new size after Alt+Enter is known: the next frame shows the whole picture in it.
  if (new_size_due_) new_size_due_ = Clock::now();
  redraw_ = true;
}

void FramePresenter::ToggleFullScreen() {
  display_.ToggleFullScreen();
  new_size_due_ = Clock::now() + kNewSizeWait;
}

void FramePresenter::ToggleRecording() {
  if (!shown_ || recording_ == nullptr) return;
  if (recording_->under_way()) {
    StopRecording();
  } else if (recording_->StartNamedByTime()) {
    // From the picture as it stands.
    record_due_ = have_frame_;
  }
}

void FramePresenter::StopRecording() {
  if (!recording()) return;
  TakeFrame();
  recording_->Stop(frame_.get(), Clock::now());
}

}  // namespace morvane
