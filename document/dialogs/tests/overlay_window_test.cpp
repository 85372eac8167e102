#include "document/dialogs/qt/overlay_window.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QTreeWidget>

#include "document/dialogs/overlay_manage.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"

namespace document {
namespace {

class OverlayWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    profile.WriteInt("OverlayDialog", "ListWidth2", 77);
    InstallQtOverlayDialog();
    OverlayItem shown;
    shown.file_name = "a.mpz";
    shown.absolute_folder = "R:\\p\\";
    OverlayItem hidden = shown;
    hidden.file_name = "b.mpz";
    hidden.overlayflag = kOverlayHidden;
    dialog.items = {shown, hidden};
    dialog.Open();
  }
  void TearDown() override { platform::SetAppProfile(nullptr); }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  COverlayDlg dialog;
};

// The list is a report of seven captioned columns where several rows are
// selected; rows that differ show the display switch mixed; the column
// widths come back from the settings and are stored again.
TEST_F(OverlayWindowTest, ReportListSelectsSeveralRowsAndShowsMixedSwitches) {
  ui::DialogWidget widget(dialog);
  widget.show();
  QCoreApplication::processEvents();
  auto* list = widget.findChild<QTreeWidget*>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->columnCount(), kOverlayColumns);
  EXPECT_EQ(list->headerItem()->text(4), QStringLiteral("スナップ"));
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("しない"));
  EXPECT_EQ(list->columnWidth(2), 77);

  list->topLevelItem(0)->setSelected(true);
  list->topLevelItem(1)->setSelected(true);
  EXPECT_EQ(dialog.selected_count(), 2);
  auto* display = qobject_cast<QCheckBox*>(widget.ControlWidget(COverlayDlg::kDisplay));
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->checkState(), Qt::PartiallyChecked);

  // A cell changed by the model shows in the list.
  dialog.UserChooseCell(0, 2, 1);
  EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("しない"));
  EXPECT_EQ(display->checkState(), Qt::Unchecked);

  list->setColumnWidth(3, 91);
  dialog.StorePlacement();
  EXPECT_EQ(profile.GetInt("OverlayDialog", "ListWidth3", 0), 91);
}

}  // namespace
}  // namespace document
