// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/window/window_display.h"

#include <SDL_syswm.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hosts/window/display_check.h"
#include "hosts/window/picture_layout.h"
#include "hosts/window/window_identity.h"
#include "hosts/window/x_errors.h"
#include "platform/environment.h"

namespace morvane {

// The X server behind an SDL window, asked through the Xlib that SDL has loaded already (it
// is not linked to): what SDL itself does not tell.
class XWindowAsked {
 public:
  XWindowAsked() = default;
  ~XWindowAsked() { Forget(); }
  XWindowAsked(const XWindowAsked&) = delete;
  XWindowAsked& operator=(const XWindowAsked&) = delete;

  void Find(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    xlib_ = SDL_LoadObject("libX11.so.6");
    if (xlib_ == nullptr) return;
    query_extension_ = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib_, "XQueryExtension"));
    get_geometry_ = reinterpret_cast<GetGeometry>(SDL_LoadFunction(xlib_, "XGetGeometry"));
    select_input_ = reinterpret_cast<SelectInput>(SDL_LoadFunction(xlib_, "XSelectInput"));
    display_ = info.info.x11.display;
    window_ = info.info.x11.window;
  }
  void Forget() {
    if (xlib_ != nullptr) SDL_UnloadObject(xlib_);
    xlib_ = nullptr;
    query_extension_ = nullptr;
    get_geometry_ = nullptr;
    select_input_ = nullptr;
  }

  // The root window of the default screen of the display SDL would connect to, or 0.
  static std::uint64_t ScreenRoot() {
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (xlib == nullptr) return 0;
    using OpenDisplay = Display* (*)(const char*);
    using DefaultRoot = ::Window (*)(Display*);
    using CloseDisplay = int (*)(Display*);
    const auto open = reinterpret_cast<OpenDisplay>(SDL_LoadFunction(xlib, "XOpenDisplay"));
    const auto root = reinterpret_cast<DefaultRoot>(SDL_LoadFunction(xlib, "XDefaultRootWindow"));
    const auto close = reinterpret_cast<CloseDisplay>(SDL_LoadFunction(xlib, "XCloseDisplay"));
    std::uint64_t id = 0;
    if (open != nullptr && root != nullptr && close != nullptr) {
      if (Display* display = open(nullptr)) {
        id = root(display);
        close(display);
      }
    }
    SDL_UnloadObject(xlib);
    return id;
  }

  // Asks the X server for the handed window's exposures and changes of size, which SDL
  // does not ask for a window it did not make (and which its owner keeps asking for too):
  // the events of no keyboard and no mouse.
  void WatchHandedWindow() const {
    constexpr long kExposureMask = 1L << 15;
    constexpr long kStructureNotifyMask = 1L << 17;
    if (select_input_ != nullptr) {
      select_input_(display_, window_, kExposureMask | kStructureNotifyMask);
    }
  }
  bool ready() const { return query_extension_ != nullptr && get_geometry_ != nullptr; }

  bool HasExtension(const char* name) const {
    int opcode = 0;
    int event = 0;
    int error = 0;
    return query_extension_(display_, name, &opcode, &event, &error) != 0;
  }
  // The window's size as the X server has it. Without a window manager SDL's own idea of it
  // goes astray after a switch to full screen and back, which the server never carried out.
  bool Size(int& width, int& height) const {
    if (!ready()) return false;
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned w = 0;
    unsigned h = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (get_geometry_(display_, window_, &root, &x, &y, &w, &h, &border, &depth) == 0) {
      return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
  }

 private:
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  using GetGeometry = int (*)(Display*, ::Window, ::Window*, int*, int*, unsigned*, unsigned*,
                              unsigned*, unsigned*);
  using SelectInput = int (*)(Display*, ::Window, long);
  void* xlib_ = nullptr;
  QueryExtension query_extension_ = nullptr;
  GetGeometry get_geometry_ = nullptr;
  SelectInput select_input_ = nullptr;
  Display* display_ = nullptr;
  ::Window window_ = 0;
};

