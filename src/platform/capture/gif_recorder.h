// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/capture/changed_rect.h"
#include "platform/capture/gif_writer.h"
#include "platform/palette.h"
#include "platform/pixel_store.h"

namespace morvane {

class Process;

// A recording: pictures handed over by one thread and made into an animated GIF on threads
// of the recorder's own, each frame holding only the rectangle that changed since the frame
// before. A queue of a few pictures lies between the handing thread and the recorder; what
// happens when it is full depends on the timing. The frames are encoded side by side and
// written in order. A write that fails stops the recording, which keeps the frames written
// until then; the handing thread reports that in one line, as work lost, and goes on. A
// recording that cannot take its name at the end is kept under its temporary one, and
// reported so.
class GifRecorder {
 public:
  using Clock = std::chrono::steady_clock;

  enum class Timing {
    // Every picture handed over is a frame shown for 1/50 s, changed or not. When the queue
    // is full the handing thread waits, so that the file depends on the pictures alone.
    kEveryPicture,
    // Each frame is shown until the time of the next one, in hundredths of a second, and
    // for 1/50 s at least; a picture that shows no change adds no frame but lengthens the
    // one before. When the
    // queue is full the newest picture in it is replaced by the new one, so that the
    // handing thread never waits and the last picture is never lost.
    kRealTime,
  };

  // How long a frame of kEveryPicture, and the last frame of either timing, is shown.
  static constexpr int kFrameDelayCs = 2;
  // The shortest time between two pictures that a real-time recording is handed: at most
  // 50 frames a second.
  static constexpr auto kShortestFrame = std::chrono::milliseconds(20);
  // The pictures the queue holds.
  static constexpr std::size_t kQueuePictures = 4;

  GifRecorder(std::unique_ptr<GifWriter> writer, const Palette& palette, Timing timing,
              Process& process);
  // Finishes the file as Finish(nullptr) does, unless that was done.
  ~GifRecorder();
  GifRecorder(const GifRecorder&) = delete;
  GifRecorder& operator=(const GifRecorder&) = delete;

  // A frame of this picture, as it stands at `at` (copied before this returns).
  void Take(const PixelStore& picture, Clock::time_point at = Clock::now());
  // The last frame (when given), then every frame left is written and the file finished
  // under its name. A recording that could not be written is reported here, if not before.
  void Finish(const PixelStore* last, Clock::time_point at = Clock::now());

  const std::filesystem::path& path() const { return path_; }
  // The pictures handed over that the recorder has not yet taken from its queue.
  std::size_t PicturesWaiting();

 private:
  struct Picture {
    std::unique_ptr<PixelStore> store;
    Clock::time_point at;
  };
  // One frame to encode: its rectangle's pixels, copied out of its picture.
  struct Job {
    std::uint64_t number;
    PixelRect rect;
    std::vector<std::uint8_t> pixels;
    int delay_cs;
  };

  // --- The recorder's main thread: frames from pictures, written in order ---
  void Run();
  void Add(Picture& picture);
  void Emit(int delay_cs);
  int CentisecondsAt(Clock::time_point at) const;
  // --- The encoding threads ---
  void EncodeJobs(const Palette& palette);
  // --- The handing thread ---
  void Hand(const PixelStore& picture, Clock::time_point at);
  void ReportStop();

  const Timing timing_;
  Process& process_;
  const std::filesystem::path path_;
  std::size_t most_jobs_;  // frames between being made and being written, at most
  bool finished_ = false;
  bool stop_reported_ = false;

  // Shared, under the mutex.
  std::mutex mutex_;
  std::condition_variable work_;     // for the main thread: a picture, a frame encoded, the end
  std::condition_variable jobs_in_;  // for the encoders: a job, or the end
  std::condition_variable space_;    // for the handing thread: room in the queue, or a stop
  std::deque<Picture> queue_;
  std::vector<std::unique_ptr<PixelStore>> spare_;
  std::deque<Job> jobs_;
  std::map<std::uint64_t, std::vector<std::uint8_t>> encoded_;
  std::uint64_t jobs_made_ = 0;
  std::uint64_t frames_written_ = 0;
  bool ending_ = false;
  bool encoders_end_ = false;
  bool stopped_ = false;  // the writer failed (no more frames), or the file lost its name
  bool kept_ = false;     // the file is in place under its name, once finished

  // The main thread only, until it is joined.
  std::unique_ptr<GifWriter> writer_;
  Picture pending_;  // the newest frame, not yet made a job: its delay is not known yet
  PixelRect pending_rect_;
  int pending_cs_ = 0;
  std::optional<Clock::time_point> first_at_;

  std::thread thread_;
  std::vector<std::thread> encoders_;
};

}  // namespace morvane
