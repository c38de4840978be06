// SPDX-License-Identifier: GPL-2.0-or-later
// make_icons theme DIR NAME SIZE...
// make_icons source FILE SIZE...
//
// Draws the program's icon (see icon_design.h). `theme` writes it in the folders of an icon
// theme: DIR/SIZExSIZE/apps/NAME.png at each SIZE, as RGBA PNG files, and the scalable
// DIR/scalable/apps/NAME.svg. `source` writes FILE, the C++ source of the window's icons
// (hosts/window/window_icons.h) at each SIZE. On any failure it prints one line to standard
// error and exits with status 1 (2 for bad usage).

#include <png.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "icon_design.h"
#include "write_file_safely.h"

namespace {

using morvane::tool::IconLayout;
using morvane::tool::RgbaPicture;

// Returns 1 so that a caller can print and leave in one statement; WriteTheme and WriteSource hand
// the value up to main, where it becomes the exit status.
int Fail(const std::string& message) {
  std::cerr << "make_icons: " << message << "\n";
  return 1;
}

// Encodes in memory with libpng's simplified API, called twice: once to learn the size, once to
// write. `picture.rgba` must hold width * height * 4 bytes with no padding between rows, since a
// row stride of 0 tells libpng the rows are packed. On failure `error` takes libpng's own message.
bool EncodePng(const RgbaPicture& picture, std::string& bytes, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng writes no image data and only stores in `size` the room needed.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgba.data(), 0, nullptr) == 0) {
    error = image.message;
    return false;
  }
  bytes.resize(size);
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.rgba.data(), 0, nullptr) ==
      0) {
    error = image.message;
    return false;
  }
  // The second call sets `size` to the count it wrote, so the string ends exactly where the PNG
  // does.
  bytes.resize(size);
  return true;
}

// Success is judged by `ec`, because create_directories also returns false when the folder already
// exists.
bool MakeFolder(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) error = dir.string() + ": " + ec.message();
  return !ec;
}

// Stops at the first failure; icons written before it stay in place.
int WriteTheme(const std::filesystem::path& dir, const std::string& name,
               const std::vector<IconLayout>& layouts) {
  std::string error;
  for (const IconLayout& layout : layouts) {
    const std::filesystem::path folder =
        dir / (std::to_string(layout.size) + "x" + std::to_string(layout.size)) / "apps";
    std::string png;
    // The folder has to exist first, as WriteFileSafely creates its temporary file beside the
    // target.
    if (!MakeFolder(folder, error)) return Fail(error);
    if (!EncodePng(morvane::tool::DrawIcon(layout), png, error)) {
      return Fail((folder / (name + ".png")).string() + ": " + error);
    }
    if (!morvane::tool::WriteFileSafely(folder / (name + ".png"), png, error)) return Fail(error);
  }
  const std::filesystem::path scalable = dir / "scalable" / "apps";
  if (!MakeFolder(scalable, error) ||
      !morvane::tool::WriteFileSafely(scalable / (name + ".svg"), morvane::tool::IconSvg(),
                                      error)) {
    return Fail(error);
  }
  return 0;
}

// The pixels as 0xAARRGGBB words, eight a line.
std::string ArgbWords(const RgbaPicture& picture) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string words;
  const std::size_t count = picture.rgba.size() / 4;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = picture.rgba.data() + i * 4;
    // Index 0 also starts a line, so the text opens with a line break and can directly follow the
    // "{" in WriteSource.
    words += i % 8 == 0 ? "\n    0x" : " 0x";
    // Alpha is the last byte of a pixel but the top byte of the word: bytes 12 34 56 FF become
    // 0xFF123456.
    for (const std::uint8_t byte : {p[3], p[0], p[1], p[2]}) {
      words += kDigits[byte >> 4];
      words += kDigits[byte & 15];
    }
    words += ',';
  }
  return words;
}

// Pixel arrays go straight into `source` while their rows gather in `table`, because kIcons must
// come after the arrays it names. Size 48 gives the array kIcon48 and the row {48, kIcon48}.
int WriteSource(const std::filesystem::path& file, const std::vector<IconLayout>& layouts) {
  std::string source =
      "// SPDX-License-Identifier: GPL-2.0-or-later\n"
      "// Made by make_icons: the program's icon at each size the window carries.\n"
      "#include \"hosts/window/window_icons.h\"\n"
      "\n"
      "namespace morvane {\n"
      "namespace {\n";
  std::string table;
  for (const IconLayout& layout : layouts) {
    const std::string size = std::to_string(layout.size);
    source += "\nconstexpr std::uint32_t kIcon" + size + "[] = {" +
              ArgbWords(morvane::tool::DrawIcon(layout)) + "\n};\n";
    table += "    {" + size + ", kIcon" + size + "},\n";
  }
  // The generated array has static storage, so the span returned over it stays valid. It needs at
  // least one row, which ParseSizes ensures by refusing an empty list.
  source += "\nconstexpr WindowIcon kIcons[] = {\n" + table +
            "};\n"
            "\n"
            "}  // namespace\n"
            "\n"
            "std::span<const WindowIcon> WindowIcons() {\n"
            "  return kIcons;\n"
            "}\n"
            "\n"
            "}  // namespace morvane\n";
  std::string error;
  if (!morvane::tool::WriteFileSafely(file, source, error)) return Fail(error);
  return 0;
}

bool ParseSizes(int argc, char** argv, int first, std::vector<IconLayout>& layouts) {
  for (int i = first; i < argc; ++i) {
    const std::string_view text = argv[i];
    int size = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    // from_chars stops quietly at the first character that is not a digit: "48px" yields 48 with
    // `end` at the "p", so the end is checked too. Empty text and numbers too large for an int set
    // `ec`.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    const std::optional<IconLayout> layout = morvane::tool::LayoutFor(size);
    if (!layout) return false;
    layouts.push_back(*layout);
  }
  return !layouts.empty();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  std::vector<IconLayout> layouts;
  // Five arguments are the program, the mode, DIR, NAME and one SIZE. All sizes are parsed before
  // anything is drawn, so a bad one falls through to the usage message with no file written.
  if (mode == "theme" && argc >= 5 && ParseSizes(argc, argv, 4, layouts)) {
    return WriteTheme(argv[2], argv[3], layouts);
  }
  if (mode == "source" && argc >= 4 && ParseSizes(argc, argv, 3, layouts)) {
    return WriteSource(argv[2], layouts);
  }
  std::cerr << "usage: make_icons theme DIR NAME SIZE... | make_icons source FILE SIZE... "
               "(each SIZE 24 or a multiple of 16)\n";
  return 2;
}
