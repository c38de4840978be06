// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/window_recording.h"

#include <ctime>
#include <filesystem>
#include <string>

#include "platform/capture/screenshot.h"
#include "platform/process.h"

namespace morvane {

// Keeps at most one recorder, whose presence is what marks a recording as under way: Start makes
// it, Offer feeds it and Stop finishes and drops it. Clearing the last frame's time lets a new
// recording take its first frame without waiting.
void WindowRecording::Start(std::unique_ptr<GifWriter> writer, const Palette& palette) {
  recorder_ = std::make_unique<GifRecorder>(std::move(writer), palette,
                                            GifRecorder::Timing::kRealTime, process_);
  recorded_at_.reset();
  // From the picture as it stands; at the start of the run, from the first one handed over.
  due_ = have_frame_;
}

void WindowRecording::StartNamedByTime(const Palette& palette) {
  std::error_code ignored;
  // If the current folder cannot be read, the path comes back empty instead of throwing, and the
  // file name is then relative.
  const std::filesystem::path folder = std::filesystem::current_path(ignored);
  const std::time_t time = std::time(nullptr);
  std::tm local{};
  localtime_r(&time, &local);
  const std::string name = StampedName(local, ".gif", [&folder](const std::string& candidate) {
    return NameTaken(folder, candidate);
  });
  std::string error;
  std::unique_ptr<GifWriter> writer = GifWriter::Create(folder / name, palette, error);
  if (writer == nullptr) {
    process_.WriteError("morvane: recording: " + error + "\n");
    return;
  }
  Start(std::move(writer), palette);
}

void WindowRecording::Stop(const PixelStore& frame, Clock::time_point now) {
  // Call only while a recording is under way. The closing frame is passed on whatever due_ and the
  // spacing say.
  recorder_->Finish(&frame, now);
  recorder_.reset();
}

void WindowRecording::Offer(const PixelStore& frame, Clock::time_point now) {
  if (!under_way() || !due_) return;
  // A frame that comes too soon leaves due_ set, so a later offer records the picture as it is by
  // then and the last change is not lost.
  if (recorded_at_ && now - *recorded_at_ < GifRecorder::kShortestFrame) return;
  recorder_->Take(frame, now);
  recorded_at_ = now;
  due_ = false;
}

}  // namespace morvane
