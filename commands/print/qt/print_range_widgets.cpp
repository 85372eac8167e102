#include "commands/print/qt/print_range_widgets.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>

#include "ui/dialog_model.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/small_controls.h"
#include "commands/print/print_range_commands.h"

namespace view::print {
namespace {

// The shared picker codes its cells horizontal + 4 x vertical; the dialog
// keeps the cell number itself, so the two are translated both ways.
class RangeOriginPicker : public ui::OriginControl {
 public:
  RangeOriginPicker(ui::DialogModel& model, int id, QWidget* parent)
      : ui::OriginControl(parent), model_(model), id_(id) {
    ShowModelCell();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    // The model may have changed the cell since the last paint (the dialog
    // is filled again on every opening).
    ShowModelCell();
    ui::OriginControl::paintEvent(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    ui::OriginControl::mousePressEvent(event);
    const int cell = ui::OriginControlLogic::CellOfCode(logic.code());
    if (cell != model_.Control(id_).position) model_.UserSetPosition(id_, cell);
  }

 private:
  void ShowModelCell() {
    logic.SetCode(ui::OriginControlLogic::CodeOfCell(model_.Control(id_).position));
  }
  ui::DialogModel& model_;
  int id_;
};

}  // namespace

void RegisterPrintRangeWidgets() {
  ui::DialogWidget::SetPictureFactory(
      CPrintRange::kDialogId,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != CPrintRange::kOrigin) return nullptr;
        return new RangeOriginPicker(model, control.id, parent);
      });
}

}  // namespace view::print
