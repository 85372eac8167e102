#include "commands/draw/qt/draw_dialog_widgets.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include "commands/draw/arc_dialog.h"
#include "commands/draw/circle_dialogs.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/qt_canvas.h"
#include "ui/qt/small_controls.h"

namespace commands::draw {

namespace {

// The picture button of the arc dialog: the left button shows the next
// kind, the right button the one before.
class ArcKindPicture : public QWidget {
 public:
  ArcKindPicture(CArcDlg& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    setMinimumSize(64, 48);
  }
  QSize sizeHint() const override { return {72, 56}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    ui::QtCanvas canvas(painter);
    DrawArcKindPicture(canvas, dialog_.picture().kind(), width(), height());
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
    dialog_.PictureClicked(event->button() == Qt::RightButton);
    update();
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

 private:
  CArcDlg& dialog_;
};

// The origin control of the fixed-radius circle dialog: its clicks go to
// the dialog, which keeps the cell.
class CircleOriginControl : public ui::OriginControl {
 public:
  CircleOriginControl(CCircleDlg& dialog, QWidget* parent)
      : ui::OriginControl(parent), dialog_(dialog) {
    logic.SetCode(dialog.origin().code());
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    ui::OriginControl::mousePressEvent(event);
    dialog_.OriginClicked(logic.code());
  }
  void paintEvent(QPaintEvent* event) override {
    logic.SetCode(dialog_.origin().code());
    ui::OriginControl::paintEvent(event);
  }

 private:
  CCircleDlg& dialog_;
};

}  // namespace

void InstallDrawDialogWidgets() {
  ui::DialogWidget::SetPictureFactory(
      CArcDlg::kTemplateId,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != CArcDlg::kPicture) return nullptr;
        return new ArcKindPicture(static_cast<CArcDlg&>(model), parent);
      });
  ui::DialogWidget::SetPictureFactory(
      CCircleDlg::kTemplateId,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != CCircleDlg::kOrigin) return nullptr;
        return new CircleOriginControl(static_cast<CCircleDlg&>(model), parent);
      });
}

}  // namespace commands::draw
