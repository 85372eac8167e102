/*
 * Shows the record dump dialog in its Qt window and checks that a double click on the list puts
 * the whole listing on the system clipboard. The model is opened first, the widget is built on it,
 * and the list must then follow what the model's dump button produces.
 */
#include "document/dialogs/qt/record_dump_window.h"

#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>

#include <vector>

#include "document/dialogs/record_dump_dialog.h"
#include "ui/qt/dialog_widget.h"

namespace document {
namespace {

TEST(RecordDumpWindow, DoubleClickCopiesTheListing) {
  InstallQtRecordDump();
  std::vector<geometry::PrimitiveRecord> run(2, geometry::PrimitiveRecord{});
  run[0].set_type(geometry::OBJ_POINT);
  run[0].set_nrec(1);
  run[1].set_type(geometry::EMARK);
  CRecordDumpDlg dialog;
  // No range is set, so the listing starts at 0 and has no End No line, which the copied text
  // confirms.
  dialog.SetRecords(run.data(), 2);
  dialog.Open();
  ui::DialogWidget widget(dialog);
  dialog.PressButton(kDumpButton);
  auto* list = qobject_cast<QListWidget*>(widget.ControlWidget(kDumpList));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), static_cast<int>(dialog.lines().size()));
  QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // A list widget receives its mouse events through its viewport, so the click is sent there and
  // not to the list.
  QApplication::sendEvent(list->viewport(), &click);
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith("Start No = 0\r\n---")) << copied.left(40).toStdString();
  EXPECT_TRUE(copied.contains("[OBJ_POINT]\r\n"));
  widget.Detach();
}

}  // namespace
}  // namespace document