namespace {

constexpr int kDefaultRefreshHz = 60;
constexpr Rect kWholePicture{0, 0, PixelStore::kWidth, PixelStore::kHeight};

std::string SdlError() {
  return SDL_GetError();
}

// Standard error sent to nowhere while this lives: the display libraries write their own
// complaints there as they start (a Wayland library about XDG_RUNTIME_DIR, a GL driver
// about itself), which mean nothing to the user. Only the window's thread runs meanwhile;
// the program's thread waits for the window to open.
class QuietStandardError {
 public:
  explicit QuietStandardError(bool quiet) {
    if (!quiet) return;
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) close(nowhere);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

// Whether the window's display has a graphics driver to draw with. Asked of the X server
// without starting OpenGL (which, on a software rasterizer, would start a thread a core and
// be thrown away): a server with direct rendering offers DRI2 or DRI3, or NVIDIA's own GLX.
// Xvfb offers none. Other video drivers (Wayland, KMS) draw through the graphics driver; the
// dummy and offscreen ones have none.
bool HasGraphicsDriver(const XWindowAsked& x11) {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver != nullptr ? driver : "";
  if (name == "dummy" || name == "offscreen") return false;
  if (name != "x11") return true;
  if (!x11.ready()) return true;
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    if (x11.HasExtension(extension)) return true;
  }
  return false;
}

std::uint32_t Argb(const Rgb& rgb) {
  return 0xFF000000u | std::uint32_t{rgb.red} << 16 | std::uint32_t{rgb.green} << 8 | rgb.blue;
}

}  // namespace

WindowDisplay::WindowDisplay() = default;

WindowDisplay::~WindowDisplay() {
  Close();
}

WindowDisplay::Opened WindowDisplay::Open(const WindowSettings& settings, std::string& why) {
  const QuietStandardError quiet(!settings.verbose);
  x_errors_ = std::make_unique<XErrors>(settings.handed_window ? XErrors::Window::kHanded
                                                               : XErrors::Window::kOwn);
  Opened opened = StartVideo(why);
  if (opened == Opened::kYes) {
    opened = settings.handed_window ? TakeHandedWindow(*settings.handed_window, why)
                                    : MakeWindow(settings.scale, settings.fullscreen, why);
  }
  if (opened == Opened::kYes) opened = StartDrawing(why);
  if (opened != Opened::kYes) {
    Close();
    return opened;
  }
  // After the renderer, for which SDL may have made the window anew; a handed window keeps
  // its owner's.
  if (!handed_) SetWindowIcon(window_);
  // Keys are read as keys; no text input method is wanted, and the mouse means nothing,
  // unless its movement ends the run.
  SDL_StopTextInput();
  if (!settings.ends_on_input || handed_) SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);

  SDL_DisplayMode mode;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  const int hz = SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                     ? mode.refresh_rate
                     : kDefaultRefreshHz;
  refresh_interval_ms_ = std::max(1, 1000 / hz);
  return Opened::kYes;
}

