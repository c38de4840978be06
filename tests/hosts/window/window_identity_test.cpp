// SPDX-License-Identifier: GPL-2.0-or-later
// The window as the desktop sees it, asked with xprop on a display server of the test's own:
// its class is the one the desktop entry names, and it carries the program's icon at each
// size, pixel for pixel as the icon files of the build.
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "x_server.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::XServer;

// The value of `key` in the desktop entry's [Desktop Entry] group, or empty.
std::string DesktopEntryValue(const std::string& key) {
  std::istringstream entry(testing::ReadFile(MORVANE_DESKTOP_ENTRY));
  for (std::string line; std::getline(entry, line);) {
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return "";
}

// The icon file of this size, as X11 has icons: 0xAARRGGBB, row by row.
std::optional<std::vector<unsigned long>> IconFile(const std::string& name, int size) {
  const fs::path path = fs::path(MORVANE_ICON_DIR) /
                        (std::to_string(size) + "x" + std::to_string(size)) / "apps" /
                        (name + ".png");
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (image.width != static_cast<png_uint_32>(size) ||
      png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  std::vector<unsigned long> argb;
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    argb.push_back(static_cast<unsigned long>(rgba[i + 3]) << 24 |
                   static_cast<unsigned long>(rgba[i]) << 16 |
                   static_cast<unsigned long>(rgba[i + 1]) << 8 | rgba[i + 2]);
  }
  return argb;
}

class WindowIdentityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    work_ = fs::path(MORVANE_TEST_OUTPUT) / "window" / test->name();
    fs::remove_all(work_);
    fs::create_directories(work_);
    server_ = std::make_unique<XServer>(work_ / "xvfb.log");
    ASSERT_FALSE(server_->display().empty()) << server_->error();
  }

  // Starts the program in a window; the window's id once it is shown, or empty.
  std::string Start(const std::map<std::string, std::string>& environment = {}) {
    std::map<std::string, std::string> all = {{"DISPLAY", server_->display()},
                                              {"SDL_VIDEODRIVER", ""},
                                              {"WAYLAND_DISPLAY", ""},
                                              {"SDL_VIDEO_X11_WMCLASS", ""}};
    for (const auto& [name, value] : environment) all[name] = value;
    program_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{MORVANE_BINARY, "--clock", "12:00:00"}, all, work_,
        work_ / "stderr.txt");
    return server_->FindWindow("MORVANE", 20s).value_or("");
  }

  // Ends the program; true once its window is gone.
  bool Stop() {
    program_.reset();
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (server_->HasWindow("MORVANE")) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(50ms);
    }
    return true;
  }

  // What xprop says of the window's property, kept beside the test's output.
  std::string Xprop(const std::string& window, const std::string& arguments,
                    const std::string& file) {
    std::string output;
    EXPECT_EQ(server_->Run("xprop -id " + window + " " + arguments, &output), 0) << arguments;
    std::ofstream(work_ / file) << output;
    return output;
  }

  fs::path work_;
  std::unique_ptr<XServer> server_;
  std::unique_ptr<ChildProcess> program_;
};

TEST_F(WindowIdentityTest, TheWindowsClassIsTheOneTheDesktopEntryNames) {
  const std::string id = DesktopEntryValue("StartupWMClass");
  ASSERT_EQ(id, "io.github.morvane.morvane");
  // The entry, its icon and the window are known by the one id.
  EXPECT_EQ(DesktopEntryValue("Icon"), id);
  const struct {
    std::map<std::string, std::string> environment;
    std::string expected;
  } cases[] = {
      {{}, "WM_CLASS(STRING) = \"" + id + "\", \"" + id + "\"\n"},
      // A class the user asks SDL for is left alone.
      {{{"SDL_VIDEO_X11_WMCLASS", "mine"}}, "WM_CLASS(STRING) = \"mine\", \"mine\"\n"},
  };
  for (const auto& c : cases) {
    const std::string window = Start(c.environment);
    ASSERT_FALSE(window.empty()) << "no window; see " << work_;
    EXPECT_EQ(Xprop(window, "WM_CLASS", "wm_class.txt"), c.expected);
    ASSERT_TRUE(Stop());
  }
}

TEST_F(WindowIdentityTest, TheWindowCarriesTheIconAtEachSizeAsTheIconFilesHoldIt) {
  const std::string window = Start();
  ASSERT_FALSE(window.empty()) << "no window; see " << work_;
  // "_NET_WM_ICON=16,16,0,0,...": width, height and the pixels of each size in turn.
  std::string output =
      Xprop(window, "-notype -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON", "net_wm_icon.txt");
  ASSERT_EQ(output.rfind("_NET_WM_ICON=", 0), 0u) << "no icon; see " << work_;
  std::istringstream numbers(output.substr(output.find('=') + 1));
  std::vector<unsigned long> items;
  for (std::string item; std::getline(numbers, item, ',');) items.push_back(std::stoul(item));
  std::vector<int> sizes;
  for (std::size_t at = 0; at + 2 <= items.size();) {
    const int width = static_cast<int>(items[at]);
    const int height = static_cast<int>(items[at + 1]);
    const std::size_t count = static_cast<std::size_t>(width) * height;
    ASSERT_EQ(width, height);
    ASSERT_LE(at + 2 + count, items.size()) << "the icon of " << width << " pixels is cut short";
    sizes.push_back(width);
    const std::optional<std::vector<unsigned long>> file =
        IconFile(DesktopEntryValue("Icon"), width);
    ASSERT_TRUE(file) << "no icon file of " << width << " pixels";
    const std::vector<unsigned long> carried(items.begin() + at + 2,
                                             items.begin() + at + 2 + count);
    EXPECT_EQ(carried, *file) << "the icon of " << width << " pixels; see " << work_;
    at += 2 + count;
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 128}));
}

}  // namespace
}  // namespace morvane
