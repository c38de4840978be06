// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/main_flow.h"

#include <string_view>

#include "program/color_picker.h"
#include "program/doodling_loop.h"
#include "program/final_report.h"
#include "runtime/program_end.h"

namespace morvane {

namespace {

// Takes a run from the title screen to its exit status. RunMainFlow passes one WalkerState through
// the steps in a fixed order: the frame colour is chosen before StartDoodling paints with it, and
// the pixel count the loop leaves goes into the final report. The steps draw through the Services
// that RunMorvane builds, whose screen and console share one text cursor.
struct TitleLine {
  int row;
  int column;
  std::string_view text;
  bool line_end;
};

// The title lines; each keeps its row, column and length.
constexpr TitleLine kTitleLines[] = {
    {3, 20, "This is MORVANE, and that's all it does.", false},
    {8, 13, "Free software under the GNU General Public License, v2+", true},
    {10, 20, "One point, sixteen colours, no end to it.", true},
    {11, 12, "Made anew for modern machines: see the README for notes.", true},
    {12, 10, "Press a key to start, a key to stop, and one more to finish.", true},
    {22, 28, "PRESS ANY KEY TO CONTINUE", true},
};
static_assert(kTitleLines[0].text.size() == 40);
static_assert(kTitleLines[1].text.size() == 55);
static_assert(kTitleLines[2].text.size() == 41);
static_assert(kTitleLines[3].text.size() == 56);
static_assert(kTitleLines[4].text.size() == 60);
static_assert(kTitleLines[5].text.size() == 25);

constexpr int kGraphicsMode = 12;

}  // namespace

void ShowTitleScreen(Services& services) {
  GraphicsScreen& screen = services.screen;
  TextConsole& console = services.console;
  screen.SetGraphicsMode(kGraphicsMode);
  screen.SetTextColor(10);
  screen.FillBox(0, 90, 639, 233, 7);
  screen.DrawBox(0, 90, 639, 233, 15);
  screen.DrawBox(1, 91, 638, 232, 15);
  for (const TitleLine& line : kTitleLines) {
    console.MoveCursor(line.row, line.column);
    console.PrintText(Text(line.text));
    if (line.line_end) console.EndLine();
  }
  WaitForKey(services);
}

void StartDoodling(WalkerState& state, Services& services) {
  GraphicsScreen& screen = services.screen;
  TextConsole& console = services.console;
  // The title screen has already set this mode, so the call wipes nothing: it puts the text colour
  // back from 10 to 15, and ClearScreen does the wiping.
  screen.SetGraphicsMode(kGraphicsMode);
  screen.ClearScreen();
  screen.FillBox(0, 0, 639, 449, ColorArgument(state.color));
  // Blacking out the inside leaves a frame 10 pixels wide, columns 0 to 9 and 630 to 639.
  screen.FillBox(10, 10, 629, 439, 0);
  // The start must be a whole-numbered point strictly between the walls: bounces test for
  // equality, so from 320.5 steps of one would never meet 619.
  state.x = 320;
  state.y = 240;
  state.pixel_count = 0;
  console.MoveCursor(29, 30);
  console.PrintText("PRESS ANY KEY TO QUIT");
  StampStartTime(services);
  PickNewColor(state, services);
}

void RunDoodling(WalkerState& state, Services& services) {
  StartDoodling(state, services);
  RunDoodlingLoop(state, services);
}

void WaitForKey(Services& services) {
  TextConsole& console = services.console;
  const Text no_key;
  console.BeginKeyWait();
  while (CompareText(console.PollKey(), no_key) == 0) console.IdleUntilKey();
}

void RunMainFlow(Services& services) {
  WalkerState state;
  ShowTitleScreen(services);
  ChooseFrameColor(state, services);
  RunDoodling(state, services);
  ShowFinalReport(state, services);
  WaitForKey(services);
  EndProgram(services.platform);
}

int RunMorvane(Platform& platform) {
  try {
    TextCursor cursor;
    GraphicsScreen screen(platform, cursor);
    TextConsole console(platform, screen, cursor);
    RandomGenerator random(platform);
    Services services{platform, screen, console, random};
    RunMainFlow(services);
  } catch (const ExitRequest& exit) {
    // Reached from EndProgram with status 0 or StopWithError with 1; RunMainFlow never returns, so
    // no return follows the try block.
    return exit.status;
  }
}

}  // namespace morvane
