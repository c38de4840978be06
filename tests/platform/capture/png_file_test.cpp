// SPDX-License-Identifier: GPL-2.0-or-later
// The PNG files the program writes, read back by another decoder and by the tests' own reader
// (support/png_reading.h), and that reader's refusal of files that are not such a picture.
#include "platform/capture/png_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/png_reading.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadIndexedPng;

// Creating folders that already exist is no error, so each test can call this first. Nothing is
// cleared, so files of an earlier run stay until they are overwritten.
fs::path OutputDir() {
  fs::path dir = fs::path(MORVANE_TEST_OUTPUT) / "png_file";
  fs::create_directories(dir);
  return dir;
}

// Gives a colour number from 0 to 15 that depends on both coordinates, so swapped or shifted rows
// and columns show up. Pattern(5, 7) is (35 + 21 + 35) % 16 = 11. The round trip test computes it
// again for each pixel it checks.
std::uint8_t Pattern(int x, int y) {
  return static_cast<std::uint8_t>((x * 7 + y * 3 + x * y) % 16);
}

std::unique_ptr<PixelStore> PatternStore() {
  auto store = std::make_unique<PixelStore>();
  for (int y = 0; y < PixelStore::kHeight; ++y) {
    for (int x = 0; x < PixelStore::kWidth; ++x) store->Set(x, y, Pattern(x, y));
  }
  return store;
}

// Red alone (0, 17, ... 255) makes the 16 colours distinct, so a wrong colour number cannot pass
// for the right one. Blue wraps from entry 8 on: 8 * 8 * 5 = 320 is stored as 64.
Palette TestPalette() {
  Palette palette;
  for (int i = 0; i < 16; ++i) {
    palette[i] = Rgb{static_cast<std::uint8_t>(i * 17), static_cast<std::uint8_t>(250 - i * 13),
                     static_cast<std::uint8_t>(i * i * 5)};
  }
  return palette;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  // The stream is a temporary, so the file is flushed and closed by the end of this statement and
  // can be read at once.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The caller must make sure that four bytes stand at `at`. The bytes 00 00 02 80 give 640.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Without the cast, a byte of 0x80 or more would be negative where char is signed, and its sign
  // bits would overwrite the higher bytes.
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// The data of each chunk of a PNG file by type, read straight from the bytes.
std::map<std::string, std::string> Chunks(const std::string& bytes) {
  std::map<std::string, std::string> chunks;
  // The first chunk follows the 8-byte signature. Each has 12 bytes around its data: length, type
  // and checksum, 4 each. IHDR with its 13 bytes of data thus takes the walk from 8 to 33.
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const std::uint32_t length = BigEndian(bytes, at);
    // Of several chunks with one type, emplace keeps the first. The checksum is not compared.
    chunks.emplace(bytes.substr(at + 4, 4), bytes.substr(at + 8, length));
    at += 12 + length;
  }
  return chunks;
}

// A PNG made with libpng directly, every row filled with the same byte.
struct TestPng {
  // The defaults describe a picture the reader accepts, so a test names only what it changes.
  // Designated initialisers must follow the order of these members.
  png_uint_32 width = PixelStore::kWidth;
  png_uint_32 height = PixelStore::kHeight;
  int bit_depth = 8;
  int colour_type = PNG_COLOR_TYPE_PALETTE;
  int palette_size = 16;
  png_byte fill = 0;
};

bool EncodeTestPng(png_structp png, png_infop info, std::FILE* file, const TestPng& shape,
                   const png_color* colours, png_bytep row) {
  // An error inside libpng jumps back here and returns false. The jump runs no destructors, so
  // this function holds no objects that need one; the caller owns the row, the file and the libpng
  // structures, and releases them either way.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_check_for_invalid_index(png, 0);  // so that a pixel can lie beyond the palette
  png_set_IHDR(png, info, shape.width, shape.height, shape.bit_depth, shape.colour_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (shape.colour_type == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, colours, shape.palette_size);
  }
  png_write_info(png, info);
  for (png_uint_32 y = 0; y < shape.height; ++y) png_write_row(png, row);
  png_write_end(png, nullptr);
  return true;
}

