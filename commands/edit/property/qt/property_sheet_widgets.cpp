#include "commands/edit/property/qt/property_sheet_widgets.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "commands/edit/property/property_pages.h"
#include "commands/edit/property/property_sheet.h"
#include "commands/edit/property/qt/reference_page_widgets.h"
#include "commands/edit/property/text_page.h"
#include "ui/qt/color_dialogs.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/page_tabs.h"
#include "ui/qt/small_controls.h"
#include "ui/spin.h"

namespace commands::edit::property {

namespace {

// The fill-colour list shows the page's custom colour as it is when the
// list is drawn or opened ("C" and "L" change it while the page is open).
class FillColorCombo : public ui::AttributeCombo {
 public:
  FillColorCombo(const CPropAttribPage& page, QWidget* parent)
      : ui::AttributeCombo(Kind::NoneColor, parent), page_(page) {}
  void showPopup() override {
    custom_color = page_.custom_fill();
    ui::AttributeCombo::showPopup();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    custom_color = page_.custom_fill();
    ui::AttributeCombo::paintEvent(event);
  }

 private:
  const CPropAttribPage& page_;
};

// Up and down arrows that step the field beside them through the page.
QWidget* MakeUpDown(CPropAttribPage& page, int up_down_id, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (const auto& [arrow, code] : {std::pair{Qt::UpArrow, int{ui::kLineUp}},
                                    std::pair{Qt::DownArrow, int{ui::kLineDown}}}) {
    auto* button = new QToolButton(box);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFixedSize(16, 11);
    QObject::connect(button, &QToolButton::clicked, box,
                     [&page, up_down_id, code = code] { page.StepUpDown(up_down_id, code); });
    column->addWidget(button);
  }
  return box;
}

// The attribute page: colours and line types drawn as the drawing has
// them, the up-down buttons, and the system colour dialog and colour list
// behind "C" and "L".
QWidget* AttributePageWidget(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* page = dynamic_cast<CPropAttribPage*>(&model);
  if (page == nullptr) return nullptr;
  if (CPropAttribPage::FieldOfUpDown(control.id) >= 0) return MakeUpDown(*page, control.id, parent);
  if (control.id != kColorBox && control.id != kLineTypeBox && control.id != kFillBox) return nullptr;
  const layer::AttributeBoxTables tables = page->Tables();
  if (control.id == kColorBox) {
    auto* combo = new ui::AttributeCombo(ui::AttributeCombo::Kind::NumberColor, parent);
    combo->values.assign(tables.colors.begin() + 1, tables.colors.begin() + 253);
    return combo;
  }
  if (control.id == kLineTypeBox) {
    auto* combo = new ui::AttributeCombo(ui::AttributeCombo::Kind::LineType, parent);
    for (int n = 1; n <= 32; ++n) combo->values.push_back(static_cast<unsigned>(tables.line_styles[n]));
    return combo;
  }
  auto* combo = new FillColorCombo(*page, parent);
  combo->values.assign(tables.colors.begin(), tables.colors.begin() + 254);
  combo->custom_item_enabled = true;
  if (!page->choose_system_color)
    page->choose_system_color = [](ui::Rgb start) { return ui::ChooseSystemColor(start); };
  if (!page->choose_list_color) {
    page->choose_list_color = [](ui::Rgb start) -> std::optional<ui::Rgb> {
      const auto chosen = ui::ChooseFromColorList(start);
      if (!chosen) return std::nullopt;
      return chosen->first;
    };
  }
  return combo;
}

// The text page's font list: the faces drawn with their kind picture and
// the recent ones set apart, from the page's own list (which the model's
// items mirror), taken afresh whenever the list is drawn or opened.
class PageFontCombo : public ui::FontCombo {
 public:
  PageFontCombo(const CPropTextPage& page, QWidget* parent)
      : ui::FontCombo(&kNoFonts, parent), page_(page) {
    logic = page_.font_list();
  }
  void showPopup() override {
    logic = page_.font_list();
    ui::FontCombo::showPopup();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    logic = page_.font_list();
    ui::FontCombo::paintEvent(event);
  }

 private:
  static inline const std::vector<ui::FontEntry> kNoFonts;
  const CPropTextPage& page_;
};

QWidget* TextPageWidget(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* page = dynamic_cast<CPropTextPage*>(&model);
  if (page == nullptr || control.id != kTextFont) return nullptr;
  return new PageFontCombo(*page, parent);
}

}  // namespace

void InstallPropertySheetWidgets() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ui::DialogWidget::SetPictureFactory(
      CEntityPropertySheet::kTemplateId,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != CEntityPropertySheet::kTabs) return nullptr;
        auto& sheet = static_cast<CEntityPropertySheet&>(model);
        return ui::MakePageTabs(sheet, sheet, parent);
      });
  ui::DialogWidget::SetPictureFactory(CPropAttribPage::kTemplateId, AttributePageWidget);
  ui::DialogWidget::SetPictureFactory(CPropTextPage::kTemplateId, TextPageWidget);
  InstallReferencePageWidgets();
  InstallDimensionPageWidgets();
}

}  // namespace commands::edit::property
