#include <gtest/gtest.h>

#include "imageeditor/browser/browser_dialogs.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

std::string Enabled(const ui::DialogModel& page) {
  std::string s;
  for (int id : SortKeyButtons()) s += page.Enabled(id) ? 'e' : '-';
  return s;
}

TEST(SortPagesTest, SecondaryKeysFollowThePrimaryKeyAndTheOrder) {
  CSortPropertySheet pages;
  pages.primary.Open();
  // No primary key: the whole secondary page is disabled.
  ASSERT_TRUE(pages.ShowSecondary());
  EXPECT_EQ(pages.secondary.order, 0);
  EXPECT_EQ(Enabled(pages.secondary), "---------");
  EXPECT_FALSE(pages.secondary.Enabled(CSecondarySortPage::kAscending));

  pages.primary.UserSetChecked(5003, true);  // date
  pages.primary.UserSetChecked(CPrimarySortPage::kDescending, true);
  pages.secondary.key = 2;                   // the same key as the primary
  pages.secondary.order = 1;
  ASSERT_TRUE(pages.ShowSecondary());
  EXPECT_EQ(pages.primary.key, 2);
  EXPECT_EQ(pages.primary.order, 1);
  EXPECT_EQ(pages.secondary.key, 0);  // moved off the primary key, order none
  EXPECT_EQ(pages.secondary.order, 0);
  EXPECT_TRUE(pages.secondary.Checked(5001));
  EXPECT_EQ(Enabled(pages.secondary), "---------");
  EXPECT_TRUE(pages.secondary.Enabled(CSecondarySortPage::kAscending));

  pages.secondary.UserSetChecked(CSecondarySortPage::kAscending, true);
  EXPECT_EQ(Enabled(pages.secondary), "ee-eeeeee");  // never the primary's own key
  EXPECT_FALSE(pages.secondary.Checked(CSecondarySortPage::kNoSort));
  pages.secondary.UserSetChecked(5009, true);
  EXPECT_FALSE(pages.secondary.Checked(5001));
  ASSERT_TRUE(pages.secondary.OnKillActive());
  EXPECT_EQ(pages.secondary.key, 8);
  EXPECT_EQ(pages.secondary.order, 1);
  pages.secondary.UserSetChecked(CSecondarySortPage::kNoSort, true);
  EXPECT_EQ(Enabled(pages.secondary), "---------");

  // A primary key of 0 moves an equal secondary key to 1.
  CSortPropertySheet first;
  first.primary.key = 0;
  first.primary.order = 0;
  first.primary.Open();
  first.secondary.key = 0;
  first.secondary.order = 2;
  ASSERT_TRUE(first.ShowSecondary());
  EXPECT_EQ(first.secondary.key, 1);
}

TEST(RenameDlgTest, NameOfAtMost255Characters) {
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope(&user);
  CRenameDlg dlg;
  dlg.name = "old.bmp";
  dlg.Open();
  EXPECT_EQ(dlg.Text(CRenameDlg::kName), "old.bmp");
  std::string long_name;
  for (int i = 0; i < 256; ++i) long_name += "あ";
  dlg.UserSetText(CRenameDlg::kName, long_name);
  dlg.PressButton(1);
  EXPECT_TRUE(dlg.is_open());
  EXPECT_EQ(user.messages.size(), 1u);
  dlg.UserSetText(CRenameDlg::kName, long_name.substr(3));
  dlg.PressButton(1);
  EXPECT_FALSE(dlg.is_open());
  EXPECT_EQ(dlg.result(), 1);
  EXPECT_EQ(ui::Utf8CharCount(dlg.name), 255);
}

}  // namespace
}  // namespace imageeditor
