/*
 * Supplies the custom Qt widgets for the drawing settings dialogs: the sheet's page tabs, the
 * property list with columns, the colour swatch button and the paper orientation picture.
 * InstallQtDrawingSettings registers one factory per dialog id, and each factory answers only for
 * its own control id and returns null for the rest. The widgets hold references to the dialog
 * model, read their contents from it and pass user actions back to it, so the model must outlive
 * them.
 */
#include "document/dialogs/qt/drawing_settings_window.h"

#include <algorithm>
#include <cstdlib>

#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QStyledItemDelegate>

#include "document/dialogs/drawing_settings.h"
#include "document/dialogs/property_page.h"
#include "document/dialogs/scale_origin_dialogs.h"
#include "ui/picture.h"
#include "ui/qt/qt_canvas.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/page_tabs.h"

namespace document {
namespace {


// Rows hold "name\tvalue\tkind"; each part is drawn in its column under a
// header whose sections have the widths kept in the settings.
class ColumnDelegate : public QStyledItemDelegate {
 public:
  // The header is borrowed, not owned. Its section positions are read on each paint, so it must
  // live as long as the delegate paints.
  ColumnDelegate(QHeaderView* header, QObject* parent) : QStyledItemDelegate(parent), header_(header) {}

  // Draws in two passes: the style paints the row with its text emptied, then each tab-separated
  // part is drawn over it in its own column. Leaving the text in would paint the whole row string
  // underneath the cells.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    const QStringList parts = base.text.split('\t');
    // The row's background and selection without its text.
    base.text.clear();
    // An option without a widget falls back to the application's style.
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &base, painter, view);
    painter->save();
    painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                : QPalette::Text));
    // Stops at the shorter of the two counts: a row with two parts leaves the third column blank,
    // and parts beyond the last caption are not drawn.
    for (int column = 0; column < parts.size() && column < header_->count(); ++column) {
      // Three pixels are kept free on each side. With sections of 100 and 80 pixels, the second
      // cell starts 103 pixels from the row's left edge and is 74 wide; longer text ends in an
      // ellipsis.
      const QRect cell(option.rect.left() + header_->sectionPosition(column) + 3, option.rect.top(),
                       header_->sectionSize(column) - 6, option.rect.height());
      painter->drawText(cell, Qt::AlignVCenter | Qt::AlignLeft,
                        painter->fontMetrics().elidedText(parts[column], Qt::ElideRight, cell.width()));
    }
    painter->restore();
  }

 private:
  QHeaderView* header_;
};

// The property list: several rows may be selected, and its columns have
// captions and widths.
class PropertyListWidget : public QListWidget {
 public:
  // QListWidget has no header of its own, so a separate QHeaderView is made as a child and the
  // delegate aligns the text to it.
  PropertyListWidget(PropertyListPage& page, QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* captions = new QStandardItemModel(this);
    const std::vector<std::string> columns = PropertyListColumns();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
      captions->setHorizontalHeaderItem(i, new QStandardItem(QString::fromStdString(columns[i])));
    header_ = new QHeaderView(Qt::Horizontal, this);
    // The sections come from the model, so it has to be set before any width is applied; until
    // then count() is 0 and the loop below would do nothing.
    header_->setModel(captions);
    const std::vector<int> widths = PropertyListColumnWidths();
    for (int i = 0; i < static_cast<int>(widths.size()) && i < header_->count(); ++i)
      header_->resizeSection(i, widths[i]);
    // Must follow the creation of header_, because the delegate keeps the pointer it is given
    // here.
    setItemDelegate(new ColumnDelegate(header_, this));
    // The list does not know that its rows depend on the header, so a dragged section has to
    // trigger the repaint.
    connect(header_, &QHeaderView::sectionResized, viewport(), [this] { viewport()->update(); });
    connect(this, &QListWidget::itemSelectionChanged, this, [this, &page] {
      std::vector<int> rows;
      for (const QListWidgetItem* item : selectedItems()) rows.push_back(row(item));
      // selectedItems() promises no row order, so the indexes are sorted and the page receives
      // them ascending.
      std::sort(rows.begin(), rows.end());
      page.UserSelectRows(rows);
    });
  }

