// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <png.h>

#include <cstdio>

namespace morvane {

// Where libpng's error handler leaves its message before it jumps back out of libpng: hand
// one to png_create_*_struct with OnPngError and OnPngWarning, and read the message after
// the setjmp that the jump returns to.
struct PngErrorSink {
  char message[200] = "";
};

[[noreturn]] inline void OnPngError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<PngErrorSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message);
  png_longjmp(png, 1);
}

// libpng's warnings (an unknown chunk, say) change nothing in what is read or written.
inline void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace morvane
