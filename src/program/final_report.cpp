// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/final_report.h"

#include "runtime/clock.h"
#include "runtime/format_count.h"

namespace morvane {

// Puts the start and end times side by side on row 30, each read from the clock as it is written,
// with the pixel count on the row above.
void StampStartTime(Services& services) {
  TextConsole& console = services.console;
  console.MoveCursor(30, 12);
  console.PrintText("TIME BEGAN:  ");
  console.PrintText(TimeOfDayText(services.platform.clock));
}

void ShowFinalReport(const WalkerState& state, Services& services) {
  TextConsole& console = services.console;
  console.MoveCursor(29, 4);
  console.PrintText(FormatCount(state.pixel_count));
  console.PrintText(" Pixels have been doodled on your screen.  PRESS ANY KEY");
  console.EndLine();
  // The blanks cover columns 57 to 75 and must come first: the end time fills 53 to 60 and would
  // lose its last digits.
  console.MoveCursor(30, 57);
  console.PrintText(console.Blanks(19));
  console.MoveCursor(30, 40);
  console.PrintText("TIME ENDED:  ");
  console.PrintText(TimeOfDayText(services.platform.clock));
}

}  // namespace morvane
