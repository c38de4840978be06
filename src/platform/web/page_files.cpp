// SPDX-License-Identifier: GPL-2.0-or-later
// A page has no files to write pictures into: its picture is the canvas, which the page
// saves itself (Print Screen, canvas.toDataURL()). The run record's snapshots, which only
// a host option of the command line asks for, answer so.
#include "platform/png_file.h"

namespace morvane {

bool WriteIndexedPng(const std::filesystem::path&, const PixelStore&, const Palette&,
                     std::string& error) {
  error = "a page writes no files; its picture is in the canvas";
  return false;
}

bool ReadIndexedPng(const std::filesystem::path&, PixelStore&, Palette&, std::string& error) {
  error = "a page reads no files";
  return false;
}

}  // namespace morvane
