// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/window/frame_handover.h"
#include "hosts/window/scaled_painter.h"
#include "hosts/window/window_host.h"
#include "platform/palette.h"
#include "platform/pixel_store.h"

namespace morvane {

class XErrors;
class XWindowAsked;

// SDL's video and the window "MORVANE", or a window of another program's that it is handed
// (a screensaver's, drawn into as it stands). Everything here belongs to one thread, the
// window's; nothing else calls SDL.
//
// The picture reaches the screen one of two ways, chosen once when the window opens. Where
// the display has a graphics driver, a renderer keeps the picture as a texture, takes only
// the rows that changed and lets the graphics processor scale it. Without one (as under
// Xvfb), the changed parts are scaled here straight into the window's own pixels and only
// those parts are put on the screen: no renderer is started at all.
class WindowDisplay {
 public:
  enum class Opened { kYes, kNo, kScaleTooLarge };

  WindowDisplay();
  ~WindowDisplay();
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

  // Starts SDL's video and makes the window, hidden: at `scale` times the picture's size,
  // or the largest whole factor that fits the usable desktop; or takes the window handed
  // over, which is drawn into through its own pixels. kNo, with `why` naming the cause in a
  // few words, when no window can be shown; kScaleTooLarge, with `why` a line naming the
  // largest scale that fits, when `scale` does not fit the desktop. The display libraries'
  // own messages are kept off standard error unless `verbose`.
  Opened Open(const WindowSettings& settings, std::string& why);
  // Shows the window; the picture is seen through this palette from now on.
  void Show(const Palette& palette);
  void SetTitle(const std::string& title);
  // Switches between the window and full screen.
  void ToggleFullScreen();
  // Puts the picture on the screen: only what `change` names, or all of it, centred on
  // black, when there is no change to go by (the first frame, a new size, an exposure).
  void Present(const PixelStore& picture, const PictureChange* change);
  // The time between two refreshes of the window's display.
  int refresh_interval_ms() const { return refresh_interval_ms_; }
  // Whether the window handed over is gone: its owner destroyed it (as a screensaver does
  // as it ends), and nothing can be drawn into it any more.
  bool handed_window_lost() const;
  // What the picture is put on the screen with, for --verbose.
  const std::string& way() const { return way_; }
  // Destroys the window and stops SDL's video; nothing is left open.
  void Close();

 private:
  // The three stages of Open: SDL's video, the window, and the way the picture is drawn
  // into it. Each says why it failed; Open then closes what was started.
  Opened StartVideo(std::string& why);
  Opened MakeWindow(std::optional<int> scale, bool fullscreen, std::string& why);
  Opened TakeHandedWindow(std::uint64_t id, std::string& why);
  Opened StartDrawing(std::string& why);
  void PresentThroughRenderer(const PixelStore& picture, const PictureChange* change);
  void PresentIntoSurface(const PixelStore& picture, const PictureChange* change);

  SDL_Window* window_ = nullptr;
  bool handed_ = false;                // the window is another program's
  std::unique_ptr<XWindowAsked> x11_;  // under X11 only
  std::unique_ptr<XErrors> x_errors_;  // while SDL's video runs
  SDL_Renderer* renderer_ = nullptr;   // with a graphics driver only
  SDL_Texture* texture_ = nullptr;
  bool video_started_ = false;
  int refresh_interval_ms_ = 16;
  std::string way_;
  Palette palette_{};
  ScaledPainter painter_;  // into the texture (unscaled) or the window's pixels
  const SDL_Surface* painted_surface_ = nullptr;
  int painted_width_ = -1;
  int painted_height_ = -1;
  std::vector<std::uint32_t> staging_;  // the texture's changed rows on their way
  std::vector<SDL_Rect> rects_;
};

}  // namespace morvane