bool WriteTestPng(const fs::path& path, const TestPng& shape) {
  // Eight bytes a pixel is the most PNG needs (four channels of 16 bits), so the row is long
  // enough for every depth and colour type.
  std::vector<png_byte> row(shape.width * 8, shape.fill);
  std::array<png_color, 256> colours{};
  for (int i = 0; i < 256; ++i) {
    colours[i] = png_color{static_cast<png_byte>(i), static_cast<png_byte>(255 - i), 7};
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const bool written = EncodeTestPng(png, info, file, shape, colours.data(), row.data());
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return written;
}

TEST(PngFileTest, WritesAnIndexedPictureAndReadsItBack) {
  const fs::path path = OutputDir() / "round_trip.png";
  const auto store = PatternStore();
  const Palette palette = TestPalette();
  std::string error;
  ASSERT_TRUE(WriteIndexedPng(path, *store, palette, error)) << error;

  // The file itself: 640x480, 8-bit indexed, exactly the 16 colours.
  const std::string bytes = ReadBytes(path);
  // Not const, because operator[] adds an empty entry for a missing chunk. The size checks below
  // then stop the test before any byte is indexed.
  auto chunks = Chunks(bytes);
  ASSERT_EQ(chunks["IHDR"].size(), 13u);
  EXPECT_EQ(BigEndian(chunks["IHDR"], 0), 640u);
  EXPECT_EQ(BigEndian(chunks["IHDR"], 4), 480u);
  EXPECT_EQ(chunks["IHDR"][8], 8);                       // bit depth
  EXPECT_EQ(chunks["IHDR"][9], PNG_COLOR_TYPE_PALETTE);  // colour type
  // 16 entries of 3 bytes: a palette padded to 256 entries would fail here.
  ASSERT_EQ(chunks["PLTE"].size(), 48u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(static_cast<std::uint8_t>(chunks["PLTE"][3 * i]), palette[i].red);
    EXPECT_EQ(static_cast<std::uint8_t>(chunks["PLTE"][3 * i + 1]), palette[i].green);
    EXPECT_EQ(static_cast<std::uint8_t>(chunks["PLTE"][3 * i + 2]), palette[i].blue);
  }

  // Another decoder sees each pixel in the colour of its colour number.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
  // Set after the header is read, since that call fills in the file's own format. It makes libpng
  // turn colour numbers into 3-byte colours, and PNG_IMAGE_SIZE below depends on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
  // Counted, so that a broken picture gives one failure and not up to 307,200.
  int wrong = 0;
  for (int y = 0; y < PixelStore::kHeight; ++y) {
    for (int x = 0; x < PixelStore::kWidth; ++x) {
      const png_byte* p = &rgb[(y * PixelStore::kWidth + x) * 3];
      wrong += Rgb{p[0], p[1], p[2]} != palette[Pattern(x, y)];
    }
  }
  EXPECT_EQ(wrong, 0);

  auto read = std::make_unique<PixelStore>();
  // The store and palette start with other values, so a reader that reports success without
  // filling them fails the comparisons.
  read->Fill(9);
  Palette read_palette{};
  read_palette.fill(Rgb{1, 2, 3});
  ASSERT_TRUE(ReadIndexedPng(path, *read, read_palette, error)) << error;
  EXPECT_TRUE(read->pixels == store->pixels);
  EXPECT_EQ(read_palette, palette);
}

TEST(PngFileTest, ReadsASmallerPaletteWithTheRestBlack) {
  const fs::path path = OutputDir() / "eight_colours.png";
  ASSERT_TRUE(WriteTestPng(path, {.palette_size = 8, .fill = 5}));
  auto store = std::make_unique<PixelStore>();
  Palette palette;
  // Starting from a colour that is not black shows that the reader itself blackens entries 8 to
  // 15.
  palette.fill(Rgb{1, 2, 3});
  std::string error;
  ASSERT_TRUE(ReadIndexedPng(path, *store, palette, error)) << error;
  EXPECT_EQ(store->At(0, 0), 5);
  EXPECT_EQ(store->At(639, 479), 5);
  EXPECT_EQ(palette[7], (Rgb{7, 248, 7}));
  EXPECT_EQ(palette[8], Rgb{});
  EXPECT_EQ(palette[15], Rgb{});
}

TEST(PngFileTest, RefusesFilesThatAreNotSuchAPicture) {
  const fs::path dir = OutputDir();
  std::string good_error;
  ASSERT_TRUE(WriteIndexedPng(dir / "whole.png", *PatternStore(), TestPalette(), good_error));
  const std::string whole = ReadBytes(dir / "whole.png");
  // The first half still begins with the PNG signature, so this file gets past a signature check
  // and has to fail later.
  WriteBytes(dir / "truncated.png", whole.substr(0, whole.size() / 2));
  WriteBytes(dir / "text.png", "This is not a picture.\n");
  WriteBytes(dir / "empty.png", "");
  ASSERT_TRUE(WriteTestPng(dir / "small.png", {.width = 320, .height = 200}));
  ASSERT_TRUE(WriteTestPng(dir / "rgb.png", {.colour_type = PNG_COLOR_TYPE_RGB}));
  ASSERT_TRUE(WriteTestPng(dir / "four_bit.png", {.bit_depth = 4}));
  ASSERT_TRUE(WriteTestPng(dir / "big_palette.png", {.palette_size = 256}));
  // Colour number 12 would fit a full palette of 16, but this file defines only 0 to 7.
  ASSERT_TRUE(WriteTestPng(dir / "past_palette.png", {.palette_size = 8, .fill = 12}));

  struct Case {
    const char* file;
    const char* named;  // must appear in the error
  };
  const Case cases[] = {
      {"missing.png", "missing.png"},    {"text.png", "not a PNG"},
      {"empty.png", "not a PNG"},        {"truncated.png", "truncated.png"},
      {"small.png", "320x200"},          {"rgb.png", "RGB"},
      {"four_bit.png", "4-bit"},         {"big_palette.png", "256"},
      {"past_palette.png", "number 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto store = std::make_unique<PixelStore>();
    // Marker values: a refused file must leave the caller's store and palette untouched, even when
    // the fault lies behind a valid header.
    store->Fill(3);
    Palette palette;
    palette.fill(Rgb{1, 2, 3});
    std::string error;
    EXPECT_FALSE(ReadIndexedPng(dir / c.file, *store, palette, error));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_EQ(store->At(100, 100), 3);
    EXPECT_EQ(palette[0], (Rgb{1, 2, 3}));
  }
}

TEST(PngFileTest, WriteFailsCleanly) {
  std::string error;
  const fs::path nowhere = OutputDir() / "no such folder" / "picture.png";
  EXPECT_FALSE(WriteIndexedPng(nowhere, *PatternStore(), TestPalette(), error));
  EXPECT_NE(error.find("picture.png"), std::string::npos) << error;

  // Colour numbers beyond the 16 would make a picture that does not fit its palette.
  const fs::path beyond = OutputDir() / "beyond.png";
  auto store = PatternStore();
  // 16 is the lowest number outside the palette. The error must give the pixel's position, and no
  // file may be left behind.
  store->Set(5, 7, 16);
  error.clear();
  EXPECT_FALSE(WriteIndexedPng(beyond, *store, TestPalette(), error));
  EXPECT_NE(error.find("(5, 7)"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(beyond));
}

}  // namespace
}  // namespace morvane
