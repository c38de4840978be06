// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/recording_host.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "program/main_flow.h"
#include "screen/default_palette.h"
#include "support/gif_reading.h"
#include "support/program_run.h"
#include "support/test_rig.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// A headless host that keeps the picture as it stands at every call of Attend.
class WatchingHost final : public Host {
 public:
  WatchingHost(KeyScript script, Process& process) : host_(std::move(script), process) {}

  bool CanShowPicture(std::string& why) override { return host_.CanShowPicture(why); }
  void ShowPicture(const PixelStore& store, const Palette& palette) override {
    // Only the address is kept, so Attend sees whatever the program has drawn since. The store
    // must outlive this host's last Attend.
    store_ = &store;
    host_.ShowPicture(store, palette);
  }
  void GiveBackDisplay() override { host_.GiveBackDisplay(); }
  bool EnhancedKeyboardPresent() override { return host_.EnhancedKeyboardPresent(); }
  void Attend(Keyboard& keyboard) override {
    // Copies the whole picture before the inner host attends, so later drawing cannot alter it.
    // Calls before ShowPicture keep nothing, and a second call at the same poll count replaces the
    // first.
    if (store_ != nullptr) seen.insert_or_assign(keyboard.polls(), *store_);
    host_.Attend(keyboard);
  }
  void IdleUntilInput(Keyboard& keyboard) override { host_.IdleUntilInput(keyboard); }

  std::map<std::uint64_t, PixelStore> seen;  // by poll

 private:
  HeadlessHost host_;
  const PixelStore* store_ = nullptr;
};

// The whole program on a watched headless host, recorded every `every` polls.
struct RecordedRun {
  // The constructor runs the program to its end, so a finished object holds only results. Members
  // are declared in the order they depend on each other: record is built from store, and keyboard,
  // which refers to host, is destroyed before it.
  RecordedRun(const std::string& keys, std::uint64_t every, const fs::path& gif)
      : record(*store, DefaultPalette, process, std::nullopt) {
    KeyScript script;
    std::string error;
    // EXPECT rather than ASSERT, because GoogleTest's fatal checks cannot be used in a
    // constructor.
    EXPECT_TRUE(KeyScript::Parse(keys, script, error)) << error;
    auto watching = std::make_unique<WatchingHost>(script, process);
    // Taken before ownership moves into the recording host; it stays valid as long as host does.
    watched = watching.get();
    std::unique_ptr<GifWriter> writer = GifWriter::Create(gif, DefaultPalette, error);
    EXPECT_NE(writer, nullptr) << error;
    host = std::make_unique<RecordingHost>(
        std::move(watching),
        std::make_unique<GifRecorder>(std::move(writer), DefaultPalette,
                                      GifRecorder::Timing::kEveryPicture, process),
        GifRecorder::Timing::kEveryPicture, every);
    // The keyboard gets the outer, recording host, so its calls pass through the recorder before
    // they reach the watching one.
    keyboard = std::make_unique<Keyboard>(*host, record);
    Platform platform{*store, *host, *keyboard, clock, environment, process, record};
    status = RunMorvane(platform);
  }

  testing::RecordingProcess process;
  std::unique_ptr<PixelStore> store = std::make_unique<PixelStore>();
  RunRecord record;
  HostClock clock{43'200'000};
  // Every variable reads as unset, so the machine's own environment cannot change the run.
  Environment environment = [](const std::string&) { return std::optional<std::string>(); };
  WatchingHost* watched = nullptr;
  std::unique_ptr<Host> host;
  std::unique_ptr<Keyboard> keyboard;
  int status = -1;
};

TEST(RecordingHostTest, AFrameAtTheFirstPollEveryNPollsAfterAndAtTheEnd) {
  const fs::path work = testing::FreshFolder("recording_host", "frames");
  constexpr std::uint64_t kEvery = 4'000;
  // The title stays on for a few frames, then the doodle grows over several more.
  const RecordedRun run("+9000,space,+25000,space,+100,space", kEvery, work / "run.gif");
  ASSERT_EQ(run.status, 0) << run.process.errors;
  const std::uint64_t polls = run.keyboard->polls();

  // The run object still lives here, so the file has to be complete once the program returns, not
  // only when the host is destroyed.
  const testing::GifRead read = testing::ReadGif(work / "run.gif");
  ASSERT_TRUE(read.ok) << read.error;
  std::vector<std::uint64_t> frame_polls;
  // The first poll is number 1, so the frames fall at 1, 4001, 8001 and so on; a run of 10,000
  // polls would have three, and a fourth for the end.
  for (std::uint64_t poll = 1; poll <= polls; poll += kEvery) frame_polls.push_back(poll);
  ASSERT_EQ(read.frames.size(), frame_polls.size() + 1) << polls << " polls";
  for (std::size_t i = 0; i < read.frames.size(); ++i) EXPECT_EQ(read.frames[i].delay_cs, 2);

  for (std::size_t i = 0; i < frame_polls.size(); ++i) {
    // The recorder's frame must match what the watcher copied at the same poll count.
    const auto seen = run.watched->seen.find(frame_polls[i]);
    ASSERT_NE(seen, run.watched->seen.end()) << "no attention at poll " << frame_polls[i];
    EXPECT_TRUE(read.frames[i].picture.pixels == seen->second.pixels)
        << "frame " << i << " at poll " << frame_polls[i];
  }
  // The closing frame has no poll in the list, so it is compared with the store as the program
  // left it.
  EXPECT_TRUE(read.frames.back().picture.pixels == run.store->pixels) << "the last frame";
  // The title frames after the first change nothing; the doodle's frames do.
  EXPECT_EQ(read.frames[1].rect, (PixelRect{0, 0, 1, 1}));
  // Frame i is taken at poll 1 + 4000 * i, so these two are from polls 16001 and 20001.
  EXPECT_FALSE(read.frames[4].picture.pixels == read.frames[5].picture.pixels);
}

}  // namespace
}  // namespace morvane
