// The Qt side of the dimension and leader pages: the arrow lists ask the
// keyboard for Ctrl, the text pages draw their colour list in the drawing's
// colours.
#include <QtGui/QGuiApplication>
#include <QtWidgets/QComboBox>

#include "commands/edit/property/dimension_pages.h"
#include "commands/edit/property/qt/property_sheet_widgets.h"
#include "commands/layer/attribute_boxes.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/small_controls.h"

namespace commands::edit::property {

namespace {

QWidget* DimensionPageWidget(const ui::ControlDecl& control, ui::DialogModel& model, QWidget*) {
  auto* page = dynamic_cast<CDimensionPropPage*>(&model);
  if (page != nullptr && control.id == CDimensionPropPage::kArrowShape1) {
    page->ctrl_down = [] {
      return (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0;
    };
  }
  return nullptr;  // every control is the dialog kit's own
}

// The font list tells its page when its drop-down closes. Qt also hides
// the drop-down when the list itself is hidden, and the sheet's widgets go
// after its pages: only a drop-down that was open closes up to the page.
class FontListCombo : public QComboBox {
 public:
  FontListCombo(CAnnotationTextPage& page, QWidget* parent) : QComboBox(parent), page_(page) {}
  void showPopup() override {
    QComboBox::showPopup();
    open_ = true;
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    if (!open_) return;
    open_ = false;
    page_.CloseUpFontList();
  }

 private:
  CAnnotationTextPage& page_;
  bool open_ = false;
};

QWidget* TextPageWidget(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* page = dynamic_cast<CAnnotationTextPage*>(&model);
  if (page != nullptr && control.id == CAnnotationTextPage::kFont)
    return new FontListCombo(*page, parent);
  if (page == nullptr || control.id != CAnnotationTextPage::kColor) return nullptr;
  const layer::AttributeBoxTables tables =
      page->sheet && page->sheet->Document
          ? layer::AttributeBoxTables::FromDocument(*page->sheet->Document)
          : layer::AttributeBoxTables{};
  auto* combo = new ui::AttributeCombo(ui::AttributeCombo::Kind::NumberColor, parent);
  combo->values.assign(tables.colors.begin() + 1, tables.colors.begin() + 253);
  return combo;
}

}  // namespace

void InstallDimensionPageWidgets() {
  ui::DialogWidget::SetPictureFactory(CDimensionPropPage::kTemplateId, DimensionPageWidget);
  ui::DialogWidget::SetPictureFactory(CDimensionTextPropPage::kTemplateId, TextPageWidget);
  ui::DialogWidget::SetPictureFactory(CLeaderTextPropPage::kTemplateId, TextPageWidget);
}

}  // namespace commands::edit::property
