// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/recording_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "hosts/headless/headless_host.h"
#include "platform/platform.h"
#include "program/main_flow.h"
#include "screen/default_palette.h"
#include "support/gif_reading.h"
#include "support/program_run.h"
#include "support/test_rig.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// A headless host that keeps the picture as it stands at every call of Attend, and takes
// `attend_time` over each, as a host that shows the picture would. With `own_frames` it
// shows frames of its own, as a window does: it offers each picture it keeps to the
// recording.
class WatchingHost final : public Host {
 public:
  WatchingHost(KeyScript script, Process& process, std::chrono::microseconds attend_time,
               bool own_frames)
      : host_(std::move(script), process), attend_time_(attend_time), own_frames_(own_frames) {}

  bool CanShowPicture(std::string& why) override { return host_.CanShowPicture(why); }
  void ShowPicture(const PixelStore& store, const Palette& palette) override {
    store_ = &store;
    recording_when_shown = recording_ != nullptr && recording_->under_way();
    host_.ShowPicture(store, palette);
  }
  void GiveBackDisplay() override { host_.GiveBackDisplay(); }
  void Attend(Keyboard& keyboard) override {
    if (store_ != nullptr) {
      seen.insert_or_assign(keyboard.polls(), *store_);
      if (recording_ != nullptr && recording_->Offer(*store_)) offered.push_back(keyboard.polls());
    }
    host_.Attend(keyboard);
    if (attend_time_.count() > 0) std::this_thread::sleep_for(attend_time_);
  }
  void IdleUntilInput(Keyboard& keyboard) override { host_.IdleUntilInput(keyboard); }
  bool RecordsItsOwnFrames(Recording& recording) override {
    if (own_frames_) recording_ = &recording;
    return own_frames_;
  }

  std::map<std::uint64_t, PixelStore> seen;  // by poll
  std::vector<std::uint64_t> offered;        // the polls of the frames it offered and were taken
  bool recording_when_shown = false;

 private:
  HeadlessHost host_;
  std::chrono::microseconds attend_time_;
  const bool own_frames_;
  Recording* recording_ = nullptr;
  const PixelStore* store_ = nullptr;
};

// How a run is recorded: into `gif` (none when empty) every `every` polls, or in real time
// at attention points no further apart than that; or, with `own_frames`, from the frames the
// host offers; or, without `decorated`, not at all, the host alone.
struct HowRecorded {
  std::uint64_t every = 4'000;
  fs::path gif;
  GifRecorder::Timing timing = GifRecorder::Timing::kEveryPicture;
  std::chrono::microseconds attend_time{};
  bool own_frames = false;
  bool decorated = true;
};

// The whole program on a watched headless host.
struct RecordedRun {
  RecordedRun(const std::string& keys, const HowRecorded& how) : record() {
    KeyScript script;
    std::string error;
    EXPECT_TRUE(KeyScript::Parse(keys, script, error)) << error;
    auto watching =
        std::make_unique<WatchingHost>(script, process, how.attend_time, how.own_frames);
    watched = watching.get();
    std::unique_ptr<GifWriter> writer;
    if (!how.gif.empty()) {
      writer = GifWriter::Create(how.gif, DefaultPalette, error);
      EXPECT_NE(writer, nullptr) << error;
    }
    if (how.decorated) {
      host = std::make_unique<RecordingHost>(std::move(watching), std::move(writer), how.timing,
                                             how.every, process);
    } else {
      host = std::move(watching);
    }
    keyboard = std::make_unique<Keyboard>(*host, record);
    Platform platform{*store, *host, *keyboard, clock, environment, process, record};
    const auto began = std::chrono::steady_clock::now();
    status = RunMorvane(platform);
    lasted = std::chrono::steady_clock::now() - began;
  }

  testing::RecordingProcess process;
  std::unique_ptr<PixelStore> store = std::make_unique<PixelStore>();
  RunStats record;
  HostClock clock{43'200'000};
  Environment environment = [](const std::string&) { return std::optional<std::string>(); };
  WatchingHost* watched = nullptr;
  std::unique_ptr<Host> host;
  std::unique_ptr<Keyboard> keyboard;
  int status = -1;
  std::chrono::steady_clock::duration lasted{};
};

