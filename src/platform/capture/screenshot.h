// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/palette.h"
#include "platform/pixel_store.h"

namespace morvane {

// The file name of a screenshot taken at this local time: "morvane-YYYYMMDD-HHMMSS.png",
// or with "-2", "-3" and so on before ".png" while `taken` says the name is in use.
std::string ScreenshotName(const std::tm& local_time,
                           const std::function<bool(const std::string&)>& taken);
// The same for a file of another kind: `extension` (".gif") in place of ".png".
std::string StampedName(const std::tm& local_time, const std::string& extension,
                        const std::function<bool(const std::string&)>& taken);
// Whether a file of this name is in the folder (a dangling link counts).
bool NameTaken(const std::filesystem::path& folder, const std::string& name);

// Saves the picture as an indexed PNG in this folder, named by the local time now. The
// path written, or nothing with `error` set.
std::optional<std::filesystem::path> SaveScreenshot(const std::filesystem::path& folder,
                                                    const PixelStore& picture,
                                                    const Palette& palette, std::string& error);

}  // namespace morvane
