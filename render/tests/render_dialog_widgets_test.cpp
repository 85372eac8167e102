// The rendering dialogs on screen (offscreen): the sheet's tab control with
// its two pages as child dialogs, and the colour dialog's enabling.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

#include <cstdlib>

#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/render_dialogs.h"
#include "render/render_settings_sheet.h"
#include "ui/qt/dialog_widget.h"

namespace render {
namespace {

namespace sc = settings_control;

class RenderDialogWidgets : public ::testing::Test {
 protected:
  RenderDialogWidgets() : profile(store, "Software\\TeskSystem\\VEL-MOR4") {
    platform::SetAppProfile(&profile);
    ::setenv("XDG_DATA_HOME", "/nonexistent/orv-data", 1);
    ::setenv("XDG_DATA_DIRS", "/nonexistent/orv-system", 1);
  }
  ~RenderDialogWidgets() override { platform::SetAppProfile(nullptr); }
  platform::SettingsStore store;
  platform::Profile profile;
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped{&services};
};

TEST_F(RenderDialogWidgets, SheetShowsBothPagesInItsTabs) {
  CRaytraceSetDlg sheet;
  sheet.Open();
  ui::DialogWidget widget(sheet);
  widget.show();
  QApplication::processEvents();
  auto* tabs = qobject_cast<QTabWidget*>(widget.ControlWidget(kSheetTabs));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0).toStdString(), "レンダリング関連");
  EXPECT_EQ(tabs->tabText(1).toStdString(), "ファイル関連");
  auto* page = qobject_cast<ui::DialogWidget*>(tabs->widget(0));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(&page->model(), &sheet.settings_page());

  // The page's widgets mirror the page's model both ways.
  auto* rehearsal = qobject_cast<QLineEdit*>(page->ControlWidget(sc::kRehearsal));
  ASSERT_NE(rehearsal, nullptr);
  EXPECT_EQ(rehearsal->text(), "64");
  auto* large = qobject_cast<QRadioButton*>(page->ControlWidget(sc::kMemoryLarge));
  ASSERT_NE(large, nullptr);
  large->click();
  EXPECT_TRUE(sheet.settings_page().Checked(sc::kMemoryLarge));
  EXPECT_FALSE(sheet.settings_page().Checked(sc::kMemoryMiddle));
  auto* middle = qobject_cast<QRadioButton*>(page->ControlWidget(sc::kMemoryMiddle));
  EXPECT_FALSE(middle->isChecked());

  tabs->setCurrentIndex(1);
  EXPECT_EQ(sheet.Selection(kSheetTabs), 1);
  EXPECT_EQ(sheet.last_tab(), 1);
  EXPECT_TRUE(widget.ClippedTexts().isEmpty()) << widget.ClippedTexts().join(", ").toStdString();
  widget.Detach();
}

TEST_F(RenderDialogWidgets, ColorDialogEnablesThePaletteFor8Bits) {
  namespace rc = render_color_control;
  CRenderColorDlg dialog;
  dialog.Open();
  ui::DialogWidget widget(dialog);
  widget.show();
  EXPECT_FALSE(widget.ControlWidget(rc::kHalftone)->isEnabled());
  qobject_cast<QRadioButton*>(widget.ControlWidget(rc::k8Bit))->click();
  EXPECT_TRUE(widget.ControlWidget(rc::kHalftone)->isEnabled());
  EXPECT_TRUE(widget.ControlWidget(rc::kOctree)->isEnabled());
  widget.Detach();
}

}  // namespace
}  // namespace render