 protected:
  // Reserves a strip above the rows and puts the header in it. The viewport's geometry is read
  // after the margin is set: if the viewport then starts at y 25 and the header is 24 high, the
  // header goes to y 1.
  void updateGeometries() override {
    QListWidget::updateGeometries();
    const int height = header_->sizeHint().height();
    setViewportMargins(0, height, 0, 0);
    const QRect area = viewport()->geometry();
    header_->setGeometry(area.left(), area.top() - height, area.width(), height);
  }

 private:
  QHeaderView* header_;
};

// The colour button shows the frame colour (a 0x00BBGGRR value in the
// page's text of the button) as a swatch.
QWidget* MakeColorButton(ui::DialogModel& page, QWidget* parent) {
  // The lambda holds the button pointer and a reference to the page, so copying it into the click
  // handler below is enough to redraw the swatch later.
  auto* button = new QPushButton(parent);
  const auto show = [button, &page] {
    // The text is decimal with red in the low byte: 255 gives pure red and 16711680 (0xFF0000)
    // pure blue. Text that is not a number reads as 0, which is black.
    const unsigned long value = std::strtoul(page.Text(kSheetFrameColor).c_str(), nullptr, 10);
    QPixmap swatch(32, 12);
    swatch.fill(QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff));
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
  };
  show();
  // The page handles the press first, then the swatch is rebuilt from whatever text the page holds
  // afterwards; unchanged text gives the same colour again.
  QObject::connect(button, &QPushButton::clicked, button, [show, &page] {
    page.PressButton(kSheetFrameColor);
    show();
  });
  return button;
}

// The orientation picture of the paper controls: the picture whose id the
// control's text gives, at its own size in the middle of the control.
class OrientationPicture : public QWidget {
 public:
  OrientationPicture(ui::DialogModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setMinimumSize(36, 36);
  }
  QSize sizeHint() const override { return {36, 36}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    // The id is read again on every paint, so a repaint is enough to show a changed orientation.
    // No picture is kept between paints.
    const ui::Picture picture = ui::LoadPicture(std::atoi(model_.Text(kPaperOrientationIcon).c_str()));
    if (picture.empty()) return;
    QPainter painter(this);
    ui::QtCanvas canvas(painter);
    // Half of the spare space goes on each side: a picture 32 wide in a control 36 wide starts at
    // x 2.
    const int x = (width() - picture.width()) / 2, y = (height() - picture.height()) / 2;
    ui::DrawPicture(canvas, picture, x, y, 1, {0, 0, width(), height()});
  }

 private:
  ui::DialogModel& model_;
};

QWidget* MakePaperPicture(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  if (control.id != kPaperOrientationIcon) return nullptr;
  return new OrientationPicture(model, parent);
}

}  // namespace

void InstallQtDrawingSettings() {
  RegisterPaperOrientationPictures();
  ui::DialogWidget::SetPictureFactory(kPaperPage, MakePaperPicture);
  ui::DialogWidget::SetPictureFactory(ScaleSetDialogIds::kDialogId, MakePaperPicture);
  ui::DialogWidget::SetPictureFactory(
      kOriginFramePage,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != kSheetFrameColor) return nullptr;
        return MakeColorButton(model, parent);
      });
  ui::DialogWidget::SetPictureFactory(
      kDrawingSettingsSheet,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != kSheetTabs) return nullptr;
        // The cast is unchecked. It relies on this dialog id being opened only with a
        // DrawingSettingsSheet as its model; the property page's factory below relies on
        // PropertyListPage in the same way.
        auto& sheet = static_cast<DrawingSettingsSheet&>(model);
        return ui::MakePageTabs(sheet, sheet, parent);
      });
  ui::DialogWidget::SetPictureFactory(
      kPropertyPageDialog,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != kPropList) return nullptr;
        return new PropertyListWidget(static_cast<PropertyListPage&>(model), parent);
      });
}

}  // namespace document
