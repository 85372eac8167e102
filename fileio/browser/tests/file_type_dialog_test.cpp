/*
 * Drives the file type dialog through its buttons and check boxes and reads back the boxes, the
 * result code and the final switches. The steps build on one another in a single dialog, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include "fileio/browser/file_type_dialog.h"

namespace fileio::browser {
namespace {

TEST(FileTypeDialog, ButtonsAndOk) {
  BrowserTypeSwitches start;
  start.on[kDwg] = 1;
  CFileTypeDialog dialog(start);
  dialog.Open();
  EXPECT_TRUE(dialog.Checked(FileTypeControl(kDwg)));
  EXPECT_EQ(FileTypeControl(kP21), 1680);

  // All on, then all on again leaves only MPZ.
  dialog.PressButton(kTypeCheckAllButton);
  for (int type = 0; type < kBrowserTypeCount; ++type)
    EXPECT_TRUE(dialog.Checked(FileTypeControl(type))) << type;
  // The second press starts from a state with all boxes on, which is what turns it into "all off
  // but MPZ".
  dialog.PressButton(kTypeCheckAllButton);
  for (int type = 0; type < kBrowserTypeCount; ++type)
    EXPECT_EQ(dialog.Checked(FileTypeControl(type)), type == kMpz) << type;
  dialog.PressButton(kTypeStandardButton);
  EXPECT_TRUE(dialog.Checked(FileTypeControl(kMpp)));
  EXPECT_FALSE(dialog.Checked(FileTypeControl(kDwg)));

  // OK with every switch off leaves MPZ on.
  for (int type = 0; type < kBrowserTypeCount; ++type)
    dialog.UserSetChecked(FileTypeControl(type), false);
  dialog.PressButton(1);
  EXPECT_EQ(dialog.result(), 1);
  // The boxes were all cleared, so the 1 in the first slot was put there by OK.
  EXPECT_EQ(dialog.switches().on, (std::array<int, 10>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace fileio::browser
