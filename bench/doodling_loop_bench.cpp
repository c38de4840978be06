// SPDX-License-Identifier: GPL-2.0-or-later
// Passes per second of the doodling loop as the program runs it on the headless host,
// against a minimal loop doing the same arithmetic on a bare byte array; the ratio of
// their times per pass is printed at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "program/main_flow.h"
#include "screen/default_palette.h"

namespace {

using namespace morvane;

constexpr std::int64_t kPasses = 20'000'000;

// The real loop: RunDoodling on a fresh headless platform whose script ends the loop in
// pass kPasses (its poll is then only a counter compare).
void RealLoop(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Process process;
    auto store = std::make_unique<PixelStore>();
    RunRecord record(*store, DefaultPalette, process, std::nullopt);
    KeyScript script;
    std::string error;
    KeyScript::Parse("+" + std::to_string(kPasses - 1) + ",space", script, error);
    HeadlessHost host(script, process);
    Keyboard keyboard(host, record);
    const HostClock clock(43'200'000);
    const Environment environment = [](const std::string&) { return std::optional<std::string>(); };
    Platform platform{*store, host, keyboard, clock, environment, process, record};
    TextCursor cursor;
    GraphicsScreen screen(platform, cursor);
    TextConsole console(platform, screen, cursor);
    RandomGenerator random(platform);
    Services services{platform, screen, console, random};
    screen.SetGraphicsMode(12);
    random.SeedRandom(43'200.0L);
    WalkerState walker;
    walker.color = 6;
    state.ResumeTiming();
    RunDoodling(walker, services);
    benchmark::DoNotOptimize(store->pixels.data());
    if (keyboard.polls() != static_cast<std::uint64_t>(kPasses))
      state.SkipWithError("wrong pass count");
  }
  state.SetItemsProcessed(state.iterations() * kPasses);
}

// The minimal loop: the same arithmetic (the generator's 32-bit steps, the walk, the
// bounces and the colour budget on single-precision numbers, as the program keeps them)
// in local variables, the pixel into a bare byte array and the poll a counter compare;
// the random steps as arithmetic, not branches. No status line is printed: that is the
// real loop's cost of a colour change.
void MinimalLoop(benchmark::State& state) {
  std::vector<std::uint8_t> pixels(640 * 480);
  for (auto _ : state) {
    std::uint32_t s = 0x4728C000;
    float x = 320, y = 240, pixel_count = 0, steps_left = 10000;
    std::uint8_t color = static_cast<std::uint8_t>((s = s * 134'775'813u + 1u) >> 28);
    std::uint64_t polls = 0;
    const std::uint64_t key_at = kPasses;
    for (;;) {
      steps_left = steps_left - 1;
      pixel_count = pixel_count + 1;
      s = s * 134'775'813u + 1u;
      const int draw_x = static_cast<int>(s >> 30);
      s = s * 134'775'813u + 1u;
      const int draw_y = static_cast<int>(s >> 30);
      x = x + static_cast<float>((draw_x == 0) - (draw_x == 1));
      y = y + static_cast<float>((draw_y == 0) - (draw_y == 1));
      const bool bounced = (x == 619) | (x == 20) | (y == 429) | (y == 20);
      x = x + 2 * static_cast<float>((x == 20) - (x == 619));
      y = y + 2 * static_cast<float>((y == 20) - (y == 429));
      if ((steps_left == 0) | bounced) {
        s = s * 134'775'813u + 1u;
        color = static_cast<std::uint8_t>(s >> 28);
        steps_left = 10000;
      }
      pixels[std::lrint(y) * 640 + std::lrint(x)] = color;
      if (++polls >= key_at) break;
    }
    benchmark::DoNotOptimize(pixels.data());
    benchmark::DoNotOptimize(pixel_count);
  }
  state.SetItemsProcessed(state.iterations() * kPasses);
}

// Repeated, and compared by their medians, since the machines are shared and noisy.
BENCHMARK(RealLoop)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(MinimalLoop)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// Keeps each benchmark's median passes per second for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto it = run.counters.find("items_per_second");
      if (run.aggregate_name == "median" && it != run.counters.end())
        rates[run.run_name.function_name] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto real = reporter.rates.find("RealLoop");
  const auto minimal = reporter.rates.find("MinimalLoop");
  if (real != reporter.rates.end() && minimal != reporter.rates.end() && real->second > 0) {
    std::printf(
        "real loop: %.0f passes/s, minimal loop: %.0f passes/s, time ratio real/minimal: %.3f\n",
        real->second, minimal->second, minimal->second / real->second);
  }
  benchmark::Shutdown();
  return 0;
}
