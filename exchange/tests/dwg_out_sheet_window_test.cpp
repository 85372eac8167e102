/*
 * Drives the six-tab sheet through Qt widgets and its page objects, checking that a picked version
 * and a typed layer name reach the caller's settings and tables once button 1 is pressed.
 */
#include "exchange/dwg/writer/qt/dwg_out_sheet_window.h"

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

#include "document/orvane_doc.h"
#include "exchange/dwg/writer/dwg_out_sheet.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"

namespace exchange::dwg {
namespace {

TEST(DwgOutSheetWindowTest, SixTabsEditTheSheetsCopies) {
  InstallQtDwgOutSheet();
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  document::COrvaneDoc doc;
  ASSERT_TRUE(doc.InitDrawingData());
  // The sheet is handed tables, not the document, so the layer must be named before BuildOutTables
  // for WALL to show on the layer page.
  doc.layer_table()[1].set_name("WALL");
  DwgWriteSettings settings;
  DwgOutTables tables = BuildOutTables(doc, settings, nullptr);
  CDwgOutSheet sheet(&settings, &tables);
  sheet.profile = &profile;
  sheet.Open();
  // Declared after the sheet, so it is destroyed first, while the sheet it was given still exists.
  ui::DialogWidget widget(sheet);
  auto* tabs = qobject_cast<QTabWidget*>(widget.ControlWidget(kDwgOutTabs));
  // qobject_cast gives null for a missing control or another widget class; the assertion ends the
  // test before the pointer is used.
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 6);
  EXPECT_EQ(tabs->tabText(0).toStdString(), "一般");
  EXPECT_EQ(tabs->tabText(5).toStdString(), "フォント");
  auto* general = qobject_cast<ui::DialogWidget*>(tabs->widget(0));
  ASSERT_NE(general, nullptr);
  auto* versions = qobject_cast<QComboBox*>(general->ControlWidget(kDwgOutVersion));
  ASSERT_NE(versions, nullptr);
  EXPECT_EQ(versions->count(), 4);
  // Index 2, the third of four entries, must come back as settings.version 2.
  versions->setCurrentIndex(2);

  // The layer page shows layer 1 first; a typed name goes to the copy.
  tabs->setCurrentIndex(kLayerTab);
  auto* layers = qobject_cast<ui::DialogWidget*>(tabs->widget(kLayerTab));
  ASSERT_NE(layers, nullptr);
  auto* drawing_name = qobject_cast<QLineEdit*>(layers->ControlWidget(1211));
  ASSERT_NE(drawing_name, nullptr);
  EXPECT_EQ(drawing_name->text().toStdString(), "WALL");
  sheet.page(kLayerTab).UserSetText(1221, "KABE");
  EXPECT_EQ(sheet.working_tables().layers[1].output, "KABE");
  sheet.PressButton(1);
  EXPECT_EQ(settings.version, 2);
  EXPECT_EQ(tables.layers[1].output, "KABE");
}

}  // namespace
}  // namespace exchange::dwg
