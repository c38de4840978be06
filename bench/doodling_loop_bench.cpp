// SPDX-License-Identifier: GPL-2.0-or-later
// Passes per second of the doodling loop: the program itself (its --stats on the headless
// host) against a bare loop built here with the same compiler and flags, doing the same
// work on a byte array with nothing around it, and against that loop tuned as the program's
// is. They run in turn, pair after pair, so that all see the same machine; the medians,
// their spread and the medians of the pairs' ratios are printed at the end.
//
//   morvane_bench [PAIRS [PASSES]]     (7 pairs of 40,000,000 passes by default)
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The bare loop: two generator steps, the walk with its four wall tests, the colour budget
// and pick, one byte store and one relaxed atomic load a pass. Whole-number coordinates,
// the steps and the bounces as arithmetic rather than branches; the pixel count as the
// single-precision number it is. No status line is printed: that is the program's cost of
// a colour change. Returns passes per second.
double BareLoop(std::uint64_t passes, std::array<std::uint8_t, 640 * 480>& pixels) {
  // The poll's attention point, read every pass as the program's keyboard reads its own.
  static std::atomic<std::uint64_t> attention_at;
  attention_at.store(passes, std::memory_order_relaxed);
  const auto began = std::chrono::steady_clock::now();

  std::uint32_t s = 0x4728C000;  // seeded from noon
  s = s * 134'775'813u + 1u;     // the frame colour
  s = s * 134'775'813u + 1u;
  std::uint8_t color = static_cast<std::uint8_t>(s >> 28);
  int x = 320, y = 240, steps_left = 10000;
  float pixel_count = 0;
  std::uint64_t polls = 0;
  for (;;) {
    steps_left = steps_left - 1;
    pixel_count = pixel_count + 1;
    s = s * 134'775'813u + 1u;
    const std::uint32_t draw_x = s >> 30;
    s = s * 134'775'813u + 1u;
    const std::uint32_t draw_y = s >> 30;
    x = x + (draw_x == 0) - (draw_x == 1);
    y = y + (draw_y == 0) - (draw_y == 1);
    const bool bounced = (x == 619) | (x == 20) | (y == 429) | (y == 20);
    x = x + 2 * ((x == 20) - (x == 619));
    y = y + 2 * ((y == 20) - (y == 429));
    if ((steps_left == 0) | bounced) {
      s = s * 134'775'813u + 1u;
      color = static_cast<std::uint8_t>(s >> 28);
      steps_left = 10000;
    }
    pixels[static_cast<std::size_t>(y * 640 + x)] = color;
    if (++polls >= attention_at.load(std::memory_order_relaxed)) break;
  }

  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - began;
  // Keeps the picture and the count alive, so that no part of the loop is left out.
  asm volatile("" : : "r"(pixels.data()) : "memory");
  volatile float last_count = pixel_count;
  (void)last_count;
  return static_cast<double>(passes) / seconds.count();
}

