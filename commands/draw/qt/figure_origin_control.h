// The origin control of an option dialog that keeps its base point in a
// draw::FigureOrigin (commands/draw/option_dialog.h): the Qt picker shows
// the dialog's code and hands its clicks to the dialog.
#pragma once

#include <QtGui/QMouseEvent>
#include <QtWidgets/QWidget>

#include "ui/dialog_model.h"
#include "ui/dialog_template.h"
#include "ui/qt/small_controls.h"

namespace commands::draw {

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
    dialog_.origin().Choose(logic.code());
  }
  void paintEvent(QPaintEvent* event) override {
    logic.SetCode(dialog_.origin().code());
    ui::OriginControl::paintEvent(event);
  }

 private:
  Dialog& dialog_;
};

template <typename Dialog>
QWidget* MakeOriginControl(const ui::ControlDecl& control, ui::DialogModel& model,
                           QWidget* parent) {
  if (control.id != Dialog::kOrigin) return nullptr;
  return new FigureOriginControl<Dialog>(static_cast<Dialog&>(model), parent);
}

}  // namespace commands::draw
