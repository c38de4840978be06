// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>
#include <optional>

#include "platform/capture/gif_recorder.h"
#include "platform/capture/gif_writer.h"
#include "platform/palette.h"
#include "platform/pixel_store.h"

namespace morvane {

class Process;

// The recordings of a run, one at a time, as animated GIF files: the one of --record, from
// the first picture to the end of the run, and those a host starts and stops with its own
// key (a window's Ctrl+Alt+R). Whoever has the pictures offers them (see RecordingHost):
// with kRealTime a frame is taken at most every 1/50 s, with kEveryPicture every picture
// offered is a frame. Used by one thread at a time: a host's own thread takes it over from
// the program's once the picture is shown (see Host::RecordsItsOwnFrames), until the display
// is given back.
class Recording {
 public:
  using Clock = GifRecorder::Clock;

  // `from_start`: the file of --record, or none.
  Recording(std::unique_ptr<GifWriter> from_start, GifRecorder::Timing timing, Process& process)
      : from_start_(std::move(from_start)), timing_(timing), process_(process) {}

  // The picture is shown, through this palette: --record's recording begins.
  void Begin(const Palette& palette);
  // A recording begins into morvane-YYYYMMDD-HHMMSS.gif in the current folder (counted past
  // the names taken); false, with a line saying why, when the file cannot be made.
  bool StartNamedByTime();
  bool under_way() const { return recorder_ != nullptr; }
  // This picture as it stands at `now`, taken as a frame unless the last was taken less than
  // 1/50 s before (kRealTime); true when it was taken.
  bool Offer(const PixelStore& picture, Clock::time_point now = Clock::now());
  // The recording under way, if any, ends with this picture (when given) and is finished.
  void Stop(const PixelStore* last, Clock::time_point now = Clock::now());

 private:
  void Start(std::unique_ptr<GifWriter> writer);

  std::unique_ptr<GifWriter> from_start_;
  const GifRecorder::Timing timing_;
  Process& process_;
  Palette palette_{};
  std::unique_ptr<GifRecorder> recorder_;      // the recording under way
  std::optional<Clock::time_point> taken_at_;  // its last frame
};

}  // namespace morvane
