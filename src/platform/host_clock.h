// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace morvane {

// The local time of day, as the system's time-of-day service gives it.
struct TimeOfDay {
  int hour = 0;        // 0 to 23
  int minute = 0;      // 0 to 59
  int second = 0;      // 0 to 59
  int hundredths = 0;  // 0 to 99
};

// The host's clock: the firmware-style tick count since midnight and the time of day,
// both read from one reading of the local time, or from a time of day frozen for the run.
class HostClock {
 public:
  // From midnight to midnight.
  static constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

  // The real local time.
  HostClock() = default;
  // A clock that always reads this time of day (0 to 86,399,999 ms since midnight).
  explicit HostClock(std::int64_t frozen_ms_of_day) : frozen_ms_of_day_(frozen_ms_of_day) {}

  // Whole ticks (1,193,180 / 65,536 per second) since the last local midnight.
  std::uint32_t TickCount() const { return TicksAt(MillisecondsOfDay()); }
  // The time of day with hundredths.
  TimeOfDay LocalTime() const { return TimeOfDayAt(MillisecondsOfDay()); }

  // T = floor(s x 1,193,180 / 65,536) for s = ms / 1000, computed exactly in integers.
  static std::uint32_t TicksAt(std::int64_t ms_of_day);
  // The time of day `ms_of_day` milliseconds after midnight, down to the hundredth.
  static TimeOfDay TimeOfDayAt(std::int64_t ms_of_day);

 private:
  std::int64_t MillisecondsOfDay() const;

  std::optional<std::int64_t> frozen_ms_of_day_;
};

}  // namespace morvane
