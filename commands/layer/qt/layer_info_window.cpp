/*
 * Shows one layer with its picture, name and three state buttons, and opens a sheet that counts
 * its primitives. The widgets read the layer through CLayerInfoModel whenever they paint, so a
 * change is written to the model and followed by update(). The name is the exception: the typed
 * text stays in the edit until a step to another layer or the end of the dialog hands it to the
 * model. The property sheet counts once, when it is built.
 */
#include "commands/layer/qt/layer_info_window.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "view/qt/color_pen_cache.h"
#include "commands/layer/layer_counts.h"
#include "commands/layer/qt/layer_list_window.h"
#include "commands/layer/qt/layer_widgets.h"
#include "document/attribute_tables.h"
#include "ui/qt/cp932_length_validator.h"
#include "view/render/primitive_painter.h"

namespace commands::layer {
namespace {

namespace le = document::layer_entry;

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// The items of pages 2 and 4: the number, a sample (the line type's screen
// style or the colour's swatch, 48 pixels wide) and " : count".
class CountItemDelegate : public QStyledItemDelegate {
 public:
  enum Kind { kLineType, kColor };
  CountItemDelegate(Kind kind, const view::DrawingTables& tables, QObject* parent)
      : QStyledItemDelegate(parent), kind_(kind), tables_(tables) {}
  // Reads the number from Qt::UserRole and the count from the role after it, as the property sheet
  // stores them. The number must be a valid index of the drawing's tables.
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QRect r = option.rect;
    p->fillRect(r, option.palette.base());
    const int value = index.data(Qt::UserRole).toInt();
    const long count = index.data(Qt::UserRole + 1).toLongLong();
    const QString number = Q(CountItemNumber(value));
    p->setPen(option.palette.text().color());
    const int number_width = option.fontMetrics.horizontalAdvance(number);
    p->drawText(QRect(r.left(), r.top(), number_width, r.height()), Qt::AlignVCenter, number);
    // The sample starts where the number's text ends and is at most 16 pixels high, however tall
    // the row is.
    const QRect sample(r.left() + number_width, r.top(), 48, std::min(r.height(), 16));
    if (kind_ == kLineType) {
      const int style = tables_.ltype_style[static_cast<std::size_t>(value)];
      static constexpr int kStylePictures[] = {137, 102, 103, 104, 105};
      // Style 2 draws picture 103; a style outside 0-4 leaves the sample empty.
      if (style >= 0 && style <= 4) DrawLayerPicture(*p, sample, kStylePictures[style]);
    } else {
      // Unlike the line sample, the colour fills the full height of the row.
      p->fillRect(QRect(sample.left(), r.top(), 48, r.height()),
                  ToQColor(MakePaletteColor(tables_.colors[static_cast<std::size_t>(value)].screen)));
    }
    p->drawText(QRect(sample.right() + 1, r.top(), r.width(), r.height()), Qt::AlignVCenter,
                QStringLiteral(" : %1").arg(count));
    if (option.state & QStyle::State_HasFocus) p->drawRect(r.adjusted(0, 0, -1, -1));
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    const int text = option.fontMetrics.height() + option.fontMetrics.leading();
    // At least 16 pixels, so that the line sample fits even with a small font.
    return QSize(200, std::max(text, 16));
  }

 private:
  Kind kind_;
  // A copy, because the sheet's tables are a local of its constructor and painting happens later.
  view::DrawingTables tables_;
};

QListWidget* NoSelectionList(QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  return list;
}

}  // namespace

// --- The picture.

LayerInfoPicture::LayerInfoPicture(CLayerInfoModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void LayerInfoPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (model_.layer() == 0) return;
  // The transform is made for the present widget size, so the picture follows a resize. The layer
  // is rendered again at each paint, also while the drag frame moves.
  const view::ViewTransform t = model_.Transform(width(), height());
  const QImage image = RenderLayerPicture(model_.session().doc(), t, model_.Flags(),
                                          model_.session().settings().draw_frame);
  if (!image.isNull()) p.drawImage(0, 0, image);
  if (dragging_) {
    // Drawing white with exclusive-or inverts the pixels below: 0x2040C0 becomes 0xDFBF3F. The
    // frame thus shows on both black and white ground.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(Qt::white);
    // normalized() allows a drag towards the left or top.
    p.drawRect(QRect(press_, current_).normalized());
  }
}

void LayerInfoPicture::mousePressEvent(QMouseEvent* event) {
  // Further buttons are ignored during a drag, so a right click cannot reset the zoom halfway
  // through.
  if (dragging_) return;
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    press_ = current_ = event->position().toPoint();
    update();
  } else if (event->button() == Qt::RightButton) {
    model_.ResetZoom();
    update();
  }
}

