// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "runtime/text.h"

namespace morvane {

// All of the program's variables. The numbers are IEEE single precision, as the program
// kept them: every result is rounded to single when it is stored, which is what stops the
// pixel count at 16,777,216. (Sums and differences of two singles taken at a wider
// working precision and then rounded equal the single-precision operation itself, so
// plain float arithmetic gives exactly the stored values.)
struct WalkerState {
  float color = 0;        // colour number of the next pixel, 0 to 15 (first the frame's)
  float x = 0;            // the walker's pixel column
  float y = 0;            // the walker's pixel row, 0 at the top
  float pixel_count = 0;  // passes of the doodling loop so far
  float steps_left = 0;   // passes left before the next scheduled colour change
  float step_x = 0;       // this pass's horizontal draw, 1 to 4
  float step_y = 0;       // this pass's vertical draw, 1 to 4
  float bounced = 0;      // 1 when the walker met a wall in this pass
  Text color_name;        // name of the current colour, as the status line shows it
};

}  // namespace morvane