// The bare loop once more, with what the program's loop does to go fast: the second draw
// from the state before the first, the moves looked up, the exact wall tests only behind
// one unlikely range test. It draws the very same picture as BareLoop (main checks that),
// and shows how far the same work can go with nothing around it.
double TunedBareLoop(std::uint64_t passes, std::array<std::uint8_t, 640 * 480>& pixels) {
  static std::atomic<std::uint64_t> attention_at;
  attention_at.store(passes, std::memory_order_relaxed);
  static constexpr int kMove[4] = {+1, -1, 0, 0};
  const auto began = std::chrono::steady_clock::now();

  std::uint32_t s = 0x4728C000;
  s = s * 134'775'813u + 1u;
  s = s * 134'775'813u + 1u;
  std::uint8_t color = static_cast<std::uint8_t>(s >> 28);
  int x = 320, y = 240, steps_left = 10000;
  float pixel_count = 0;
  std::uint64_t polls = 0;
  for (;;) {
    steps_left = steps_left - 1;
    pixel_count = pixel_count + 1;
    const std::uint32_t first = s * 134'775'813u + 1u;
    s = s * (134'775'813u * 134'775'813u) + (134'775'813u + 1u);
    x = x + kMove[first >> 30];
    y = y + kMove[s >> 30];
    bool bounced = false;
    if (static_cast<unsigned>(x - 21) > 597u || static_cast<unsigned>(y - 21) > 407u) [[unlikely]] {
      if (x == 619) x = 617, bounced = true;
      if (x == 20) x = 22, bounced = true;
      if (y == 429) y = 427, bounced = true;
      if (y == 20) y = 22, bounced = true;
    }
    if (steps_left == 0 || bounced) [[unlikely]] {
      s = s * 134'775'813u + 1u;
      color = static_cast<std::uint8_t>(s >> 28);
      steps_left = 10000;
    }
    pixels[static_cast<std::size_t>(y * 640 + x)] = color;
    if (++polls >= attention_at.load(std::memory_order_relaxed)) break;
  }

  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - began;
  asm volatile("" : : "r"(pixels.data()) : "memory");
  volatile float last_count = pixel_count;
  (void)last_count;
  return static_cast<double>(passes) / seconds.count();
}

// The program on the headless host for `passes` passes: the passes per second of its
// --stats line, or 0 when it gave none.
double ProgramLoop(std::uint64_t passes) {
  const std::string command = std::string("'") + MORVANE_BINARY +
                              "' --headless --clock 12:00:00 --keys space,+" +
                              std::to_string(passes) + ",space,space --stats 2>&1";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return 0;
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
  if (pclose(out) != 0) return 0;
  const auto at = text.find("passes/s: ");
  return at == std::string::npos ? 0 : std::strtod(text.c_str() + at + 10, nullptr);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintFigures(const char* what, const std::vector<double>& values, double scale,
                  const char* unit) {
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  std::printf("%-22s median %8.3f %s   spread %.3f to %.3f\n", what, Median(values) / scale, unit,
              *low / scale, *high / scale);
}

}  // namespace

int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::atoi(argv[1]) : 7;
  const std::uint64_t passes = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 40'000'000;
  if (pairs < 1 || passes < 1) {
    std::fprintf(stderr, "usage: morvane_bench [PAIRS [PASSES]]\n");
    return 2;
  }
  using Picture = std::array<std::uint8_t, 640 * 480>;
  auto pixels = std::make_unique<Picture>(), tuned_pixels = std::make_unique<Picture>();
  std::vector<double> program, bare, tuned, ratio, tuned_ratio;
  for (int pair = 0; pair < pairs; ++pair) {
    const double b = BareLoop(passes, *pixels);
    const double p = ProgramLoop(passes);
    const double t = TunedBareLoop(passes, *tuned_pixels);
    if (p <= 0) {
      std::fprintf(stderr, "morvane_bench: %s gave no --stats line\n", MORVANE_BINARY);
      return 1;
    }
    if (*pixels != *tuned_pixels) {
      std::fprintf(stderr, "morvane_bench: the two bare loops drew different pictures\n");
      return 1;
    }
    std::printf(
        "pair %d: program %.1f M passes/s, bare loop %.1f (ratio %.3f), tuned bare loop %.1f "
        "(ratio %.3f)\n",
        pair + 1, p / 1e6, b / 1e6, p / b, t / 1e6, p / t);
    program.push_back(p);
    bare.push_back(b);
    tuned.push_back(t);
    ratio.push_back(p / b);
    tuned_ratio.push_back(p / t);
  }
  PrintFigures("program (--stats):", program, 1e6, "M passes/s");
  PrintFigures("bare loop:", bare, 1e6, "M passes/s");
  PrintFigures("tuned bare loop:", tuned, 1e6, "M passes/s");
  PrintFigures("ratio program/bare:", ratio, 1, "");
  PrintFigures("ratio program/tuned:", tuned_ratio, 1, "");
  return 0;
}
