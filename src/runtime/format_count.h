// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "runtime/text.h"

namespace morvane {

// The value formatted by the pattern "#################,": the value taken to 18 significant
// digits, then to a whole number (halves away from zero), right-aligned in 18 positions with
// commas between groups of three digits and a minus sign before a negative number. When it does
// not fit, "%" and the whole number without padding. A negative value that rounds to zero is
// written "0"; infinities and NaN give "%INF", "%-INF" and "%NAN".
Text FormatCount(long double value);

}  // namespace morvane
