// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/gif_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/capture/gif_frame_encoder.h"
#include "platform/process.h"

namespace morvane {

namespace {

// What a frame that shows no change holds: a GIF frame has at least one pixel.
constexpr PixelRect kOnePixel{0, 0, 1, 1};

// The encoding threads: a frame of the whole field costs the library several times what the
// doodling loop spends between two headless frames, so a picture every so many polls needs
// several encoders to keep up. A window's few frames a second need one.
std::size_t EncodersFor(GifRecorder::Timing timing) {
  if (timing == GifRecorder::Timing::kRealTime) return 1;
  return std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
}

// Copies the picture for the recorder. The copy is not read again by the handing thread, so
// on the way it goes past the caches (where the processor allows): the doodling loop's own
// picture and state stay in them, and the copy costs the loop about a third of what a plain
// one does.
void CopyPicture(const PixelStore& from, PixelStore& to) {
#if defined(__SSE2__)
  static_assert(sizeof(from.pixels) % sizeof(__m128i) == 0);
  if (reinterpret_cast<std::uintptr_t>(to.pixels.data()) % sizeof(__m128i) == 0) {
    const auto* source = reinterpret_cast<const __m128i*>(from.pixels.data());
    auto* target = reinterpret_cast<__m128i*>(to.pixels.data());
    for (std::size_t i = 0; i < sizeof(from.pixels) / sizeof(__m128i); ++i)
      _mm_stream_si128(target + i, _mm_loadu_si128(source + i));
    // The copy is complete before another thread is told of it.
    _mm_sfence();
    return;
  }
#endif
  to = from;
}

}  // namespace

GifRecorder::GifRecorder(std::unique_ptr<GifWriter> writer, const Palette& palette, Timing timing,
                         Process& process)
    : timing_(timing), process_(process), path_(writer->path()), writer_(std::move(writer)) {
  const std::size_t encoders = EncodersFor(timing);
  most_jobs_ = 2 * encoders;
  for (std::size_t i = 0; i < encoders; ++i)
    encoders_.emplace_back(&GifRecorder::EncodeJobs, this, palette);
  thread_ = std::thread(&GifRecorder::Run, this);
}

GifRecorder::~GifRecorder() {
  Finish(nullptr);
}

void GifRecorder::Take(const PixelStore& picture, Clock::time_point at) {
  if (finished_) return;
  Hand(picture, at);
  ReportStop();
}

void GifRecorder::Finish(const PixelStore* last, Clock::time_point at) {
  if (finished_) return;
  if (last != nullptr) Hand(*last, at);
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  work_.notify_one();
  thread_.join();
  for (std::thread& encoder : encoders_) encoder.join();
  finished_ = true;
  ReportStop();
}

std::size_t GifRecorder::PicturesWaiting() {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void GifRecorder::Hand(const PixelStore& picture, Clock::time_point at) {
  std::unique_lock lock(mutex_);
  if (stopped_) return;
  if (queue_.size() >= kQueuePictures) {
    if (timing_ == Timing::kRealTime) {
      // Merged into the newest waiting picture: the one before it stays on until now.
      *queue_.back().store = picture;
      queue_.back().at = at;
      return;
    }
    space_.wait(lock, [this] { return queue_.size() < kQueuePictures || stopped_; });
    if (stopped_) return;
  }
  std::unique_ptr<PixelStore> store;
  if (!spare_.empty()) {
    store = std::move(spare_.back());
    spare_.pop_back();
  }
  lock.unlock();
  // Copied outside the lock, so that the recorder is not held up meanwhile.
  if (store == nullptr) store = std::make_unique<PixelStore>();
  CopyPicture(picture, *store);
  lock.lock();
  queue_.push_back({std::move(store), at});
  lock.unlock();
  work_.notify_one();
}

void GifRecorder::ReportStop() {
  if (stop_reported_) return;
  std::lock_guard lock(mutex_);
  if (!stopped_) return;
  stop_reported_ = true;
  // The main thread has left the writer for good once it has said that it stopped.
  const int frames = writer_->frames();
  const std::string first_frames = frames == 1 ? std::string("its first frame")
                                               : "its first " + std::to_string(frames) + " frames";
  std::string line = "morvane: recording " + Quoted(path_.string());
  if (writer_->failed()) line += " stopped (" + writer_->error() + ")";
  if (const std::optional<std::filesystem::path>& kept_as = writer_->kept_as()) {
    if (writer_->failed()) line += " and";
    line += " could not take its name (" + writer_->naming_error() + "): ";
    line += !writer_->failed() ? std::string("the whole recording is")
            : frames == 1      ? first_frames + " is"
                               : first_frames + " are";
    line += " kept as " + Quoted(kept_as->string());
  } else {
    line += ": " + (!kept_ ? std::string("nothing was kept") : "it keeps " + first_frames);
  }
  process_.ReportLostWork(line);
}

void GifRecorder::Run() {
  std::unique_lock lock(mutex_);
  bool last_made = false;
  for (;;) {
    const auto frame_ready = [this] { return encoded_.count(frames_written_) != 0; };
    const auto picture_ready = [this] {
      return !queue_.empty() && jobs_made_ - frames_written_ < most_jobs_;
    };
    work_.wait(lock, [&] {
      return frame_ready() || picture_ready() ||
             (ending_ && queue_.empty() && (!last_made || frames_written_ == jobs_made_));
    });
    if (frame_ready()) {
      const auto frame = encoded_.find(frames_written_);
      const std::vector<std::uint8_t> bytes = std::move(frame->second);
      encoded_.erase(frame);
      lock.unlock();
      const bool written = writer_->AddFrame(bytes);
      lock.lock();
      ++frames_written_;
      if (!written) break;
    } else if (picture_ready()) {
      Picture picture = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      space_.notify_one();
      Add(picture);
      lock.lock();
      spare_.push_back(std::move(picture.store));
    } else if (!last_made) {
      lock.unlock();
      if (pending_.store != nullptr) Emit(kFrameDelayCs);
      lock.lock();
      last_made = true;
    } else {
      break;
    }
  }
  lock.unlock();
  // The file is finished here, after a failed write too, so that it keeps its whole frames.
  const bool kept = writer_->Finish();
  lock.lock();
  kept_ = kept;
  stopped_ = writer_->failed() || writer_->kept_as().has_value();
  encoders_end_ = true;
  jobs_.clear();
  for (Picture& dropped : queue_) spare_.push_back(std::move(dropped.store));
  queue_.clear();
  lock.unlock();
  jobs_in_.notify_all();
  space_.notify_all();
}

void GifRecorder::Add(Picture& picture) {
  if (pending_.store == nullptr) {
    // The first frame: the whole picture.
    first_at_ = picture.at;
    pending_cs_ = 0;
    pending_rect_ = kWholePicture;
    pending_.store = std::make_unique<PixelStore>();
    std::swap(pending_, picture);
    return;
  }
  const std::optional<PixelRect> changed = ChangedRect(*pending_.store, *picture.store);
  if (timing_ == Timing::kRealTime) {
    if (!changed) return;  // the frame before stays on longer
    // Viewers show a frame of less than 1/50 s for far longer, so none is that short.
    const int at_cs = std::max(CentisecondsAt(picture.at), pending_cs_ + kFrameDelayCs);
    Emit(at_cs - pending_cs_);
    pending_cs_ = at_cs;
  } else {
    Emit(kFrameDelayCs);
  }
  pending_rect_ = changed.value_or(kOnePixel);
  // The store of the frame just made goes back to the spares in `picture`.
  std::swap(pending_, picture);
}

void GifRecorder::Emit(int delay_cs) {
  // A delay longer than one frame can hold goes on in frames that change nothing.
  do {
    const int delay = std::min(delay_cs, GifFrameEncoder::kMostDelay);
    Job job{0, pending_rect_, {}, delay};
    job.pixels.resize(static_cast<std::size_t>(job.rect.width) * job.rect.height);
    for (int y = 0; y < job.rect.height; ++y) {
      const ColorNumber* row = pending_.store->Row(job.rect.top + y) + job.rect.left;
      std::copy(reinterpret_cast<const std::uint8_t*>(row),
                reinterpret_cast<const std::uint8_t*>(row + job.rect.width),
                job.pixels.begin() + static_cast<std::ptrdiff_t>(y) * job.rect.width);
    }
    {
      std::lock_guard lock(mutex_);
      job.number = jobs_made_++;
      jobs_.push_back(std::move(job));
    }
    jobs_in_.notify_one();
    delay_cs -= delay;
    pending_rect_ = kOnePixel;
  } while (delay_cs > 0);
}

int GifRecorder::CentisecondsAt(Clock::time_point at) const {
  // Rounded from the first frame's time, so that the delays add up to the times between
  // the frames without rounding errors piling up.
  const std::chrono::duration<double, std::centi> since = at - *first_at_;
  return static_cast<int>(std::lround(since.count()));
}

void GifRecorder::EncodeJobs(const Palette& palette) {
  GifFrameEncoder encoder(palette);
  std::unique_lock lock(mutex_);
  for (;;) {
    jobs_in_.wait(lock, [this] { return !jobs_.empty() || encoders_end_; });
    if (encoders_end_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    std::vector<std::uint8_t> bytes = encoder.Encode(job.rect, job.pixels, job.delay_cs);
    lock.lock();
    encoded_[job.number] = std::move(bytes);
    work_.notify_one();
  }
}

}  // namespace morvane
