// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/gif_writer.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/capture/gif_frame_encoder.h"
#include "platform/process.h"

namespace morvane {

// Where the library's output goes: a buffer that is written to the file at the end of the
// canvas, of each frame and of the file, so that the file is known to hold whole frames.
struct GifWriter::Sink {
  explicit Sink(int fd) : fd(fd) {}

  int fd;
  std::vector<GifByteType> buffer;
  std::uint64_t written = 0;  // bytes in the file
  std::uint64_t whole = 0;    // bytes up to the end of the canvas or of the last whole frame
  int error_number = 0;       // of the write that failed, once one has
};

namespace {

int ToSink(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* sink = static_cast<GifWriter::Sink*>(gif->UserData);
  if (sink->error_number != 0) return 0;
  sink->buffer.insert(sink->buffer.end(), bytes, bytes + count);
  return count;
}

}  // namespace

std::unique_ptr<GifWriter> GifWriter::Create(const std::filesystem::path& path,
                                             const Palette& palette, std::string& error,
                                             SafeFile::Existing existing) {
  std::unique_ptr<SafeFile> file = SafeFile::Create(path, existing, error);
  if (file == nullptr) return nullptr;
  std::unique_ptr<GifWriter> writer(new GifWriter(std::move(file)));

  int gif_error = 0;
  writer->gif_ = EGifOpen(writer->sink_.get(), ToSink, &gif_error);
  if (writer->gif_ == nullptr) {
    error = "cannot write " + Quoted(path.string()) + ": " + GifErrorString(gif_error);
    return nullptr;
  }
  const bool canvas = PutGifCanvas(writer->gif_, palette);
  if (!canvas || !writer->Flush()) {
    error = "cannot write " + Quoted(path.string()) + ": " +
            (writer->sink_->error_number != 0 ? std::strerror(writer->sink_->error_number)
                                              : GifErrorString(writer->gif_->Error));
    return nullptr;
  }
  writer->sink_->whole = writer->sink_->written;
  return writer;
}

GifWriter::GifWriter(std::unique_ptr<SafeFile> file)
    : path_(file->path()), file_(std::move(file)), sink_(std::make_unique<Sink>(file_->fd())) {}

GifWriter::~GifWriter() {
  if (!finished_) Abandon();
}

bool GifWriter::AddFrame(const std::vector<std::uint8_t>& frame) {
  if (finished_ || failed()) return false;
  sink_->buffer.insert(sink_->buffer.end(), frame.begin(), frame.end());
  if (!frame.empty() && Flush()) {
    sink_->whole = sink_->written;
    ++frames_;
    return true;
  }
  Fail(frame.empty() ? "the frame could not be encoded" : std::strerror(sink_->error_number));
  return false;
}

bool GifWriter::Finish() {
  if (finished_) return kept_;
  if (frames_ == 0) {
    Abandon();
    return false;
  }
  finished_ = true;
  int gif_error = 0;
  // Closing writes the trailer, which makes the frames so far a whole file.
  EGifCloseFile(gif_, &gif_error);
  gif_ = nullptr;
  const bool written = Flush();
  sink_->fd = -1;
  if (!written) {
    if (error_.empty()) error_ = std::strerror(sink_->error_number);
    file_->Discard();
    return false;
  }
  std::string why;
  if (!file_->Place(why)) {
    // Whole, but nameless: kept where it is rather than thrown away.
    naming_error_ = why;
    file_->Keep();
    kept_as_ = file_->temporary();
    return false;
  }
  kept_ = true;
  return true;
}

bool GifWriter::Flush() {
  Sink& sink = *sink_;
  std::size_t done = 0;
  while (sink.error_number == 0 && done < sink.buffer.size()) {
    const ssize_t count = pwrite(sink.fd, sink.buffer.data() + done, sink.buffer.size() - done,
                                 static_cast<off_t>(sink.written + done));
    if (count > 0) {
      done += static_cast<std::size_t>(count);
    } else if (count < 0 && errno != EINTR) {
      sink.error_number = errno;
    } else if (count == 0) {
      sink.error_number = EIO;
    }
  }
  sink.written += done;
  sink.buffer.clear();
  return sink.error_number == 0;
}

void GifWriter::Fail(const std::string& why) {
  error_ = why;
  // Back to the end of the last whole frame, where the trailer can still go.
  Sink& sink = *sink_;
  sink.buffer.clear();
  if (ftruncate(sink.fd, static_cast<off_t>(sink.whole)) == 0) {
    sink.written = sink.whole;
    sink.error_number = 0;
  }
}

void GifWriter::Abandon() {
  finished_ = true;
  if (gif_ != nullptr) {
    int gif_error = 0;
    sink_->error_number = EIO;  // nothing more reaches the file
    EGifCloseFile(gif_, &gif_error);
    gif_ = nullptr;
  }
  sink_->fd = -1;
  file_->Discard();
}

}  // namespace morvane
