/*
 * Ties dialog models to the Qt widgets that show them. A ui::DialogWidget is built on a model, the
 * model is opened, and then either the widget is read for what the model holds or a widget is
 * clicked and the model asked. Models and widgets live on the stack, and each widget is detached
 * from its model before it goes out of scope. The last test needs no dialog and checks only the
 * status of a refused move to the trash.
 */
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>

#include "imageeditor/image_dialogs.h"
#include "imageeditor/image_window_dialogs.h"
#include "imageeditor/qt/trash.h"
#include "ui/qt/dialog_widget.h"

namespace imageeditor {
namespace {

TEST(QtImageDialogsTest, WindowsMirrorTheModels) {
  CNewImageDlg new_image;
  new_image.width = 500;
  new_image.height = 500;
  new_image.kind = 4;
  new_image.background = 0;
  CRangeSelectDlg range;
  range.image_width = range.image_height = 100;
  CTransparentColorDlg transparent;
  CMaskFromImageDlg mask(nullptr, {});
  CSelectCriteriaDlg criteria;
  CFindFileDlg find;
  CSelectionOpacityDlg opacity;
  CImageInfoDlg information;
  information.file_name = "photo.bmp";
  information.total_memory = "90,000 K";
  CRawOptionsDlg raw;
  CCaptureSettingsDlg capture;
  for (ui::DialogModel* model : std::initializer_list<ui::DialogModel*>{
           &new_image, &range, &transparent, &mask, &criteria, &find, &opacity, &information,
           &raw, &capture}) {
    ui::DialogWidget widget(*model);
    model->Open();
    // Only controls with a positive id must have a widget that can be found by it; the others are
    // passed over.
    for (const ui::ControlDecl& control : model->dialog_template().controls)
      if (control.id > 0) EXPECT_NE(widget.ControlWidget(control.id), nullptr) << control.id;
    widget.show();
    widget.adjustSize();
    // Lets Qt handle the pending show and layout events, so that the clipped texts are measured at
    // the final sizes.
    QApplication::processEvents();
    EXPECT_TRUE(widget.ClippedTexts().isEmpty())
        << model->template_id() << ": " << widget.ClippedTexts().join(", ").toStdString();
    EXPECT_EQ(widget.windowTitle().toStdString(), model->caption());
    widget.Detach();
  }
  ui::DialogWidget widget(new_image);
  new_image.Open();
  auto* width = qobject_cast<QLineEdit*>(widget.ControlWidget(CNewImageDlg::kWidth));
  // The cast gives null both for a missing control and for a widget of another type, so this
  // guards the next line against either.
  ASSERT_NE(width, nullptr);
  EXPECT_EQ(width->text().toStdString(), "500");
  widget.Detach();
}

TEST(QtImageDialogsTest, CaptureTriggersClickedOnScreenReachTheModel) {
  CCaptureSettingsDlg capture;
  ui::DialogWidget widget(capture);
  capture.Open();
  widget.show();
  auto* delay = qobject_cast<QAbstractButton*>(widget.ControlWidget(CCaptureSettingsDlg::kDelay));
  ASSERT_NE(delay, nullptr);
  // Goes the other way from the test above: a click on the widget has to reach the model, and the
  // model's answer has to come back as the enabled state of the controls that belong to each
  // trigger.
  delay->click();
  QApplication::processEvents();
  EXPECT_TRUE(capture.Checked(CCaptureSettingsDlg::kDelay));
  EXPECT_FALSE(capture.Checked(CCaptureSettingsDlg::kHotKey));
  EXPECT_TRUE(widget.ControlWidget(CCaptureSettingsDlg::kSeconds)->isEnabled());
  EXPECT_FALSE(widget.ControlWidget(CCaptureSettingsDlg::kHotKeyList)->isEnabled());
  widget.Detach();
}

TEST(QtImageDialogsTest, AMissingFileCannotGoToTheTrash) {
  EXPECT_EQ(MoveFileToTrash("/nonexistent/qrx/none.bmp"), kCannotDelete);
  EXPECT_EQ(MoveFileToTrash(""), kCannotDelete);
}

}  // namespace
}  // namespace imageeditor
