// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keyboard/pc_character_set.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <string>

namespace morvane {
namespace {

// The C library's own table of code page 437, as the oracle: each code's character,
// decoded from UTF-32.
char32_t SystemCharacterOf(iconv_t to_utf32, std::uint8_t code) {
  char in[1] = {static_cast<char>(code)};
  char32_t out[2] = {};
  char* in_at = in;
  char* out_at = reinterpret_cast<char*>(out);
  std::size_t in_left = 1;
  std::size_t out_left = sizeof out;
  if (iconv(to_utf32, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1))
    return 0;
  return out[0];
}

TEST(PcCharacterSetTest, EveryCodeOfTheUpperHalfAsTheSystemKnowsCodePage437) {
  const iconv_t to_utf32 = iconv_open("UTF-32LE", "CP437");
  // iconv_open's failure is the address -1, as its manual gives it.
  ASSERT_NE(to_utf32, reinterpret_cast<iconv_t>(-1))  // NOLINT(performance-no-int-to-ptr)
      << "the C library has no code page 437";
  for (int code = 1; code < 256; ++code) {
    const char32_t character = SystemCharacterOf(to_utf32, static_cast<std::uint8_t>(code));
    ASSERT_NE(character, 0u) << "code " << code;
    EXPECT_EQ(PcCharacterOf(character), code)
        << "U+" << std::hex << static_cast<std::uint32_t>(character);
  }
  iconv_close(to_utf32);
}

TEST(PcCharacterSetTest, ACharacterTheSetLacksHasNoCode) {
  EXPECT_EQ(PcCharacterOf(U'\u20ac'), std::nullopt);  // the euro sign
  EXPECT_EQ(PcCharacterOf(U'\u00c0'), std::nullopt);  // A grave: the set has only a few capitals
  EXPECT_EQ(PcCharacterOf(U'\U0001f600'), std::nullopt);
}

}  // namespace
}  // namespace morvane
