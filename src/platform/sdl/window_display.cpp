// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/window_display.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/sdl/display_check.h"
#include "platform/sdl/picture_layout.h"

namespace morvane {

namespace {

constexpr int kDefaultRefreshHz = 60;

std::string SdlError() {
  return SDL_GetError();
}

// Whether the renderer draws through OpenGL on a software rasterizer (as under Xvfb or in
// a machine without a graphics driver). Such a one spreads each frame over a thread per
// core, many times the work of SDL's own software renderer for this picture.
bool RastersInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  constexpr unsigned kGlRenderer = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr) return false;
  const auto* name = reinterpret_cast<const char*>(get_string(kGlRenderer));
  if (name == nullptr) return false;
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (std::strstr(name, software) != nullptr) return true;
  }
  return false;
}

// An accelerated renderer where there is a graphics driver, otherwise SDL's software one
// drawing straight into the window (through shared memory on X11). A renderer named in
// SDL_RENDER_DRIVER is taken as it is.
SDL_Renderer* MakeRenderer(SDL_Window* window) {
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) {
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  }
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer != nullptr && !RastersInSoftware(renderer)) return renderer;
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

bool WindowDisplay::Open(std::optional<int> scale, bool fullscreen, std::string& why) {
  const Environment environment = ProcessEnvironment();
  // The host catches the end signals itself; SDL's own handlers would turn SIGINT into a
  // quit event it reports only while its events are read.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Unless the user named a driver, SDL tries only those that show a window.
  if (environment("SDL_VIDEODRIVER").value_or("").empty()) {
    std::vector<std::string> available;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
      available.emplace_back(SDL_GetVideoDriver(i));
    const std::string drivers = VisibleDrivers(available, environment);
    if (drivers.empty()) {
      why = VideoStartCause("", environment);
      return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = VideoStartCause(SdlError(), environment);
    SDL_Quit();
    return false;
  }
  video_started_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (const auto cause = InvisibleDriverCause(driver != nullptr ? driver : "", environment)) {
    why = *cause;
    Close();
    return false;
  }

  int factor = 1;
  if (scale) {
    factor = *scale;
  } else if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    factor = WholeScaleFor(usable.w, usable.h);
  }
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("MORVANE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             PixelStore::kWidth * factor, PixelStore::kHeight * factor, flags);
  if (window_ != nullptr) renderer_ = MakeRenderer(window_);
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 PixelStore::kWidth, PixelStore::kHeight);
  }
  if (texture_ == nullptr) {
    why = "no window can be opened: " + SdlError();
    Close();
    return false;
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  // Keys are read as keys; no text input method is wanted, and the mouse means nothing.
  SDL_StopTextInput();
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);

  SDL_DisplayMode mode;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  const int hz = SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                     ? mode.refresh_rate
                     : kDefaultRefreshHz;
  refresh_interval_ms_ = std::max(1, 1000 / hz);
  return true;
}

void WindowDisplay::Show(const Palette& palette) {
  for (std::size_t i = 0; i < palette.size(); ++i) {
    colours_[i] = 0xFF000000u | std::uint32_t{palette[i].red} << 16 |
                  std::uint32_t{palette[i].green} << 8 | palette[i].blue;
  }
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

void WindowDisplay::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void WindowDisplay::Present(const PixelStore& picture) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    for (int y = 0; y < PixelStore::kHeight; ++y) {
      const ColorNumber* from = picture.Row(y);
      auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
      // Colour numbers are below 16; the mask keeps a stray one from reading past the table.
      for (int x = 0; x < PixelStore::kWidth; ++x)
        to[x] = colours_[static_cast<std::uint8_t>(from[x]) & 15];
    }
    SDL_UnlockTexture(texture_);
  }
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const PictureArea area = PlacePicture(width, height);
  const SDL_Rect target{area.x, area.y, area.width, area.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void WindowDisplay::Close() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  if (video_started_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    video_started_ = false;
  }
}

}  // namespace morvane