void LayerInfoPicture::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  current_ = event->position().toPoint();
  update();
}

void LayerInfoPicture::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  dragging_ = false;
  current_ = event->position().toPoint();
  // The corners go over in widget pixels together with the widget's size, the same size Transform
  // gets when painting. A click without movement passes two equal points.
  model_.Drag(press_.x(), press_.y(), current_.x(), current_.y(), width(), height());
  update();
}

// --- The dialog.

LayerInfoWindow::LayerInfoWindow(CLayerInfoModel& model, const QRect& list, QWidget* parent)
    : QDialog(parent), model_(model) {
  setWindowTitle(QStringLiteral("レイヤ情報"));
  number_ = new QLabel(this);
  auto* previous = new QPushButton(QStringLiteral("<"), this);
  auto* next = new QPushButton(QStringLiteral(">"), this);
  previous->setFixedWidth(28);
  next->setFixedWidth(28);
  previous_ = previous;
  next_ = next;
  name_edit_ = new QLineEdit(this);
  // The box takes what the dialog stores of a name typed into it.
  name_limit_ = new ui::Cp932LengthValidator(kLayerInfoNameBytes, name_edit_);
  name_edit_->setValidator(name_limit_);
  picture_ = new LayerInfoPicture(model_, this);
  show_all_ = new QCheckBox(QStringLiteral("すべて表示(&A)"), this);
  auto* properties = new QPushButton(QStringLiteral("プロパティ(&P)"), this);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  properties_ = properties;
  ok_ = ok;
  connect(previous, &QPushButton::clicked, this, [this] { Step(false); });
  connect(next, &QPushButton::clicked, this, [this] { Step(true); });
  connect(show_all_, &QCheckBox::toggled, this, [this](bool on) {
    model_.show_all = on;
    picture_->update();
  });
  connect(properties, &QPushButton::clicked, this, [this] {
    // Made anew for each click, so it counts the layer shown at that moment. exec() returns only
    // when the sheet is closed, which lets it live on the stack.
    LayerPropertySheet sheet(model_.session().doc(), model_.layer(),
                             Q(model_.PropertiesCaption()), this);
    sheet.exec();
  });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Comes before LayOut, which places the top row by the size the number label gets here.
  ShowLayer();
  const LayerPreviewSettings& s = model_.session().settings();
  // Without a primary screen a desktop of 1920 by 1080 is assumed, whose right() is 1919.
  const QRect desktop = QGuiApplication::primaryScreen()
                            ? QGuiApplication::primaryScreen()->availableGeometry()
                            : QRect(0, 0, 1920, 1080);
  const PixelRect placed =
      LayerInfoPlacement(s.info_size_from_window, {list.left(), list.top(), list.width(), list.height()},
                         s.info_width, s.info_height, desktop.right(), desktop.bottom());
  // Whatever the settings hold, the window opens at least 200 by 150.
  setGeometry(placed.left, placed.top, std::max(placed.width, 200), std::max(placed.height, 150));
  // Qt delays the resize event of a hidden window until it is shown, so the controls are placed
  // here directly.
  LayOut();
}

LayerInfoWindow::~LayerInfoWindow() = default;

// OK, Escape and the close button all end here, so the name is stored on a cancel too. It has to
// be read before the base class finishes the dialog.
void LayerInfoWindow::done(int result) {
  model_.StoreName(name_edit_->text().toStdString());
  QDialog::done(result);
}

void LayerInfoWindow::ShowLayer() {
  number_->setText(Q(model_.NumberText()));
  number_->adjustSize();
  name_limit_->SetTextWhole(name_edit_, Q(model_.Name()));
  update();
  picture_->update();
}

void LayerInfoWindow::Step(bool forward) {
  // The typed name goes along with the step, before the edit is overwritten with the next layer's
  // name. When the model returns false, the display stays as it is.
  if (model_.Step(forward, name_edit_->text().toStdString())) ShowLayer();
}

// Button 0 is the rightmost and higher numbers go left. With a margin of 8, buttons of 16 and gaps
// of 2, for example, button 1 of a window 400 wide would start at 392 - 16 - 18 = 358.
QRect LayerInfoWindow::FlagButton(int which) const {
  const int top = kMargin + (name_edit_->height() - kButton) / 2;
  const int right = width() - kMargin;
  return QRect(right - kButton - which * (kButton + kButtonGap), top, kButton, kButton);
}

