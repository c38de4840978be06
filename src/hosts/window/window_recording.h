// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "platform/capture/gif_recorder.h"
#include "platform/capture/gif_writer.h"
#include "platform/palette.h"
#include "platform/pixel_store.h"

namespace morvane {

class Process;

// The window's recordings, one at a time: of the whole run with --record, from the first
// picture shown, and from Ctrl+Alt+R to Ctrl+Alt+R. Each takes the frames the window
// presents, when the picture changed, at most 50 a second, in real time. The window's thread
// only.
class WindowRecording {
 public:
  using Clock = GifRecorder::Clock;

  explicit WindowRecording(Process& process) : process_(process) {}

  // A recording into this file begins, from the picture as it stands.
  void Start(std::unique_ptr<GifWriter> writer, const Palette& palette);
  // Ctrl+Alt+R's: a recording begins into morvane-YYYYMMDD-HHMMSS.gif in the current
  // folder (counted past the names taken), unless that file cannot be made.
  void StartNamedByTime(const Palette& palette);
  // The recording under way ends with `frame`.
  void Stop(const PixelStore& frame, Clock::time_point now);
  // A new frame was taken from the program: the picture changed.
  void PictureChanged() {
    have_frame_ = true;
    due_ = true;
  }
  // The frame presented now, taken when the picture changed since the last one taken and
  // the last was 1/50 s ago at least.
  void Offer(const PixelStore& frame, Clock::time_point now);
  bool under_way() const { return recorder_ != nullptr; }

 private:
  Process& process_;
  std::unique_ptr<GifRecorder> recorder_;         // the recording under way
  std::optional<Clock::time_point> recorded_at_;  // its last frame
  bool due_ = false;                              // the picture changed since
  bool have_frame_ = false;                       // a frame has been taken from the program
};

}  // namespace morvane
