// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/recording.h"

#include <ctime>
#include <filesystem>
#include <string>

#include "platform/capture/screenshot.h"
#include "platform/process.h"

namespace morvane {

// Start hands a writer to a new GifRecorder, Offer feeds it pictures and Stop finishes it. A
// non-null recorder_ marks a recording under way; without one, Offer and Stop do nothing. Begin
// has to come first, since it stores the palette that later recordings use, and it moves
// from_start_ away, so a second call starts nothing.
void Recording::Begin(const Palette& palette) {
  palette_ = palette;
  if (from_start_ != nullptr) Start(std::move(from_start_));
}

bool Recording::StartNamedByTime() {
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::current_path(ignored);
  const std::time_t time = std::time(nullptr);
  std::tm local{};
  localtime_r(&time, &local);
  const std::string name = StampedName(local, ".gif", [&folder](const std::string& candidate) {
    return NameTaken(folder, candidate);
  });
  std::string error;
  // The name was free a moment ago; whatever takes it meanwhile is left alone.
  std::unique_ptr<GifWriter> writer =
      GifWriter::Create(folder / name, palette_, error, SafeFile::Existing::kKeep);
  if (writer == nullptr) {
    process_.WriteError("morvane: recording: " + error + "\n");
    return false;
  }
  Start(std::move(writer));
  return true;
}

void Recording::Start(std::unique_ptr<GifWriter> writer) {
  recorder_ = std::make_unique<GifRecorder>(std::move(writer), palette_, timing_, process_);
  // Otherwise the first picture could be refused for following the previous recording's last frame
  // too closely.
  taken_at_.reset();
}

bool Recording::Offer(const PixelStore& picture, Clock::time_point now) {
  if (!under_way()) return false;
  // The compare is strict: at 1/50 s, a picture 19 ms after the last is refused and one at 20 ms
  // is taken.
  if (timing_ == GifRecorder::Timing::kRealTime && taken_at_ &&
      now - *taken_at_ < GifRecorder::kShortestFrame) {
    return false;
  }
  recorder_->Take(picture, now);
  taken_at_ = now;
  return true;
}

void Recording::Stop(const PixelStore* last, Clock::time_point now) {
  if (!under_way()) return;
  recorder_->Finish(last, now);
  recorder_.reset();
}

}  // namespace morvane
