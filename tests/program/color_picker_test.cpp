// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/color_picker.h"

#include <gtest/gtest.h>

#include <bit>

#include "program/random_walk.h"
#include "screen/glyphs.h"
#include "support/test_rig.h"

namespace morvane {
namespace {

using testing::TestRig;

// Checks colour picks against known seeds, which make the generator's draws and so the colours
// predictable. The tests call the picking functions on a walker record, then read back the record,
// the generator's state or the pixels of row 30. The order of calls matters, because each pick
// consumes the next draw from the generator they share.
class ColorPickerTest : public ::testing::Test {
 protected:
  ColorPickerTest() { rig.screen->SetGraphicsMode(12); }
  // True when the cells of row 30 from `column` show exactly this text in colour 15.
  bool ShowsOnRow30(int column, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const Glyph& glyph = kGlyphs[static_cast<unsigned char>(text[i])];
      // Columns count from 1 and cells are 8 pixels wide, so column 40 starts at x = 39 * 8 = 312.
      const int x0 = (column - 1 + static_cast<int>(i)) * 8;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
          if (rig.store.At(x0 + x, 464 + y) != ((glyph[y] & (0x80 >> x)) ? 15 : 0)) return false;
    }
    return true;
  }

  TestRig rig;  // frozen at noon: seed 43,200
  WalkerState state;
};

TEST_F(ColorPickerTest, NoonGivesFrameSixThenDarkBlue) {
  ChooseFrameColor(state, *rig.services);
  EXPECT_EQ(state.color, 6);
  // One draw from the seed; its top four bits, 6, are the frame colour.
  EXPECT_EQ(rig.random->state(), 0x66CBC001u);
  PickNewColor(state, *rig.services);
  EXPECT_EQ(state.color, 1);
  EXPECT_EQ(state.color_name, "DARK BLUE");
  EXPECT_EQ(state.steps_left, 10000);
  EXPECT_EQ(state.bounced, 0);
  EXPECT_TRUE(ShowsOnRow30(40, "Doodling Color:  DARK BLUE"));
  // The text before it fills 26 cells, columns 40 to 65, so the blanks checked here start at 66.
  EXPECT_TRUE(ShowsOnRow30(66, Text(10, ' ')));
}

TEST_F(ColorPickerTest, MidnightGivesABlackFrame) {
  TestRig midnight("", 0);
  WalkerState s;
  ChooseFrameColor(s, *midnight.services);
  EXPECT_EQ(s.color, 0);
}

TEST_F(ColorPickerTest, AShorterNameLeavesNoLettersOfALongerOne) {
  rig.console->MoveCursor(30, 57);
  rig.console->PrintText("HI-INTENSITY WHITE");
  // A seed whose first draw is colour 4.
  float seed = 0;
  while ((std::bit_cast<std::uint32_t>(seed) * 134'775'813u + 1u) >> 28 != 4) seed += 1;
  rig.random->SeedRandom(seed);
  PickNewColor(state, *rig.services);
  EXPECT_EQ(state.color_name, "RED");
  EXPECT_TRUE(ShowsOnRow30(40, "Doodling Color:  RED" + Text(16, ' ')));
}

TEST_F(ColorPickerTest, APickIsDueWhenTheBudgetIsSpentOrOnABounce) {
  struct Case {
    float steps_left, bounced;
    bool picks;
  } cases[] = {{0, 0, true}, {0, 1, true}, {5, 1, true}, {5, 0, false}, {10000, 0, false}};
  for (const auto& c : cases) {
    rig.random->SeedRandom(43'200.0L);
    // 99 is no colour from 0 to 15, so a pick cannot leave it in place.
    state.color = 99;
    state.steps_left = c.steps_left;
    state.bounced = c.bounced;
    CheckColorChange(state, *rig.services);
    EXPECT_EQ(state.color != 99, c.picks) << c.steps_left << "," << c.bounced;
    // The constant is the bit pattern of 43,200 as a float, the state right after seeding, so an
    // unchanged state means no draw.
    EXPECT_EQ(rig.random->state() != 0x4728C000u, c.picks) << "exactly one draw when due";
    if (c.picks) {
      EXPECT_EQ(state.steps_left, 10000);
      EXPECT_EQ(state.bounced, 0);
    }
  }
}

TEST_F(ColorPickerTest, WithoutBouncesColoursLastTenThousandPasses) {
  // From the middle of the field no wall is in reach within 20,000 passes for this seed;
  // the picks then come in passes 10,000 and 20,000 exactly.
  ChooseFrameColor(state, *rig.services);
  PickNewColor(state, *rig.services);
  state.x = 320;
  state.y = 240;
  std::vector<int> pick_passes;
  bool bounced = false;
  for (int pass = 1; pass <= 20'000; ++pass) {
    WalkStep(state, *rig.random);
    // Must be read before CheckColorChange, whose pick resets the flag to 0.
    bounced |= state.bounced == 1;
    CheckColorChange(state, *rig.services);
    // A pass takes one from the budget, so a full 10,000 here means a pick has just refilled it.
    if (state.steps_left == 10000) pick_passes.push_back(pass);
  }
  ASSERT_FALSE(bounced);
  EXPECT_EQ(pick_passes, (std::vector<int>{10'000, 20'000}));
}

}  // namespace
}  // namespace morvane
