// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host_clock.h"

#include <ctime>

namespace morvane {

std::uint32_t HostClock::TicksAt(std::int64_t ms_of_day) {
  // A day is 1,573,040.04 ticks; the count shown in its last fraction of a tick stays at
  // the last whole one, 1,573,039, so that the seconds it gives stay below 86,400.
  constexpr std::int64_t kLastTickOfDay = 1'573'039;
  const std::int64_t ticks = ms_of_day * 1'193'180 / (65'536 * 1000);
  return static_cast<std::uint32_t>(ticks < kLastTickOfDay ? ticks : kLastTickOfDay);
}

TimeOfDay HostClock::TimeOfDayAt(std::int64_t ms_of_day) {
  TimeOfDay t;
  t.hour = static_cast<int>(ms_of_day / 3'600'000);
  t.minute = static_cast<int>(ms_of_day / 60'000 % 60);
  t.second = static_cast<int>(ms_of_day / 1000 % 60);
  t.hundredths = static_cast<int>(ms_of_day / 10 % 100);
  return t;
}

std::int64_t HostClock::MillisecondsOfDay() const {
  if (frozen_ms_of_day_) return *frozen_ms_of_day_;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  // A leap second (tm_sec 60) is read as the last millisecond of its minute.
  const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
  const std::int64_t ms = local.tm_sec > 59 ? 999 : now.tv_nsec / 1'000'000;
  return (local.tm_hour * 3600LL + local.tm_min * 60LL + second) * 1000 + ms;
}

}  // namespace morvane
