// SPDX-License-Identifier: GPL-2.0-or-later
#include "hosts/page/picture_text.h"

#include <gtest/gtest.h>

#include "program/color_picker.h"
#include "program/final_report.h"
#include "program/main_flow.h"
#include "program/walker_state.h"
#include "support/test_rig.h"

namespace morvane {
namespace {

using testing::TestRig;

TEST(PictureTextTest, ReadsTheCellsThatHoldExactlyAGlyph) {
  TestRig rig;
  rig.screen->SetGraphicsMode(12);
  // Text in a colour on the grey of a panel, as on the title screen.
  rig.screen->FillBox(0, 90, 639, 233, 7);
  rig.screen->SetTextColor(10);
  rig.console->MoveCursor(8, 13);
  rig.console->PrintText("Ab,  c!   ");
  // A lit pixel beside a glyph makes its cell no character.
  rig.console->MoveCursor(30, 1);
  rig.console->PrintText("x y z");
  rig.store.Set(8 * 2 + 7, 16 * 29 + 1, 14);

  EXPECT_EQ(RowText(rig.store, 8), "Ab, c!");
  EXPECT_EQ(RowText(rig.store, 30), "x z");
  // The panel's grey cells are no text, nor the rows without any.
  EXPECT_EQ(RowText(rig.store, 7), "");
  EXPECT_EQ(RowText(rig.store, 1), "");
}

TEST(PictureTextTest, BelowAFieldOnlyTheBottomRowsCount) {
  TestRig rig;
  rig.screen->SetGraphicsMode(12);
  rig.console->MoveCursor(3, 20);
  rig.console->PrintText("In the field");
  EXPECT_EQ(PictureText(rig.store), "In the field");
  rig.console->MoveCursor(30, 40);
  rig.console->PrintText("Below it");
  EXPECT_EQ(PictureText(rig.store), "Below it");
  rig.console->MoveCursor(29, 4);
  rig.console->PrintText("And above that");
  EXPECT_EQ(PictureText(rig.store), "And above that\nBelow it");
}

// The program's own screens, each as the flow leaves it: the title at its key, the
// doodling screen when the loop has ended, the report.
TEST(PictureTextTest, SaysWhatEachScreenOfTheProgramSays) {
  TestRig rig("space,+1000,x");
  ShowTitleScreen(*rig.services);
  const std::string title = PictureText(rig.store);
  EXPECT_TRUE(title.starts_with("This is MORVANE, and that's all it does.\n")) << title;
  EXPECT_TRUE(title.ends_with("\nPRESS ANY KEY TO CONTINUE")) << title;

  WalkerState state;
  ChooseFrameColor(state, *rig.services);
  RunDoodling(state, *rig.services);
  // The field's doodle is no text; the lines below it name the colour and the way out.
  EXPECT_EQ(PictureText(rig.store),
            "PRESS ANY KEY TO QUIT\nTIME BEGAN: 12:00:00 Doodling Color: " + state.color_name);

  ShowFinalReport(state, *rig.services);
  const std::string report = PictureText(rig.store);
  EXPECT_TRUE(report.starts_with("1,000 Pixels have been doodled on your screen. PRESS ANY KEY\n"))
      << report;
  EXPECT_NE(report.find("TIME ENDED: 12:00:00"), std::string::npos) << report;
}

}  // namespace
}  // namespace morvane
