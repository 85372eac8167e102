/*
 * Checks the settings sheet through its Qt widgets, with changes made from both sides. The fixture
 * opens one sheet over plain values, three properties and a stub host; a test then wraps that
 * sheet in a DialogWidget, acts on the widgets or on the sheet's pages, and compares the other
 * side. Pages are reached as nested DialogWidgets inside the tab widget. The widget is detached at
 * the end of a test, while the sheet still exists.
 */
#include "document/dialogs/qt/drawing_settings_window.h"

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "document/dialogs/drawing_settings.h"
#include "document/paper.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"

namespace document {
namespace {

// Only the colour dialog is asked for: it answers red.
class ColorHost : public DrawingSettingsHost {
 public:
  bool ChooseDrawingFile(const std::string&, const std::string&, std::string*) override { return false; }
  bool ReadDrawingProperties(const std::string&, PropertySetItemArray*) override { return false; }
  DrawingFileSettings FileSettings(const COrvaneDoc&) override { return {}; }
  void SetFileSettings(COrvaneDoc&, const DrawingFileSettings&) override {}
  int UseDrawingFrameColor() override { return 0; }
  void SetUseDrawingFrameColor(int) override {}
  // Red sits in the low byte of the colour number: 0x0000ff is expected later both as 0xff in the
  // values and as QColor(255, 0, 0) on the button.
  bool ChooseColor(int, int* chosen) override {
    *chosen = 0x0000ff;
    return true;
  }
};

class DrawingSettingsWindowTest : public ::testing::Test {
 protected:
  // The profile, the Qt pages, the values and the host are all in place before the sheet is
  // opened.
  void SetUp() override {
    platform::SetAppProfile(&profile);
    InstallQtDrawingSettings();
    values.drawing_scale = 0.01;
    // Index 5 with 297 by 210 is A4 in landscape, so switching to portrait has a visible effect.
    values.paper_size_index = 5;
    values.paper_width = 297, values.paper_height = 210;
    for (const char* name : {"A", "B", "C"}) {
      PropertySetItem item;
      item.name = name;
      item.value = "1";
      properties.push_back(item);
    }
    sheet.host = &host;
    sheet.Open();
  }
  // The profile is a fixture member, so the global pointer to it is cleared before the fixture is
  // destroyed.
  void TearDown() override { platform::SetAppProfile(nullptr); }

  // The order of these members matters: the profile is built on the store, and the sheet holds
  // addresses of the members above it, so it is declared last and destroyed first.
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  ColorHost host;
  DrawingSettingsValues values;
  PropertySetItemArray properties;
  std::string list_text;
  DrawingSettingsSheet sheet{&values, &properties, &list_text};
};

TEST_F(DrawingSettingsWindowTest, PagesAreTabsAndARefusedPageKeepsItsTab) {
  ui::DialogWidget widget(sheet);
  auto* tabs = qobject_cast<QTabWidget*>(widget.ControlWidget(kSheetTabs));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 4);
  EXPECT_EQ(tabs->tabText(3).toStdString(), "ﾕｰｻﾞｰ設定ﾌﾟﾛﾊﾟﾃｨ");
  auto* paper = qobject_cast<ui::DialogWidget*>(tabs->widget(0));
  ASSERT_NE(paper, nullptr);

  // Choosing portrait A4 in the widgets shows its sizes.
  auto* sizes = qobject_cast<QComboBox*>(paper->ControlWidget(162));
  ASSERT_NE(sizes, nullptr);
  sizes->setCurrentIndex(5);
  // Portrait swaps the starting 297 by 210, so the width field must read 210 and the height field
  // 297.
  sheet.page(0).UserSetChecked(126, true);
  EXPECT_EQ(qobject_cast<QLineEdit*>(paper->ControlWidget(130))->text().toStdString(), "210");
  EXPECT_EQ(qobject_cast<QLineEdit*>(paper->ControlWidget(163))->text().toStdString(), "297");

  tabs->setCurrentIndex(1);
  EXPECT_EQ(sheet.current_page(), 1);
  // The colour button shows the colour chosen in the colour dialog.
  auto* origin = qobject_cast<ui::DialogWidget*>(tabs->widget(1));
  ASSERT_NE(origin, nullptr);
  auto* color = qobject_cast<QPushButton*>(origin->ControlWidget(kSheetFrameColor));
  ASSERT_NE(color, nullptr);
  color->click();
  EXPECT_EQ(values.frame_color, 0xff);
  EXPECT_EQ(color->icon().pixmap(32, 12).toImage().pixelColor(4, 4), QColor(255, 0, 0));
  tabs->setCurrentIndex(0);
  // A scale that is no number makes page 0 refuse to be left.
  sheet.page(0).UserSetText(kScaleCombo, "abc");
  tabs->setCurrentIndex(2);
  EXPECT_EQ(sheet.current_page(), 0);
  // The sheet and the tab widget keep separate indexes; the tab must return to 0 as well, or it
  // would show a page the sheet is not on.
  EXPECT_EQ(tabs->currentIndex(), 0);
  widget.Detach();
}

TEST_F(DrawingSettingsWindowTest, PropertyListSelectsSeveralRows) {
  ui::DialogWidget widget(sheet);
  auto* tabs = qobject_cast<QTabWidget*>(widget.ControlWidget(kSheetTabs));
  ASSERT_NE(tabs, nullptr);
  auto* page = qobject_cast<ui::DialogWidget*>(tabs->widget(3));
  ASSERT_NE(page, nullptr);
  auto* list = qobject_cast<QListWidget*>(page->ControlWidget(kPropList));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 3);
  auto* header = list->findChild<QHeaderView*>();
  ASSERT_NE(header, nullptr);
  ASSERT_EQ(header->count(), 3);
  EXPECT_EQ(header->model()->headerData(1, Qt::Horizontal).toString().toStdString(), "値");
  EXPECT_EQ(header->sectionSize(0), 150);
  EXPECT_EQ(header->sectionSize(2), 50);
  // Rows 0 and 2 leave a gap, which shows that separate rows can be selected together and not just
  // a block.
  list->item(0)->setSelected(true);
  list->item(2)->setSelected(true);
  EXPECT_EQ(sheet.property_page().selected_rows(), (std::vector<int>{0, 2}));
  sheet.property_page().PressButton(kPropDelete);
  ASSERT_EQ(list->count(), 1);
  // Deleting A and C leaves B as the only row. Its text joins name, value and type with tabs,
  // matching the three header columns.
  EXPECT_EQ(list->item(0)->text().toStdString(), "B\t1\t文字列");
  widget.Detach();
}

}  // namespace
}  // namespace document
