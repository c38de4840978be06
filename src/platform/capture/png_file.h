// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <string>

#include "platform/palette.h"
#include "platform/pixel_store.h"

namespace morvane {

// Writes the picture as an 8-bit indexed PNG, 640x480, whose palette is the 16 colours
// and whose pixel values are the colour numbers. False, with `error` set, on failure.
bool WriteIndexedPng(const std::filesystem::path& path, const PixelStore& store,
                     const Palette& palette, std::string& error);

}  // namespace morvane
