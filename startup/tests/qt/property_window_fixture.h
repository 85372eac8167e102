// The frame-level fixture of the property sheet's window tests: the edit
// commands and PROPERTY registered, the sheet's widgets installed, the sheet
// opened from its menu item on a chosen tab, and typing into its pages.
#pragma once

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "startup/tests/qt/window_test_support.h"
#include "command/testing/command_harness.h"
#include "commands/edit/edit_commands.h"
#include "commands/edit/property/property_command.h"
#include "commands/edit/property/property_pages.h"
#include "commands/edit/property/qt/property_sheet_widgets.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"

class PropertyWindowTest : public ::testing::Test {
 protected:
  PropertyWindowTest() {
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    commands::edit::RegisterEditCommands();
    commands::edit::property::RegisterPropertyCommand();
    harness.app().CreateCommands();
    harness.app().settings.SnapMode = 0;
  }
  ~PropertyWindowTest() override {
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
  }
  // A shown frame with a new drawing, the sheet's widgets installed.
  view::DrawingView* OpenDrawing(CMainFrame& frame) {
    ui::InstallQtDialogs();
    commands::edit::property::InstallPropertySheetWidgets();
    harness.app().settings.IdleSel = 1;
    return OpenNewDrawingWindow(frame);
  }
  // The sheet opened from the menu item, its tab `tab` chosen (its text
  // `tab_text`): the page's widget, or null.
  ui::DialogWidget* OpenSheetAt(CMainFrame& frame, int tab, const char* tab_text) {
    QAction* item = frame.ActionForId(33022);
    if (item == nullptr) return nullptr;
    EXPECT_EQ(item->text().toStdString(), "図形のプロパティ(&I)");
    item->trigger();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    sheet = ShownDialog(commands::edit::property::CEntityPropertySheet::kTemplateId);
    if (sheet == nullptr) return nullptr;
    QTabWidget* tabs = Tabs();
    if (tabs == nullptr || tabs->count() <= tab) return nullptr;
    EXPECT_EQ(tabs->tabText(tab).toStdString(), tab_text);
    tabs->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    return qobject_cast<ui::DialogWidget*>(tabs->currentWidget());
  }
  // The tab widget of the sheet on show, or null.
  QTabWidget* Tabs() const {
    if (sheet == nullptr) return nullptr;
    return qobject_cast<QTabWidget*>(
        sheet->ControlWidget(commands::edit::property::CEntityPropertySheet::kTabs));
  }
  // Types into an edit of a page as a person does, and leaves it.
  static void TypeInto(ui::DialogWidget* page, int id, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(page->ControlWidget(id));
    ASSERT_NE(edit, nullptr);
    edit->setText(text);
    emit edit->textEdited(text);
    emit edit->editingFinished();
  }
  command::testing::CommandHarness harness;
  ui::DialogWidget* sheet = nullptr;
};