TEST(RecordingHostTest, AFrameAtTheFirstPollEveryNPollsAfterAndAtTheEnd) {
  const fs::path work = testing::FreshFolder("recording_host", "frames");
  constexpr std::uint64_t kEvery = 4'000;
  // The title stays on for a few frames, then the doodle grows over several more.
  HowRecorded how;
  how.every = kEvery;
  how.gif = work / "run.gif";
  const RecordedRun run("+9000,space,+25000,space,+100,space", how);
  ASSERT_EQ(run.status, 0) << run.process.errors;
  const std::uint64_t polls = run.keyboard->polls();

  const testing::GifRead read = testing::ReadGif(work / "run.gif");
  ASSERT_TRUE(read.ok) << read.error;
  std::vector<std::uint64_t> frame_polls;
  for (std::uint64_t poll = 1; poll <= polls; poll += kEvery) frame_polls.push_back(poll);
  ASSERT_EQ(read.frames.size(), frame_polls.size() + 1) << polls << " polls";
  for (std::size_t i = 0; i < read.frames.size(); ++i) EXPECT_EQ(read.frames[i].delay_cs, 2);

  for (std::size_t i = 0; i < frame_polls.size(); ++i) {
    const auto seen = run.watched->seen.find(frame_polls[i]);
    ASSERT_NE(seen, run.watched->seen.end()) << "no attention at poll " << frame_polls[i];
    EXPECT_TRUE(read.frames[i].picture.pixels == seen->second.pixels)
        << "frame " << i << " at poll " << frame_polls[i];
  }
  EXPECT_TRUE(read.frames.back().picture.pixels == run.store->pixels) << "the last frame";
  // The title frames after the first change nothing; the doodle's frames do.
  EXPECT_EQ(read.frames[1].rect, (PixelRect{0, 0, 1, 1}));
  EXPECT_FALSE(read.frames[4].picture.pixels == read.frames[5].picture.pixels);
}

// A host without frames of its own (a terminal) is recorded in real time: a frame at most
// every 1/50 s, each lasting until the next, and the last the picture at the end.
TEST(RecordingHostTest, InRealTimeFramesAreAFiftiethApartAtLeastAndAddUpToTheRun) {
  using std::chrono::milliseconds;
  const fs::path work = testing::FreshFolder("recording_host", "real_time");
  // Each attention point takes a millisecond: the run lasts some tenths of a second.
  HowRecorded how;
  how.every = 1'000;
  how.gif = work / "run.gif";
  how.timing = GifRecorder::Timing::kRealTime;
  how.attend_time = std::chrono::microseconds(1000);
  const RecordedRun run("+20000,space,+300000,space,+1000,space", how);
  ASSERT_EQ(run.status, 0) << run.process.errors;
  const auto lasted_ms = std::chrono::duration_cast<milliseconds>(run.lasted).count();

  const testing::GifRead read = testing::ReadGif(work / "run.gif");
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_GE(read.frames.size(), 3u);
  EXPECT_LE(static_cast<long>(read.frames.size()), lasted_ms / 20 + 2) << lasted_ms << " ms";
  int total_cs = 0;
  std::string delays;
  for (const testing::GifFrame& frame : read.frames) {
    EXPECT_GE(frame.delay_cs, 2);
    total_cs += frame.delay_cs;
    delays += std::to_string(frame.delay_cs) + " ";
  }
  // The delays run from the first frame to the last, which is shown for 1/50 s more; the
  // frame at the end may follow the one before sooner, and still lasts 1/50 s; and each
  // time is rounded to a hundredth.
  EXPECT_LE(total_cs * 10, lasted_ms + 50) << delays;
  EXPECT_GE(total_cs * 10, lasted_ms / 2);
  EXPECT_TRUE(read.frames.back().picture.pixels == run.store->pixels) << "the last frame";
}

// The polls at which the host was attended.
std::vector<std::uint64_t> AttendedPolls(const RecordedRun& run) {
  std::vector<std::uint64_t> polls;
  for (const auto& [poll, picture] : run.watched->seen) polls.push_back(poll);
  return polls;
}

// Every run goes through the decorator; one not recorded from the start, and one whose host
// records its own frames, take nothing at the attention points and bring none forward. The
// host's frames make the file, which ends with the picture at the end.
TEST(RecordingHostTest, AHostWithFramesOfItsOwnOrNoRecordingChangesNoAttentionPoint) {
  const fs::path work = testing::FreshFolder("recording_host", "own_frames");
  const std::string keys = "+9000,space,+25000,space,+100,space";
  HowRecorded alone;
  alone.decorated = false;
  const RecordedRun bare(keys, alone);
  const RecordedRun plain(keys, HowRecorded{});
  ASSERT_EQ(plain.status, 0) << plain.process.errors;
  EXPECT_EQ(AttendedPolls(plain), AttendedPolls(bare));
  EXPECT_FALSE(plain.watched->recording_when_shown);

  HowRecorded own_frames;
  own_frames.gif = work / "own.gif";
  own_frames.own_frames = true;
  const RecordedRun own(keys, own_frames);
  ASSERT_EQ(own.status, 0) << own.process.errors;
  EXPECT_EQ(AttendedPolls(own), AttendedPolls(bare));
  EXPECT_TRUE(own.watched->recording_when_shown) << "the recording begins before the host shows";

  const testing::GifRead read = testing::ReadGif(work / "own.gif");
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.frames.size(), own.watched->offered.size() + 1);
  for (std::size_t i = 0; i < own.watched->offered.size(); ++i) {
    EXPECT_TRUE(read.frames[i].picture.pixels ==
                own.watched->seen.at(own.watched->offered[i]).pixels)
        << "frame " << i;
  }
  EXPECT_TRUE(read.frames.back().picture.pixels == own.store->pixels) << "the last frame";
}

}  // namespace
}  // namespace morvane