// Places the top row from left to right, then the bottom row, and gives the picture what lies
// between. QRect::right() is the last pixel inside, hence the + 1 before each next control.
void LayerInfoWindow::LayOut() {
  const int m = kMargin;
  const int row = std::max(name_edit_->sizeHint().height(), previous_->sizeHint().height());
  number_->move(m, m + (row - number_->height()) / 2);
  previous_->setGeometry(number_->geometry().right() + 1 + m, m, previous_->width(), row);
  next_->setGeometry(previous_->geometry().right() + 1, m, next_->width(), row);
  // The name takes the room up to the leftmost button, but at least 20 pixels. Only left() of
  // FlagButton is used, as its top depends on the edit's height that this call sets.
  name_edit_->setGeometry(next_->geometry().right() + 1 + m, m,
                          std::max(FlagButton(2).left() - m - (next_->geometry().right() + 1 + m), 20),
                          row);
  const QSize ok = ok_->sizeHint();
  const int bottom = height() - m - ok.height();
  ok_->setGeometry(width() - m - ok.width(), bottom, ok.width(), ok.height());
  properties_->setGeometry(ok_->x() - m - ok.width(), bottom, ok.width(), ok.height());
  const QSize check = show_all_->sizeHint();
  show_all_->setGeometry(m, bottom + (ok.height() - check.height()) / 2, check.width(),
                         check.height());
  // Both sides stay at least 1 pixel, even when the window is too small for the rows.
  picture_->setGeometry(m, m + row + m, std::max(width() - 2 * m, 1),
                        std::max(bottom - m - (m + row + m), 1));
}

void LayerInfoWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (width() > 0 && height() > 0) LayOut();
}

void LayerInfoWindow::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter p(this);
  const CLayerPreviewModel& m = model_.session().model();
  // Read from the session's table at each paint, so toggling a flag needs no other refresh than
  // update().
  const std::uint8_t flags = m.table()[model_.layer()].bytes[le::kFlags];
  DrawLayerPicture(p, FlagButton(0), (flags & le::kHidden) ? 119 : 118);
  DrawLayerPicture(p, FlagButton(1), (flags & le::kLocked) ? 116 : 117);
  if (m.current_layer() == model_.layer())
    DrawLayerPicture(p, FlagButton(2), 120);
  else
    p.fillRect(FlagButton(2), palette().base());
}

// Tests the same rectangles that paintEvent draws, so both stay in step through FlagButton. A
// click elsewhere changes nothing and returns before the repaint.
void LayerInfoWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  if (FlagButton(0).contains(at)) {
    model_.ToggleHidden();
  } else if (FlagButton(1).contains(at)) {
    model_.ToggleLock();
    picture_->update();
  } else if (FlagButton(2).contains(at)) {
    model_.MakeCurrent();
  } else {
    return;
  }
  update();
}

// --- The property sheet.

LayerPropertySheet::LayerPropertySheet(const document::COrvaneDoc& doc, int layer,
                                       const QString& caption, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(caption);
  tabs_ = new QTabWidget(this);
  // Counts and tables are a snapshot that all four pages share.
  const LayerCounts counts = CountLayerPrimitives(doc, layer);
  const view::DrawingTables tables = view::DrawingTables::FromDocument(doc);

  QListWidget* types = NoSelectionList(tabs_);
  for (const std::string& line : TypeCountLines(counts)) types->addItem(Q(line));
  tabs_->addTab(types, QStringLiteral("オブジェクト"));

  auto items_page = [&](const std::vector<CountItem>& items, CountItemDelegate::Kind kind) {
    QListWidget* list = NoSelectionList(tabs_);
    // A view does not own its delegate, so the list is also given as its parent and deletes it.
    list->setItemDelegate(new CountItemDelegate(kind, tables, list));
    for (const CountItem& item : items) {
      // Constructing the item with the list appends it and gives the list ownership.
      auto* row = new QListWidgetItem(list);
      row->setData(Qt::UserRole, item.value);
      // QVariant has no constructor for long, hence the cast; the delegate reads the value back
      // with toLongLong.
      row->setData(Qt::UserRole + 1, static_cast<qlonglong>(item.count));
    }
    return list;
  };
  tabs_->addTab(items_page(LineTypeCountItems(counts), CountItemDelegate::kLineType),
                QStringLiteral("線種"));
  QListWidget* widths = NoSelectionList(tabs_);
  for (const std::string& line : WidthCountLines(counts, doc)) widths->addItem(Q(line));
  tabs_->addTab(widths, QStringLiteral("線幅"));
  tabs_->addTab(items_page(ColorCountItems(counts), CountItemDelegate::kColor),
                QStringLiteral("カラー"));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  tabs_->setCurrentIndex(0);
}

// Pages run from 0 to 3: types, line types, widths, colours. An index outside that range gives
// null.
QListWidget* LayerPropertySheet::Page(int index) const {
  return qobject_cast<QListWidget*>(tabs_->widget(index));
}

}  // namespace commands::layer
