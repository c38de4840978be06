// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <string>

#include "platform/palette.h"
#include "platform/pixel_store.h"

namespace morvane::testing {

// Reads a picture written by WriteIndexedPng (any 640x480 8-bit indexed PNG with at most
// 16 palette entries); colours the file does not define are black. False, with `error`
// set and `store` and `palette` left alone, when the file is not such a picture.
bool ReadIndexedPng(const std::filesystem::path& path, PixelStore& store, Palette& palette,
                    std::string& error);

}  // namespace morvane::testing
