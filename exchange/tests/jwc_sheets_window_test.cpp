#include "exchange/jwc/qt/jwc_sheets_window.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTabWidget>

#include "document/orvane_doc.h"
#include "document/text_services.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"

namespace exchange::jwc {
namespace {

TEST(JwcSheetsWindowTest, PagesInTabsEditTheSheetsCopies) {
  InstallQtJwcSheets();
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  document::BasicTextStyles styles;
  document::ScopedTextStyles scoped{&styles};
  document::COrvaneDoc doc;
  ASSERT_TRUE(doc.InitDrawingData());
  JwcSettings settings;
  JwcExporter exporter(doc, settings.write);
  CJwcWriteSheet sheet(&settings, &exporter);
  sheet.profile = &profile;
  sheet.Open();
  ui::DialogWidget widget(sheet);
  auto* tabs = qobject_cast<QTabWidget*>(widget.ControlWidget(kJwcTabs));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 5);
  EXPECT_EQ(tabs->tabText(3).toStdString(), "文字種類");
  tabs->setCurrentIndex(kWriteLineTypeTab);
  auto* page = qobject_cast<ui::DialogWidget*>(tabs->widget(kWriteLineTypeTab));
  ASSERT_NE(page, nullptr);
  auto* list = qobject_cast<QComboBox*>(page->ControlWidget(kJwcWriteLineTypeList1 + 1));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), 8);  // line type 9 comes only from the auxiliary rule
  EXPECT_EQ(list->currentIndex(), 3);  // drawing line type 2 to JWC type 4
  list->setCurrentIndex(1);

  // The pen lists of the colour rows show each pen in its picker's colour,
  // and follow the picker.
  auto* color_page = qobject_cast<ui::DialogWidget*>(tabs->widget(kWriteColorTab));
  ASSERT_NE(color_page, nullptr);
  auto* pen1 = qobject_cast<QComboBox*>(color_page->ControlWidget(kJwcWritePen1));
  auto* pen_list = qobject_cast<QComboBox*>(color_page->ControlWidget(JwcWritePenListId(9)));
  ASSERT_NE(pen1, nullptr);
  ASSERT_NE(pen_list, nullptr);
  ASSERT_EQ(pen_list->count(), 6);
  const auto swatch = [&](int item) {
    return pen_list->itemIcon(item).pixmap(16, 12).toImage().pixelColor(4, 4);
  };
  const unsigned shown = kJwcDisplayColors[static_cast<std::size_t>(pen1->currentIndex())];
  EXPECT_EQ(swatch(0), QColor((shown >> 16) & 0xFF, (shown >> 8) & 0xFF, shown & 0xFF));
  pen1->setCurrentIndex(6);
  EXPECT_EQ(swatch(0), QColor(255, 0, 0));
  pen1->setCurrentIndex(2);
  EXPECT_EQ(swatch(0), QColor(0, 255, 0));
  sheet.PressButton(1);
  EXPECT_EQ(settings.write.line_types[2], 2);

  JwcSettings read_settings;
  CJwcReadSheet read(&read_settings, "plan.jwc");
  read.profile = &profile;
  read.Open();
  ui::DialogWidget read_widget(read);
  auto* read_tabs = qobject_cast<QTabWidget*>(read_widget.ControlWidget(kJwcTabs));
  ASSERT_NE(read_tabs, nullptr);
  EXPECT_EQ(read_tabs->count(), 4);
  // The JWC colour pickers show their colours.
  auto* colors = qobject_cast<ui::DialogWidget*>(read_tabs->widget(kReadColorTab));
  ASSERT_NE(colors, nullptr);
  auto* picker = qobject_cast<QComboBox*>(colors->ControlWidget(kJwcReadPenColor1));
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->count(), 7);
  EXPECT_EQ(picker->itemIcon(6).pixmap(16, 12).toImage().pixelColor(4, 4), QColor(255, 0, 0));
}

}  // namespace
}  // namespace exchange::jwc
