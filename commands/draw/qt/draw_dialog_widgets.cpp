#include "commands/draw/qt/draw_dialog_widgets.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

#include "commands/draw/arc_dialog.h"
#include "commands/draw/box_dialogs.h"
#include "commands/draw/hatch_dialog.h"
#include "commands/draw/break_line_dialog.h"
#include "commands/draw/circle_dialogs.h"
#include "commands/draw/custom_hatch_dialog.h"
#include "commands/draw/ellipse_dialogs.h"
#include "commands/draw/polygonal_dialogs.h"
#include "commands/draw/qt/figure_origin_control.h"
#include "commands/draw/qt/pattern_preview_widget.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/picture_button_widget.h"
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

// Fits the window to what it shows once the pending layout changes are
// done: smaller when a part is hidden, its full size again when it is back.
void FitWindowLater(QWidget* widget) {
  QPointer<QWidget> window(widget->window());
  QTimer::singleShot(0, window, [window] {
    if (!window) return;
    if (QLayout* layout = window->layout()) layout->activate();
    window->adjustSize();
  });
}

// A figure button of an option dialog (the box and break-line dialogs): the
// figure's picture, held down while it is the pushed figure. The first one
// also fits the window when a short layout hides the figures or the full
// one shows them again.
class FigureButton : public ui::CanvasButton {
 public:
  template <typename Dialog>
  FigureButton(Dialog& dialog, int figure, QWidget* parent)
      : ui::CanvasButton(
            [&dialog, figure](ui::Canvas& canvas, const ui::Rect& item, bool pressed) {
              dialog.figure_picture(figure).DrawItem(canvas, item, pressed);
            },
            QSize(36, 28), parent),
        fits_window_(figure == 0) {
    const int id = dialog.figure_button(figure);
    setCheckable(true);
    setChecked(dialog.Checked(id));
    QObject::connect(this, &QAbstractButton::clicked, this, [this, &dialog, id] {
      dialog.PressButton(id);
      setChecked(dialog.Checked(id));
      update();
    });
  }

 protected:
  void hideEvent(QHideEvent* event) override {
    ui::CanvasButton::hideEvent(event);
    if (fits_window_ && isHidden()) FitWindowLater(this);
  }
  void showEvent(QShowEvent* event) override {
    ui::CanvasButton::showEvent(event);
    if (fits_window_ && window()->isVisible()) FitWindowLater(this);
  }

 private:
  bool fits_window_;
};

// The etched line above the detail part of an option dialog: the window
// fits its controls again when the part is hidden or shown.
class DetailSeparator : public QFrame {
 public:
  explicit DetailSeparator(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
  }

 protected:
  void hideEvent(QHideEvent* event) override {
    QFrame::hideEvent(event);
    if (isHidden()) FitWindowLater(this);
  }
  void showEvent(QShowEvent* event) override {
    QFrame::showEvent(event);
    if (window()->isVisible()) FitWindowLater(this);
  }
};

template <typename Dialog>
QWidget* MakeFigureControl(const ui::ControlDecl& control, ui::DialogModel& model,
                           QWidget* parent) {
  auto& dialog = static_cast<Dialog&>(model);
  for (int figure = 0; figure < Dialog::kFigures; ++figure)
    if (control.id == dialog.figure_button(figure))
      return new FigureButton(dialog, figure, parent);
  if constexpr (requires { Dialog::kOrigin; })
    return MakeOriginControl<Dialog>(control, model, parent);
  return nullptr;
}

}  // namespace

void InstallDrawDialogWidgets() {
  // The pattern previews of the custom hatch dialogs.
  ui::DialogWidget::SetPictureFactory(
      CCusHatchDlg::kTemplateId,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != CCusHatchDlg::kPreview) return nullptr;
        return new PatternPreviewWidget(static_cast<CCusHatchDlg&>(model), parent);
      });
  ui::DialogWidget::SetPictureFactory(
      CCusHatchFileDlg::kTemplateId,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != CCusHatchFileDlg::kPreview) return nullptr;
        return new PatternPreviewWidget(static_cast<CCusHatchFileDlg&>(model), parent);
      });
  InstallPatternChoosers();
  ui::DialogWidget::SetPictureFactory(
      CArcDlg::kTemplateId,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != CArcDlg::kPicture) return nullptr;
        return new ArcKindPicture(static_cast<CArcDlg&>(model), parent);
      });
  ui::DialogWidget::SetPictureFactory(CCircleDlg::kTemplateId, MakeOriginControl<CCircleDlg>);
  ui::DialogWidget::SetPictureFactory(CEllipseFixedDlg::kTemplateId,
                                      MakeOriginControl<CEllipseFixedDlg>);
  ui::DialogWidget::SetPictureFactory(CBoxFigureDlg::kTemplateId,
                                      MakeFigureControl<CBoxFigureDlg>);
  ui::DialogWidget::SetPictureFactory(CBoxTwoPointDlg::kTemplateId,
                                      MakeFigureControl<CBoxTwoPointDlg>);
  ui::DialogWidget::SetPictureFactory(CHadanDlg::kTemplateId, MakeFigureControl<CHadanDlg>);
  ui::DialogWidget::SetPictureFactory(CHatchDlg::kTemplateId, MakeFigureControl<CHatchDlg>);
  ui::DialogWidget::SetPictureFactory(
      CPCircleOptionDlg::kTemplateId,
      [](const ui::ControlDecl& control, ui::DialogModel&, QWidget* parent) -> QWidget* {
        if (control.id != CPCircleOptionDlg::kSeparator) return nullptr;
        return new DetailSeparator(parent);
      });
}

}  // namespace commands::draw
