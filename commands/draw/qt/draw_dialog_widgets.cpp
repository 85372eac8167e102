#include "commands/draw/qt/draw_dialog_widgets.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include "commands/draw/arc_dialog.h"
#include "commands/draw/box_dialogs.h"
#include "commands/draw/circle_dialogs.h"
#include "commands/draw/ellipse_dialogs.h"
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

// The origin control of a dialog that places a figure by one of its points
// (the fixed-radius circle and ellipse, the box by size): its clicks go to
// the dialog, which keeps the cell.
template <typename Dialog>
class FigureOriginControl : public ui::OriginControl {
 public:
  FigureOriginControl(Dialog& dialog, QWidget* parent)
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
  Dialog& dialog_;
};

template <typename Dialog>
void InstallOriginControl() {
  ui::DialogWidget::SetPictureFactory(
      Dialog::kTemplateId,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != Dialog::kOrigin) return nullptr;
        return new FigureOriginControl<Dialog>(static_cast<Dialog&>(model), parent);
      });
}

}  // namespace

void InstallDrawDialogWidgets() {
  ui::DialogWidget::SetPictureFactory(
      CArcDlg::kTemplateId,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != CArcDlg::kPicture) return nullptr;
        return new ArcKindPicture(static_cast<CArcDlg&>(model), parent);
      });
  InstallOriginControl<CCircleDlg>();
  InstallOriginControl<CEllipseFixedDlg>();
  InstallOriginControl<CBoxFigureDlg>();
}

}  // namespace commands::draw
