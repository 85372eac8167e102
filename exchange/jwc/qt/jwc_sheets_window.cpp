/*
 * Builds the Qt look of the option sheets: factories registered here turn a sheet's tab control
 * into a tab widget and then put colour swatches and pattern pictures on the combo boxes of its
 * pages. InstallQtJwcSheets stores the picture source and registers the factories; the painting
 * itself happens later, when a sheet's tab control is created. The painters look controls up by id
 * and skip those that are missing or of another type. The swatches are set once, except in the
 * write sheet's pen lists, which follow signals from the pickers. The setting file chooser stands
 * apart from this.
 */
#include "exchange/jwc/qt/jwc_sheets_window.h"

#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QTabWidget>

#include <array>
#include <vector>

#include "document/attribute_tables.h"
#include "platform/messages.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/file_filters.h"
#include "ui/qt/page_tabs.h"

namespace exchange::jwc {
namespace {

constexpr int kIniFilterMessage = 40252;

// Takes 0xRRGGBB, so 0xFF8000 gives red 255, green 128, blue 0.
QIcon Swatch(unsigned rgb) {
  QPixmap swatch(16, 12);
  swatch.fill(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  return QIcon(swatch);
}

// A drawing colour table value (0x02BBGGRR) as a swatch.
QIcon DrawingSwatch(std::uint32_t value) {
  // Swaps the first and third bytes for Swatch and lets the masks drop the top byte: 0x020000FF
  // becomes 0xFF0000, pure red.
  return Swatch((value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF));
}

// One source shared by the row labels and the read sheet's lists. It is empty until
// InstallQtJwcSheets assigns it and may stay so, and calling an empty std::function throws, so
// test it before each call.
LinePatternPictureSource& LinePictures() {
  static LinePatternPictureSource pictures;
  return pictures;
}

// A line-type picture control: its text is the pattern kind (set by the
// sheet as the rows scroll), shown as the program's pattern picture.
class LinePatternLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  // QLabel's own painting is not called, since it would write the kind's number as text. Without a
  // number, a source or a picture only the background is drawn.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    bool ok = false;
    const int kind = text().toInt(&ok);
    if (!ok || !LinePictures()) return;
    const QPixmap picture = LinePictures()(kind);
    if (picture.isNull()) return;
    // Centres the picture: one 48 pixels wide in a label of 52 starts at x = 2. A larger picture
    // gets a negative offset and is cut on both sides.
    const QPoint at((width() - picture.width()) / 2, (height() - picture.height()) / 2);
    painter.drawPixmap(at, picture);
  }
  QSize sizeHint() const override { return QSize(52, 18); }
};

// Null when the widget is no tab widget, the page does not exist or it is not a DialogWidget;
// callers test for it.
ui::DialogWidget* PageWidget(QWidget* tabs_widget, int page) {
  auto* tabs = qobject_cast<QTabWidget*>(tabs_widget);
  return tabs ? qobject_cast<ui::DialogWidget*>(tabs->widget(page)) : nullptr;
}

// The JWC colour pickers show each display colour as a swatch beside its
// name.
void PaintDisplayColors(QWidget* tabs_widget, int page, int first_id, int count) {
  ui::DialogWidget* widget = PageWidget(tabs_widget, page);
  if (!widget) return;
  for (int id = first_id; id < first_id + count; ++id) {
    auto* combo = qobject_cast<QComboBox*>(widget->ControlWidget(id));
    if (!combo) continue;
    // Item i takes entry i of the display colours; items past the end of that table get no icon.
    for (int i = 0; i < combo->count() && i < static_cast<int>(kJwcDisplayColors.size()); ++i)
      combo->setItemIcon(i, Swatch(kJwcDisplayColors[static_cast<std::size_t>(i)]));
  }
}

// The read sheet's drawing-colour lists show the colours a new drawing
// starts with (the sheet runs before the drawing is made), and its
// line-type lists the pattern of each line type of a new drawing.
void PaintReadDrawingLists(QWidget* tabs_widget) {
  if (ui::DialogWidget* widget = PageWidget(tabs_widget, kReadColorTab)) {
    // The seven pen lists have consecutive ids, 1305 to 1311; the three dimension lists do not and
    // are added singly.
    std::vector<int> ids;
    for (int k = 0; k < 7; ++k) ids.push_back(kJwcReadDrawingColor1 + k);
    ids.insert(ids.end(), {kJwcReadDimLine, kJwcReadDimCircle, kJwcReadDimText});
    for (int id : ids) {
      auto* combo = qobject_cast<QComboBox*>(widget->ControlWidget(id));
      if (!combo) continue;
      // Items count from 0 and drawing colours from 1, so item 0 shows colour 1 and item 251
      // colour 252.
      for (int i = 0; i < combo->count() && i < 252; ++i)
        combo->setItemIcon(i, DrawingSwatch(document::DefaultColorValue(i + 1)));
    }
  }
  ui::DialogWidget* widget = PageWidget(tabs_widget, kReadLineTypeTab);
  if (!widget || !LinePictures()) return;
  // A local table reset to the defaults stands in for the drawing's. Its entry 0 is not shown:
  // item i reads entry i + 1.
  std::array<document::AttributeEntry, document::kAttributeTableSize> line_types{};
  document::ResetLineTypeTable(line_types.data());
  for (int k = 0; k < 9; ++k) {
    auto* combo = qobject_cast<QComboBox*>(widget->ControlWidget(kJwcReadLineType1 + k));
    if (!combo) continue;
    combo->setIconSize(QSize(48, 16));
    for (int i = 0; i < combo->count() && i + 1 < document::kAttributeTableSize; ++i) {
      const int kind = line_types[static_cast<std::size_t>(i + 1)].Get<std::int16_t>(document::ltype_entry::kClass);
      combo->setItemIcon(i, QIcon(LinePictures()(kind)));
    }
  }
}

// The pen lists of the write sheet's colour rows show each pen in the
// display colour its picker holds now, and follow the pickers as they
// change.
void PaintPenLists(QWidget* tabs_widget) {
  ui::DialogWidget* widget = PageWidget(tabs_widget, kWriteColorTab);
  if (!widget) return;
  const auto paint = [widget] {
    for (int r = 0; r < kJwcTableRows; ++r) {
      auto* list = qobject_cast<QComboBox*>(widget->ControlWidget(JwcWritePenListId(r)));
      if (!list) continue;
      // Item k in each row's list is coloured by picker k, so one picker's change affects all ten
      // lists and everything is repainted.
      for (int k = 0; k < list->count() && k < 6; ++k) {
        auto* picker = qobject_cast<QComboBox*>(widget->ControlWidget(kJwcWritePen1 + k));
        const int colour = picker ? picker->currentIndex() : -1;
        // A picker without a selection has index -1; the empty icon then removes the swatch left
        // from an earlier choice.
        if (colour >= 0 && colour < static_cast<int>(kJwcDisplayColors.size()))
          list->setItemIcon(k, Swatch(kJwcDisplayColors[static_cast<std::size_t>(colour)]));
        else
          list->setItemIcon(k, QIcon());
      }
    }
  };
  // The signal reports later changes only, so the first painting is done by hand. With `widget` as
  // context, Qt drops the connections when the page is destroyed, and the captured pointer is not
  // used after that.
  paint();
  for (int k = 0; k < 6; ++k)
    if (auto* picker = qobject_cast<QComboBox*>(widget->ControlWidget(kJwcWritePen1 + k)))
      QObject::connect(picker, &QComboBox::currentIndexChanged, widget, paint);
}

// `Sheet` must be the class that belongs to `sheet_template`, because the factory's static_cast is
// unchecked.
template <typename Sheet>
void InstallTabs(int sheet_template, int color_page, int first_picker, int pickers) {
  ui::DialogWidget::SetPictureFactory(
      sheet_template, [=](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != kJwcTabs) return nullptr;
        auto& sheet = static_cast<Sheet&>(model);
        QWidget* tabs = ui::MakePageTabs(sheet, sheet, parent);
        // The painters search the finished pages for their controls, so they must run after
        // MakePageTabs.
        PaintDisplayColors(tabs, color_page, first_picker, pickers);
        if (sheet_template == kJwcWriteSheet) PaintPenLists(tabs);
        if (sheet_template == kJwcReadSheet) PaintReadDrawingLists(tabs);
        return tabs;
      });
}

}  // namespace

