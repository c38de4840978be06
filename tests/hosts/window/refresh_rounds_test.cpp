// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/refresh_rounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace morvane {
namespace {

using namespace std::chrono_literals;
using Clock = RefreshedWindow::Clock;
using std::chrono::milliseconds;

constexpr milliseconds kInterval = 16ms;
constexpr milliseconds kResting = 50ms;

// A window on a clock of the test's own: its events come at given times, each refresh
// takes the time given for it, and it rests from a given refresh on. A wait for events
// ends at the first that comes; reading them, like anything a real window does, takes a
// little time.
class TimedWindow : public RefreshedWindow {
 public:
  struct Setup {
    std::size_t refreshes;                  // the rounds end after so many
    std::vector<milliseconds> costs;        // the time each refresh takes (1 ms past the list)
    std::size_t resting_from = SIZE_MAX;    // the first refresh after which it rests
    std::vector<milliseconds> events = {};  // when each event comes
  };

  explicit TimedWindow(Setup setup) : setup_(std::move(setup)) {
    for (const milliseconds at : setup_.events) coming_.push_back(start_ + at);
  }

  Clock::time_point Now() override { return now_; }

  bool ReadEventsUntil(Clock::time_point until) override {
    if (until > now_) now_ = coming_.empty() ? until : std::min(until, coming_.front());
    now_ += 1us;
    bool read = false;
    while (!coming_.empty() && coming_.front() <= now_) {
      came_.push_back(coming_.front() - start_);
      begun_when_read_.push_back(started_.size());
      coming_.pop_front();
      read = true;
    }
    return read;
  }

  bool Refresh(Clock::time_point now) override {
    const std::size_t index = started_.size();
    started_.push_back(now - start_);
    now_ += index < setup_.costs.size() ? setup_.costs[index] : milliseconds(1);
    return started_.size() < setup_.refreshes;
  }

  bool Resting() override { return started_.size() >= setup_.resting_from; }

  // When each refresh began, from the start.
  std::vector<milliseconds> RefreshTimes() const {
    std::vector<milliseconds> times;
    for (const Clock::duration at : started_) {
      times.push_back(std::chrono::duration_cast<milliseconds>(at));
    }
    return times;
  }
  const std::vector<Clock::duration>& started() const { return started_; }
  const std::vector<Clock::duration>& came() const { return came_; }
  // How many refreshes had begun when each event was read.
  const std::vector<std::size_t>& begun_when_read() const { return begun_when_read_; }
  std::size_t unread() const { return coming_.size(); }

 private:
  const Setup setup_;
  const Clock::time_point start_ = Clock::time_point() + 1h;
  Clock::time_point now_ = start_;
  std::deque<Clock::time_point> coming_;
  std::vector<Clock::duration> started_, came_;
  std::vector<std::size_t> begun_when_read_;
};

// Refreshes slower than the display's interval, with keys coming all the while: each event
// is read before the refresh after the one it came in, not left for when the refreshes
// happen to get quicker.
TEST(RefreshRoundsTest, EventsAreReadBeforeEveryRefreshHoweverSlowTheRefreshesAre) {
  std::vector<milliseconds> events;
  for (milliseconds at = 5ms; at < 700ms; at += 7ms) events.push_back(at);
  TimedWindow window({20, std::vector<milliseconds>(20, 40ms), SIZE_MAX, events});
  RunRefreshRounds(window, kInterval, kResting);

  ASSERT_EQ(window.started().size(), 20u);
  const Clock::duration last_refresh = window.started().back();
  std::size_t before_the_last = 0;
  for (std::size_t i = 0; i < window.came().size(); ++i) {
    const auto begun_when_it_came = static_cast<std::size_t>(
        std::count_if(window.started().begin(), window.started().end(),
                      [&](Clock::duration at) { return at <= window.came()[i]; }));
    EXPECT_EQ(window.begun_when_read()[i], begun_when_it_came)
        << "the event at " << std::chrono::duration_cast<milliseconds>(window.came()[i]).count()
        << " ms";
    if (window.came()[i] < last_refresh) ++before_the_last;
  }
  EXPECT_GE(before_the_last, events.size() * 3 / 4) << "events left unread while refreshing";
}

// When the refreshes come: the display's interval, further apart while resting, brought
// forward by an event, and after a refresh that came late, a whole interval later.
TEST(RefreshRoundsTest, TheRefreshesComeAtTheirTimes) {
  const struct {
    const char* what;
    TimedWindow::Setup setup;
    std::vector<milliseconds> times;
  } cases[] = {
      {"at the interval", {5, {}}, {0ms, 16ms, 32ms, 48ms, 64ms}},
      {"further apart while resting", {5, {}, 2}, {0ms, 16ms, 32ms, 82ms, 132ms}},
      {"an event wakes a resting window", {4, {}, 0, {60ms}}, {0ms, 50ms, 76ms, 126ms}},
      {"a slow refresh", {5, {1ms, 100ms}}, {0ms, 16ms, 116ms, 132ms, 148ms}},
      {"refreshes that overrun", {4, {20ms, 20ms, 20ms, 20ms}}, {0ms, 20ms, 40ms, 60ms}},
  };
  for (const auto& c : cases) {
    TimedWindow window(c.setup);
    RunRefreshRounds(window, kInterval, kResting);
    EXPECT_EQ(window.RefreshTimes(), c.times) << c.what;
    EXPECT_EQ(window.unread(), 0u) << c.what;
  }
}

}  // namespace
}  // namespace morvane