WindowDisplay::Opened WindowDisplay::StartVideo(std::string& why) {
  const Environment environment = ProcessEnvironment();
  // The host catches the end signals itself; SDL's own handlers would turn SIGINT into a
  // quit event it reports only while its events are read.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The window's own pixels, where they are used (no graphics driver, or SDL's software
  // renderer asked for), are the X server's shared memory: never a texture of an OpenGL
  // renderer that SDL would start for them behind the scenes.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Unless the user named a driver, SDL tries only those that show a window.
  if (environment("SDL_VIDEODRIVER").value_or("").empty()) {
    std::vector<std::string> available;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
      available.emplace_back(SDL_GetVideoDriver(i));
    const std::string drivers = VisibleDrivers(available, environment);
    if (drivers.empty()) {
      why = VideoStartCause("", environment);
      return Opened::kNo;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  ClaimWindowClass();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = VideoStartCause(SdlError(), environment);
    SDL_Quit();
    return Opened::kNo;
  }
  video_started_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (const auto cause = InvisibleDriverCause(driver != nullptr ? driver : "", environment)) {
    why = *cause;
    return Opened::kNo;
  }
  return Opened::kYes;
}

WindowDisplay::Opened WindowDisplay::MakeWindow(std::optional<int> scale, bool fullscreen,
                                                std::string& why) {
  SDL_Rect usable{0, 0, PixelStore::kWidth, PixelStore::kHeight};
  const bool desktop_known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
  const int largest = WholeScaleFor(usable.w, usable.h);
  if (scale && *scale > largest && desktop_known) {
    why = "--scale " + std::to_string(*scale) + " does not fit the desktop (" +
          std::to_string(usable.w) + "x" + std::to_string(usable.h) +
          " usable): the largest that fits is " + std::to_string(largest);
    return Opened::kScaleTooLarge;
  }
  const int factor = scale.value_or(largest);
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("MORVANE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             PixelStore::kWidth * factor, PixelStore::kHeight * factor, flags);
  if (window_ == nullptr) {
    why = "no window can be opened: " + SdlError();
    return Opened::kNo;
  }
  // Below 640x480 the text is no longer readable; a smaller desktop sets no such floor.
  if (usable.w >= PixelStore::kWidth && usable.h >= PixelStore::kHeight) {
    SDL_SetWindowMinimumSize(window_, PixelStore::kWidth, PixelStore::kHeight);
  }
  return Opened::kYes;
}

WindowDisplay::Opened WindowDisplay::TakeHandedWindow(std::uint64_t id, std::string& why) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::string(driver) != "x11") {
    why = "a window can be handed over only by an X display (the video driver is " +
          std::string(driver != nullptr ? driver : "none") + ")";
    return Opened::kNo;
  }
  if (id == WindowSettings::kRootWindow) id = XWindowAsked::ScreenRoot();
  char named[32];
  std::snprintf(named, sizeof named, "0x%llx", static_cast<unsigned long long>(id));
  // SDL takes an X window's id in the place of a pointer.
  const void* data = reinterpret_cast<const void*>(  // NOLINT(performance-no-int-to-ptr)
      static_cast<std::uintptr_t>(id));
  window_ = id == 0 ? nullptr : SDL_CreateWindowFrom(data);
  if (window_ == nullptr) {
    why = std::string("the window ") + named + " cannot be drawn into: " + SdlError();
    return Opened::kNo;
  }
  handed_ = true;
  return Opened::kYes;
}

WindowDisplay::Opened WindowDisplay::StartDrawing(std::string& why) {
  x11_ = std::make_unique<XWindowAsked>();
  x11_->Find(window_);
  if (handed_) x11_->WatchHandedWindow();
  const bool renderer_named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  // A handed window is drawn into through its own pixels: a renderer would want a window
  // made for it.
  if (!handed_ && (renderer_named || HasGraphicsDriver(*x11_))) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ != nullptr) {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   PixelStore::kWidth, PixelStore::kHeight);
    }
    if (texture_ == nullptr) {
      why = "no window can be opened: " + SdlError();
      return Opened::kNo;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    SDL_RendererInfo info;
    way_ = SDL_GetRendererInfo(renderer_, &info) == 0 ? std::string("renderer ") + info.name
                                                      : std::string("renderer");
    painter_.Resize(PixelStore::kWidth, PixelStore::kHeight);
    staging_.resize(static_cast<std::size_t>(PixelStore::kWidth) * PixelStore::kHeight);
  } else {
    // The window's own pixels, in the X server's shared memory where it has some.
    const SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->format->BytesPerPixel != 4) {
      why = "no window can be opened: " +
            (surface == nullptr ? SdlError() : std::string("the window's pixels are not 32-bit"));
      return Opened::kNo;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    way_ = std::string("window pixels (") + (driver != nullptr ? driver : "") + ")";
  }
  return Opened::kYes;
}

