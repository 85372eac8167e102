#include "exchange/jwc/qt/jwc_sheets_window.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTabWidget>

#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "text/text_services.h"
#include "ui/qt/dialog_widget.h"

namespace exchange::jwc {
namespace {

// Pattern pictures told apart by their colour: kind k is grey 40 * k.
QPixmap KindPicture(int kind) {
  if (kind < 0 || kind > 4) return QPixmap();
  QPixmap picture(48, 16);
  picture.fill(QColor(40 * kind, 40 * kind, 40 * kind));
  return picture;
}

TEST(JwcSheetsWindowTest, PagesInTabsEditTheSheetsCopies) {
  InstallQtJwcSheets(KindPicture);
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  document::BasicTextStyles styles;
  document::ScopedTextStyles scoped{&styles};
  document::COrvaneDoc doc;
  ASSERT_TRUE(doc.InitDrawingData());
  JwcSettings settings;
  JwcExporter exporter(doc, settings.write);
  CJwcWriteSheet sheet(&settings, &exporter, "/plans/GF.JWC");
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
  // Each row shows its drawing line type's picture, and follows the scroll:
  // line types 2-5 their own patterns, the others solid.
  auto* picture = qobject_cast<QLabel*>(page->ControlWidget(kJwcWriteLineTypePicture1 + 2));
  ASSERT_NE(picture, nullptr);
  const auto shown_kind = [&] {
    const QImage drawn = picture->grab().toImage();
    return qGray(drawn.pixel(drawn.width() / 2, drawn.height() / 2)) / 40;
  };
  picture->resize(52, 18);
  EXPECT_EQ(shown_kind(), 2);  // line type 3
  auto* scroll = qobject_cast<QSlider*>(page->ControlWidget(kJwcWriteLineTypeScroll));
  ASSERT_NE(scroll, nullptr);
  scroll->setValue(3);  // rows from line type 4: the third row is type 6
  EXPECT_EQ(picture->text(), QStringLiteral("0"));
  EXPECT_EQ(shown_kind(), 0);
  scroll->setValue(0);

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
  // The drawing-colour lists show a new drawing's colours.
  auto* drawing_colors = qobject_cast<QComboBox*>(colors->ControlWidget(kJwcReadDrawingColor1));
  ASSERT_NE(drawing_colors, nullptr);
  ASSERT_EQ(drawing_colors->count(), 252);
  for (int entry : {1, 2, 7, 200}) {
    const std::uint32_t value = document::DefaultColorValue(entry);
    EXPECT_EQ(drawing_colors->itemIcon(entry - 1).pixmap(16, 12).toImage().pixelColor(4, 4),
              QColor(value & 0xFF, value >> 8 & 0xFF, value >> 16 & 0xFF))
        << entry;
  }
  // The line-type lists show the pattern of each line type.
  auto* line_types = qobject_cast<ui::DialogWidget*>(read_tabs->widget(kReadLineTypeTab));
  ASSERT_NE(line_types, nullptr);
  auto* types = qobject_cast<QComboBox*>(line_types->ControlWidget(kJwcReadLineType1));
  ASSERT_NE(types, nullptr);
  ASSERT_EQ(types->count(), 32);
  EXPECT_EQ(qGray(types->itemIcon(0).pixmap(48, 16).toImage().pixel(4, 4)), 0);   // solid
  EXPECT_EQ(qGray(types->itemIcon(1).pixmap(48, 16).toImage().pixel(4, 4)), 40);  // dashed
}

}  // namespace
}  // namespace exchange::jwc
