// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/terminal/sixel_image.h"

#include <array>
#include <cstdint>

namespace morvane {

namespace {

constexpr int kBand = 6;  // a sixel is a column of six pixels

int Percent(std::uint8_t level) {
  return (level * 100 + 127) / 255;
}

// A run of `count` of the same sixel, repeated with "!" where that is shorter.
void AppendRun(char sixel, int count, std::string& out) {
  if (count > 3) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

}  // namespace

void AppendSixelImage(const PixelStore& store, const Palette& palette, int scale,
                      std::string& out) {
  const int height = PixelStore::kHeight * scale;
  // No background fill (every pixel is drawn), pixels square, the raster's size.
  out += "\x1bP0;1;0q\"1;1;" + std::to_string(PixelStore::kWidth * scale) + ';' +
         std::to_string(height);
  for (int color = 0; color < 16; ++color) {
    out += '#' + std::to_string(color) + ";2;" + std::to_string(Percent(palette[color].red)) + ';' +
           std::to_string(Percent(palette[color].green)) + ';' +
           std::to_string(Percent(palette[color].blue));
  }
  // A band's sixels by the picture's columns; each stands for `scale` columns of the image.
  std::array<std::array<std::uint8_t, PixelStore::kWidth>, 16> masks;
  for (int top = 0; top < height; top += kBand) {
    for (auto& mask : masks) mask.fill(0);
    unsigned used = 0;
    for (int row = 0; row < kBand && top + row < height; ++row) {
      const ColorNumber* pixels = store.Row((top + row) / scale);
      for (int x = 0; x < PixelStore::kWidth; ++x) {
        const int color = static_cast<int>(pixels[x]) & 15;
        masks[color][x] |= static_cast<std::uint8_t>(1 << row);
        used |= 1u << color;
      }
    }
    bool first = true;
    for (int color = 0; color < 16; ++color) {
      if ((used & (1u << color)) == 0) continue;
      if (!first) out += '$';  // back to the band's start for the next colour
      first = false;
      out += '#' + std::to_string(color);
      const std::array<std::uint8_t, PixelStore::kWidth>& mask = masks[color];
      int end = PixelStore::kWidth;
      while (end > 0 && mask[end - 1] == 0) --end;  // nothing needs drawing after the last
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && mask[x + run] == mask[x]) ++run;
        AppendRun(static_cast<char>('?' + mask[x]), run * scale, out);
        x += run;
      }
    }
    out += '-';
  }
  out += "\x1b\\";
}

}  // namespace morvane