void InstallQtJwcSheets(LinePatternPictureSource line_pictures) {
  LinePictures() = std::move(line_pictures);
  ui::DialogWidget::SetPictureFactory(
      kJwcWriteLineTypePage, [](const ui::ControlDecl& control, ui::DialogModel&, QWidget* parent) -> QWidget* {
        // Only the ten row pictures, ids 3082 to 3091, become pattern labels.
        if (control.id < kJwcWriteLineTypePicture1 || control.id >= kJwcWriteLineTypePicture1 + kJwcTableRows)
          return nullptr;
        return new LinePatternLabel(parent);
      });
  InstallTabs<CJwcReadSheet>(kJwcReadSheet, kReadColorTab, kJwcReadPenColor1, 7);
  InstallTabs<CJwcWriteSheet>(kJwcWriteSheet, kWriteColorTab, kJwcWritePen1, 6);
}

bool QtJwcSettingFileChooser::ChooseSettingFile(bool for_saving, std::filesystem::path* path) {
  QFileDialog dialog(parent_);
  dialog.setNameFilters(ui::QtNameFilters(std::string(platform::MessageText(kIniFilterMessage))));
  dialog.setDefaultSuffix("ini");
  dialog.selectFile("*.ini");
  dialog.setAcceptMode(for_saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // AnyFile lets the user name a file that does not exist yet; loading accepts existing files
  // only.
  dialog.setFileMode(for_saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  *path = std::filesystem::path(dialog.selectedFiles().first().toStdString());
  return true;
}

}  // namespace exchange::jwc