void WindowDisplay::Show(const Palette& palette) {
  palette_ = palette;
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < palette.size(); ++i) colours[i] = Argb(palette[i]);
  if (renderer_ != nullptr) painter_.SetColours(colours);
  painted_width_ = -1;  // the window's pixels get their colours with their size
  // A handed window is shown by its owner.
  if (handed_) return;
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

void WindowDisplay::SetTitle(const std::string& title) {
  if (!handed_) SDL_SetWindowTitle(window_, title.c_str());
}

void WindowDisplay::ToggleFullScreen() {
  if (handed_) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void WindowDisplay::Present(const PixelStore& picture, const PictureChange* change) {
  if (renderer_ != nullptr) {
    PresentThroughRenderer(picture, change);
  } else {
    PresentIntoSurface(picture, change);
  }
}

void WindowDisplay::PresentThroughRenderer(const PixelStore& picture, const PictureChange* change) {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  constexpr int kPitch = PixelStore::kWidth * 4;
  auto* staging = reinterpret_cast<std::uint8_t*>(staging_.data());
  if (change == nullptr) {
    painter_.Paint(picture, kWholePicture, staging, kPitch);
    SDL_UpdateTexture(texture_, nullptr, staging, kPitch);
  } else {
    const std::vector<Rect> bands = ChangedBands(*change);
    if (bands.empty() && width == painted_width_ && height == painted_height_) return;
    for (const Rect& band : bands) {
      const Rect r = painter_.Paint(picture, band, staging, kPitch);
      const SDL_Rect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
      SDL_UpdateTexture(texture_, &rect, staging + r.top * kPitch + r.left * 4, kPitch);
    }
  }
  painted_width_ = width;
  painted_height_ = height;
  const PictureArea area = PlacePicture(width, height);
  const SDL_Rect target{area.x, area.y, area.width, area.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void WindowDisplay::PresentIntoSurface(const PixelStore& picture, const PictureChange* change) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  // A new surface (SDL makes one after a change of size or of full screen) starts black.
  const bool new_surface =
      surface != painted_surface_ || surface->w != painted_width_ || surface->h != painted_height_;
  const bool whole = change == nullptr || new_surface;
  if (new_surface) {
    painted_surface_ = surface;
    // The picture is placed in the part of the surface that the window shows.
    int width = surface->w;
    int height = surface->h;
    if (int w = 0, h = 0; x11_->Size(w, h)) {
      width = std::min(width, w);
      height = std::min(height, h);
    }
    painter_.Resize(width, height);
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < palette_.size(); ++i) {
      colours[i] =
          SDL_MapRGB(surface->format, palette_[i].red, palette_[i].green, palette_[i].blue);
    }
    painter_.SetColours(colours);
    painted_width_ = surface->w;
    painted_height_ = surface->h;
  }
  if (whole) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  rects_.clear();
  if (whole) {
    painter_.Paint(picture, kWholePicture, pixels, surface->pitch);
  } else {
    for (const Rect& band : ChangedBands(*change)) {
      const Rect r = painter_.Paint(picture, band, pixels, surface->pitch);
      if (!r.empty()) rects_.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!rects_.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
  }
}

bool WindowDisplay::handed_window_lost() const {
  return handed_ && XErrors::handed_window_lost();
}

void WindowDisplay::Close() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  // A handed window stays as it is: SDL lets go of it without destroying it.
  window_ = nullptr;
  handed_ = false;
  if (video_started_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    video_started_ = false;
  }
  x11_.reset();
  // Last: the error handler stays until SDL has closed its connections to the X server,
  // whose last requests may still fail.
  x_errors_.reset();
}

}  // namespace morvane
