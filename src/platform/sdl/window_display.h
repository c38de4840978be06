// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/palette.h"
#include "platform/pixel_store.h"

namespace morvane {

// SDL's video, the window "MORVANE", its renderer and the picture's texture. Everything
// here belongs to one thread, the window's; nothing else calls SDL.
class WindowDisplay {
 public:
  WindowDisplay() = default;
  ~WindowDisplay() { Close(); }
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

  // Starts SDL's video and makes the window, hidden: at `scale` times the picture's size,
  // or the largest whole factor that fits the usable desktop. False, with `why` naming the
  // cause in a few words, when no window can be shown.
  bool Open(std::optional<int> scale, bool fullscreen, std::string& why);
  // Shows the window; the picture is seen through this palette from now on.
  void Show(const Palette& palette);
  // Switches between the window and full screen.
  void ToggleFullScreen();
  // Draws the picture, scaled and centred, and puts it on the screen.
  void Present(const PixelStore& picture);
  // The time between two refreshes of the window's display.
  int refresh_interval_ms() const { return refresh_interval_ms_; }
  // Destroys the window and stops SDL's video; nothing is left open.
  void Close();

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool video_started_ = false;
  int refresh_interval_ms_ = 16;
  std::array<std::uint32_t, 16> colours_{};  // the palette as texture pixels
};

}  // namespace morvane
