// The 3D display sheet as the program shows it: a floating window over a
// real drawing view, opened through the view's 3D display services.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <algorithm>
#include <memory>

#include "app/orvane_app.h"
#include "display3d/display_sheet.h"
#include "display3d/qt/display3d_install.h"
#include "display3d/qt/display_sheet_window.h"
#include "view/color_pens.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"
#include "view/navigation/display_services.h"
#include "view/navigation/view_menu.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_navigation.h"

namespace display3d {
namespace {

ui::DialogWidget* SheetWidget() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<ui::DialogWidget*>(w);
    if (dialog && dialog->isVisible() && dialog->model().template_id() == kDisplaySheetTemplate)
      return dialog;
  }
  return nullptr;
}

QPushButton* ButtonWithText(QWidget* root, const QString& prefix) {
  for (QPushButton* b : root->findChildren<QPushButton*>())
    if (b->text().startsWith(prefix)) return b;
  return nullptr;
}

void Settle() {
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

TEST(DisplaySheetWindow, OpensOverTheViewFollowsItsCameraAndClosesBothWays) {
  COrvaneApp app;
  app.CreateColorPens();
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  doc.Add3DLine(0, 0, 0, 10000, 8000, 3000);
  auto view = std::make_unique<view::DrawingView>(app, doc);
  view->resize(200, 150);
  view->show();
  view->transform().SetScreenRect(0, 0, 200, 150);
  InstallDisplay3D(*view, app.settings);
  view::navigation::Display3DServices* d = view->display3d_services;
  ASSERT_NE(d, nullptr);
  platform::AppProfile().WriteInt("General", "View3DDialogPage", 1);

  // The view menu's 3D display: perspective and the sheet on the saved page.
  view::navigation::ViewMenuSettings menu;
  ASSERT_TRUE(view::navigation::HandleViewMenu(view::navigation::kView3D,
                                               view->navigation().target(), menu));
  Settle();
  ASSERT_TRUE(d->Has3DDialog());
  C3DDisplaySheet* sheet = DisplaySheetOf(*view);
  ASSERT_NE(sheet, nullptr);
  ui::DialogWidget* widget = SheetWidget();
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->windowTitle().startsWith(QStringLiteral("３次元表示 : ")));
  auto* tabs = widget->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(sheet->current_page(), 1);
  EXPECT_TRUE(widget->ClippedTexts().isEmpty()) << widget->ClippedTexts().join(", ").toStdString();

  // A camera change of the view's own menu reaches the position page.
  ASSERT_TRUE(view::navigation::HandleViewMenu(view::navigation::kViewDollyIn,
                                               view->navigation().target(), menu));
  view->repaint();
  Settle();
  auto* eye_x = qobject_cast<QLineEdit*>(
      static_cast<ui::DialogWidget*>(tabs->widget(1))->ControlWidget(kPosEyeX));
  ASSERT_NE(eye_x, nullptr);
  EXPECT_NEAR(eye_x->text().toDouble(), view->transform().m_EyeX, 1e-6);

  // "望遠" on the navigation page lengthens the view's lens.
  tabs->setCurrentIndex(0);
  EXPECT_EQ(sheet->current_page(), 0);
  const double lens = view->transform().m_FocalLength;
  QPushButton* tele = ButtonWithText(tabs->widget(0), QStringLiteral("望遠"));
  ASSERT_NE(tele, nullptr);
  tele->click();
  EXPECT_EQ(view->transform().m_FocalLength, std::min(lens + 10, 1000.0));

  // Close: the sheet goes, the projection stays, the page is written.
  QPushButton* close = ButtonWithText(widget, QStringLiteral("閉じる"));
  ASSERT_NE(close, nullptr);
  close->click();
  Settle();
  EXPECT_FALSE(d->Has3DDialog());
  EXPECT_EQ(view->transform().m_nProjection, view::kPerspective);
  EXPECT_EQ(platform::AppProfile().GetInt("General", "View3DDialogPage", -1), 0);

  // Opened again by the dialog command; Escape returns to the plain plan.
  ASSERT_TRUE(view::navigation::HandleViewMenu(view::navigation::kView3DDialog,
                                               view->navigation().target(), menu));
  Settle();
  widget = SheetWidget();
  ASSERT_NE(widget, nullptr);
  tabs = widget->findChild<QTabWidget*>();
  EXPECT_EQ(tabs->currentIndex(), 0);
  // Escape typed into an edit of the position page is the sheet's.
  tabs->setCurrentIndex(1);
  auto* lens_edit = qobject_cast<QLineEdit*>(
      static_cast<ui::DialogWidget*>(tabs->widget(1))->ControlWidget(kPosLens));
  ASSERT_NE(lens_edit, nullptr);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(lens_edit, &escape);
  Settle();
  EXPECT_FALSE(d->Has3DDialog());
  EXPECT_EQ(view->transform().m_nProjection, view::kPlan2D);

  // A view closed with its sheet open takes the sheet with it; the page on
  // show is written as at any close.
  ASSERT_TRUE(view::navigation::HandleViewMenu(view::navigation::kView3D,
                                               view->navigation().target(), menu));
  Settle();
  ASSERT_NE(SheetWidget(), nullptr);
  EXPECT_EQ(DisplaySheetOf(*view)->current_page(), 1);
  view.reset();
  Settle();
  EXPECT_EQ(SheetWidget(), nullptr);
  EXPECT_EQ(platform::AppProfile().GetInt("General", "View3DDialogPage", -1), 1);
  DeleteColorPens();
}

}  // namespace
}  // namespace display3d
