// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <filesystem>
#include <string>

#include "platform/capture/safe_file.h"
#include "platform/palette.h"
#include "platform/pixel_store.h"

namespace morvane {

// Writes the picture as an 8-bit indexed PNG, 640x480, whose palette is the 16 colours
// and whose pixel values are the colour numbers, as a SafeFile: the name holds the whole
// picture or what it held before, and a regular file of that name is replaced unless
// `existing` says the name must be free. False, with `error` a clause naming the file and the
// system's reason, on failure.
bool WriteIndexedPng(const std::filesystem::path& path, const PixelStore& store,
                     const Palette& palette, std::string& error,
                     SafeFile::Existing existing = SafeFile::Existing::kReplace);

}  // namespace morvane
