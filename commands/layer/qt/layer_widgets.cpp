/*
 * Draws and runs the custom controls of the layer, line-type, layer-state, layer-picker and
 * line-width dialogs. The dialog models hold the state: delegates and paint handlers read it on
 * every paint, while mouse and key handlers turn Qt events into model calls in local coordinates
 * and then ask for a repaint. The line-type list and the dash editor share one model, so a change
 * in either repaints both. RegisterLayerDialogWidgets hands the widgets to the dialog kit as
 * factories, one per template, and so has to run before those dialogs are built.
 */
#include "commands/layer/qt/layer_widgets.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QStyledItemDelegate>

#include <cmath>

#include "platform/messages.h"
#include "platform/numbers.h"
#include "commands/layer/attribute_import.h"
#include "commands/layer/qt/layer_list_window.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/file_filters.h"

namespace commands::layer {
namespace {

constexpr int kPictureSize = 16;
constexpr int kDrawingFileFilter = 40001;

// The two-pixel selection frame drawn by inverting the inside of the item.
void InvertFrame(QPainter& painter, const QRect& r) {
  painter.save();
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  const QColor white(Qt::white);
  painter.fillRect(QRect(r.left(), r.top(), r.width(), 2), white);
  painter.fillRect(QRect(r.right() - 1, r.top() + 2, 2, r.height() - 2), white);
  painter.fillRect(QRect(r.left(), r.bottom() - 1, r.width() - 2, 2), white);
  painter.fillRect(QRect(r.left(), r.top() + 2, 2, r.height() - 4), white);
  painter.restore();
}

void DrawCheck(QPainter& p, const QRect& r) {
  p.setPen(QPen(QColor(0, 128, 0), 2));
  p.drawPolyline(QPolygon({QPoint(r.left() + 3, r.center().y()), QPoint(r.left() + 6, r.bottom() - 3),
                           QPoint(r.right() - 2, r.top() + 3)}));
}

void DrawPen(QPainter& p, const QRect& r, const QColor& body) {
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(body);
  QPolygon pen({QPoint(r.left() + 2, r.bottom() - 2), QPoint(r.left() + 4, r.bottom() - 6),
                QPoint(r.right() - 5, r.top() + 2), QPoint(r.right() - 2, r.top() + 5),
                QPoint(r.left() + 6, r.bottom() - 4)});
  p.drawPolygon(pen);
}

// The body is drawn last and starts 8 pixels down, where the shackle's legs end. The offsets are
// fixed, so the picture needs about 16 by 16 pixels whatever the rectangle's size.
void DrawPadlock(QPainter& p, const QRect& r, bool closed) {
  const QColor body = closed ? QColor(0x80, 0x80, 0x80) : QColor(0xE0, 0xC0, 0x00);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  const QRect shackle(r.left() + 4, r.top() + 1, 8, 9);
  if (closed) {
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half of the
    // ellipse.
    p.drawArc(shackle, 0, 180 * 16);
    p.drawLine(shackle.left(), shackle.center().y(), shackle.left(), r.top() + 8);
    p.drawLine(shackle.right(), shackle.center().y(), shackle.right(), r.top() + 8);
  } else {
    // An open shackle is moved 3 pixels right and 1 up and gets only its right leg, so it looks
    // swung out of the body.
    p.drawArc(shackle.translated(3, -1), 0, 180 * 16);
    p.drawLine(shackle.right() + 3, shackle.center().y() - 1, shackle.right() + 3, r.top() + 8);
  }
  p.setBrush(body);
  p.drawRect(QRect(r.left() + 2, r.top() + 8, 11, 7));
}

void DrawStyleLine(QPainter& p, const QRect& r, int style) {
  static const Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                         Qt::DashDotDotLine};
  p.fillRect(r, Qt::white);
  // The clamp keeps the index inside the five-entry table, so style 7 is drawn as style 4 and a
  // negative one as style 0.
  p.setPen(QPen(Qt::black, 1, kStyles[std::clamp(style, 0, 4)]));
  p.drawLine(r.left() + 2, r.center().y(), r.right() - 2, r.center().y());
}

// Gathers all descendants of the widget's window at any depth. The list and the editor look each
// other up this way on each change instead of keeping pointers, so either can exist without the
// other.
std::vector<QWidget*> Siblings(QWidget* widget) {
  std::vector<QWidget*> found;
  if (QWidget* top = widget->window())
    for (QWidget* child : top->findChildren<QWidget*>()) found.push_back(child);
  return found;
}

// Paints one line type per row straight from the dialog's table; the index supplies just the row
// number. A viewport update is therefore enough to show changed data. The dialog is held by
// reference and must outlive the delegate.
class LineTypeDelegate : public QStyledItemDelegate {
 public:
  LineTypeDelegate(CLineTypeDlg& dialog, QObject* parent) : QStyledItemDelegate(parent), dialog_(dialog) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Line types count from 1 while rows count from 0, so row 0 shows table entry 1.
    const int type = index.row() + 1;
    const QRect r = option.rect;
    const document::AttributeEntry& entry = dialog_.table[type];
    const std::vector<std::uint16_t> pattern = EntryPattern(entry);
    painter->save();
    // The base class paint is not called, so the row clears its own background, and the inverted
    // frame at the end is the one sign of selection.
    painter->fillRect(r, option.palette.base());
    painter->setPen(option.palette.text().color());
    painter->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      QString::fromStdString(platform::FormatC("%03d", type)));
    const int h = r.height();
    if (!pattern.empty()) DrawLayerPicture(*painter, QRect(r.left() + 30, r.top(), 20, h), 157);
    if (type == dialog_.current) DrawLayerPicture(*painter, QRect(r.left() + 50, r.top(), 20, h), 158);
    // The pattern fills the width between the marks and the style picture.
    const int span = r.width() - 70 - 3 * h;
    double total = 0;
    for (std::uint16_t v : pattern) total += v;
    const int y = r.center().y();
    // An entry without a pattern is drawn as one continuous line.
    if (pattern.empty()) {
      painter->setPen(Qt::black);
      painter->drawLine(r.left() + 70, y, r.left() + 70 + span, y);
    } else if (total > 0 && span > 0) {
      double x = r.left() + 70;
      painter->setPen(Qt::black);
      for (std::size_t k = 0; k < pattern.size(); ++k) {
        // Lengths are scaled so that one run of the pattern fills the span. With {4, 2} and a span
        // of 182, the dash takes 4 / 6 * 182, about 121 pixels, and the gap the other 61. Even
        // entries are dashes and odd ones gaps.
        const double w = pattern[k] / total * span;
        if (k % 2 == 0) painter->drawLine(QPointF(x, y), QPointF(x + w, y));
        x += w;
      }
    }
    const int style = EntryStyle(entry);
    // A negative style gets no picture, and styles above 4 share the last one.
    if (style >= 0) {
      static const int kStylePictures[] = {137, 102, 103, 104, 105};
      DrawLayerPicture(*painter, QRect(r.right() + 1 - 3 * h, r.top(), 3 * h, h), kStylePictures[std::min(style, 4)]);
    }
    // The frame comes last because it inverts the pixels already there; anything painted
    // afterwards would cover it.
    if (option.state & QStyle::State_Selected) InvertFrame(*painter, r);
    painter->restore();
  }

 private:
  CLineTypeDlg& dialog_;
};

// Paints a layer row from the dialog's current answers in fixed columns: number at 0, visibility
// at 30, lock at 50, use at 70, current mark at 90 and name at 110. LayerList reports clicks as
// offsets from the same left edge, so moving a column here also concerns the code that interprets
// those clicks.
class LayerDelegate : public QStyledItemDelegate {
 public:
  LayerDelegate(CLayerSettingDlg& dialog, QObject* parent) : QStyledItemDelegate(parent), dialog_(dialog) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // The row is never lower than the 16-pixel pictures, even with a small font.
    return QSize(200, std::max(option.fontMetrics.height() + option.fontMetrics.leading(), kPictureSize));
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int layer = index.row() + 1;
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, option.palette.base());
    painter->setPen(option.palette.text().color());
    const auto text_at = [&](int x, const std::string& text) {
      painter->drawText(QRect(r.left() + x, r.top(), r.width() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                        QString::fromStdString(text));
    };
    text_at(0, LayerNumberText(layer));
    const auto picture_at = [&](int x, int id) {
      DrawLayerPicture(*painter, QRect(r.left() + x, r.top(), kPictureSize, kPictureSize), id);
    };
    picture_at(30, dialog_.Hidden(layer) ? 119 : 118);
    picture_at(50, dialog_.Locked(layer) ? 116 : 117);
    if (dialog_.InUse(layer)) picture_at(70, 121);
    if (layer == dialog_.current) picture_at(90, 120);
    painter->setPen(option.palette.text().color());
    text_at(110, dialog_.Name(layer));
    if (option.state & QStyle::State_Selected) InvertFrame(*painter, r);
    painter->restore();
  }

 private:
  CLayerSettingDlg& dialog_;
};

// Adds a check box to the standard row painting. The box comes from WidthCheckList::CheckRect,
// which the mouse handler also uses, so the drawn box and the clickable one stay the same.
class WidthCheckDelegate : public QStyledItemDelegate {
 public:
  WidthCheckDelegate(CLineWidthTableDlg& dialog, QObject* parent) : QStyledItemDelegate(parent), dialog_(dialog) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect r = option.rect;
    const QRect box = WidthCheckList::CheckRect(r);
    QStyleOptionViewItem text_option = option;
    // The text is moved to 4 pixels past the box's right edge. With a 13-pixel box that starts at
    // 2, the edge is at 14 and the text area begins at 18.
    text_option.rect = r.adjusted(box.right() + 4 - r.left(), 0, 0, 0);
    QStyledItemDelegate::paint(painter, text_option, index);
    QStyleOptionButton check;
    check.rect = box;
    check.state = QStyle::State_Enabled | (dialog_.LineChecked(index.row()) ? QStyle::State_On : QStyle::State_Off);
    // The option may carry no widget, in which case the application's style draws the box.
    const QWidget* widget = option.widget;
    (widget ? widget->style() : QApplication::style())
        ->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, widget);
  }

 private:
  CLineWidthTableDlg& dialog_;
};

}  // namespace

WidthCheckList::WidthCheckList(CLineWidthTableDlg& dialog, QWidget* parent) : QListWidget(parent), dialog_(dialog) {
  // A view does not take ownership of its delegate, so the list is passed as parent to have it
  // deleted along with the list.
  setItemDelegate(new WidthCheckDelegate(dialog, this));
  setUniformItemSizes(true);
  QFont fixed = font();
  fixed.setStyleHint(QFont::Monospace);
  fixed.setFamily(QStringLiteral("monospace"));
  setFont(fixed);
}

// The box is at most 13 pixels, shrinks with low rows and is centred vertically. A 20-pixel row
// gives side 13 with 3 pixels above it; a 12-pixel row gives side 10 with 1 above.
QRect WidthCheckList::CheckRect(const QRect& row) {
  const int side = std::min(row.height() - 2, 13);
  return QRect(row.left() + 2, row.top() + (row.height() - side) / 2, side, side);
}

void WidthCheckList::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const QModelIndex index = indexAt(at);
  if (index.isValid() && event->button() == Qt::LeftButton && CheckRect(visualRect(index)).contains(at)) {
    dialog_.ToggleCheck(index.row());
    // The whole viewport is repainted, not just this row, since moving the check also changes the
    // row that had it.
    viewport()->update();
  }
  // The base handler runs for clicks on the box too, so the row is selected as usual besides being
  // checked.
  QListWidget::mousePressEvent(event);
}

// Pen, brush and antialiasing are restored at the end, so delegates can go on drawing text with
// their own settings. An unknown picture number draws nothing.
void DrawLayerPicture(QPainter& p, const QRect& r, int picture) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  switch (picture) {
    case 137: DrawStyleLine(p, r, 0); break;
    case 102: DrawStyleLine(p, r, 1); break;
    case 103: DrawStyleLine(p, r, 2); break;
    case 104: DrawStyleLine(p, r, 3); break;
    case 105: DrawStyleLine(p, r, 4); break;
    case 157:
    // List marks are held to a 16-pixel square at the top left, so a taller or wider cell does not
    // stretch them.
    case 121: DrawCheck(p, QRect(r.left(), r.top(), kPictureSize, std::min(r.height(), kPictureSize))); break;
    case 158: DrawPen(p, QRect(r.left(), r.top(), kPictureSize, std::min(r.height(), kPictureSize)), QColor(0xF0, 0xC0, 0x40)); break;
    case 120: DrawPen(p, r, QColor(0x40, 0x60, 0xE0)); break;
    case 116: DrawPadlock(p, r, true); break;
    case 117: DrawPadlock(p, r, false); break;
    case 118: {
      p.setPen(QPen(QColor(0xE0, 0x80, 0x00), 1));
      const QPointF c = QRectF(r).center();
      // Eight rays, 45 degrees apart, run from radius 5 to 7.5 around a disc of radius 4. In a
      // 16-pixel square the centre is 8 pixels from each edge, so the rays just fit.
      for (int k = 0; k < 8; ++k) {
        const double a = k * 3.14159265 / 4;
        p.drawLine(QPointF(c.x() + 5 * std::cos(a), c.y() + 5 * std::sin(a)),
                   QPointF(c.x() + 7.5 * std::cos(a), c.y() + 7.5 * std::sin(a)));
      }
      p.setBrush(QColor(0xFF, 0xD0, 0x00));
      p.drawEllipse(c, 4, 4);
      break;
    }
    case 119: {
      QPainterPath moon;
      moon.addEllipse(QRectF(r.left() + 2, r.top() + 2, 12, 12));
      QPainterPath bite;
      bite.addEllipse(QRectF(r.left() + 6, r.top(), 12, 12));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0x40, 0x40, 0x80));
      // Cutting away a circle of the same size, shifted 4 right and 2 up, leaves a crescent open
      // to the upper right.
      p.drawPath(moon.subtracted(bite));
      break;
    }
    default:
      break;
  }
  p.restore();
}

// --- Line-type list.

LineTypeList::LineTypeList(CLineTypeDlg& dialog, QWidget* parent) : QListWidget(parent), dialog_(dialog) {
  setItemDelegate(new LineTypeDelegate(dialog, this));
  setUniformItemSizes(true);
}

// A click may change the type being edited, so the dash editor is repainted along with the list.
// It gets a plain update, not Changed, which would send a repaint back here.
void LineTypeList::Repaint() {
  viewport()->update();
  for (QWidget* w : Siblings(this))
    if (auto* editor = qobject_cast<DashPatternWidget*>(w)) editor->update();
}

// The base handler is not called, so Qt does not move the selection by itself; the dialog decides
// what a click does. It receives the offset within the row plus the row's size, the same measures
// the delegate lays out its columns with.
void LineTypeList::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const QModelIndex index = indexAt(at);
  if (!index.isValid() || event->button() != Qt::LeftButton) return;
  const QRect r = visualRect(index);
  dialog_.ListClick(index.row(), at.x() - r.left(), r.width(), r.height());
  Repaint();
}

void LineTypeList::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  dialog_.ListDoubleClick(index.row());
  Repaint();
}

// --- Pattern editor.

DashPatternWidget::DashPatternWidget(CLineTypeDlg& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
  // Without tracking, Qt reports moves just while a button is down, and the cursor could not
  // change over a boundary.
  setMouseTracking(true);
  setMinimumHeight(36);
}

void DashPatternWidget::Changed() {
  update();
  for (QWidget* w : Siblings(this))
    if (auto* list = qobject_cast<LineTypeList*>(w)) list->viewport()->update();
}

// The editor computes boundaries and hits in this widget's pixels, so the model must learn each
// new size before the next paint or click.
void DashPatternWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  dialog_.editor_width = width();
  dialog_.editor_height = height();
  dialog_.editor.Resize(width(), height());
}

void DashPatternWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  const QRect r = rect();
  // Grey on the top and left edges and white on the others give the field a sunken look.
  p.setPen(QColor(0x7F, 0x7F, 0x7F));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(Qt::white);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
  const DashPatternEditor& editor = dialog_.editor;
  const std::vector<int> boundaries = editor.Boundaries();
  // Without boundaries just the empty field is shown, and the back() call below is never reached
  // on an empty vector.
  if (boundaries.empty()) return;
  QFont label_font(QString::fromUtf8(std::string(platform::MessageText(40230)).c_str()));
  if (label_font.family().isEmpty()) label_font = font();
  label_font.setPixelSize(10);
  p.setFont(label_font);
  const int base = editor.baseline();
  // Segment k lies between boundaries k and k + 1, so there is one boundary more than there are
  // lengths. With {10, 50, 70}, segment 0 is a 40-pixel dash drawn as a bar and segment 1 a
  // 20-pixel gap.
  for (std::size_t k = 0; k + 1 < boundaries.size(); ++k) {
    const int x = boundaries[k], w = boundaries[k + 1] - x;
    if (k % 2 == 0) p.fillRect(QRect(x, base - 1, w, 3), Qt::black);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawLine(x, base - 5, x, height() - 3);
    p.setPen(Qt::black);
    // Dash labels sit at height 1 and gap labels at 12, so neighbours on narrow segments do not
    // run into each other.
    p.drawText(QRect(x, k % 2 == 0 ? 1 : 12, w, 11), Qt::AlignHCenter | Qt::AlignTop,
               QString::fromStdString(FormatDashLength(editor.pattern[k])));
  }
  // The loop draws the left boundary of each segment, so the last one is drawn separately.
  p.setPen(QPen(Qt::black, 1, Qt::DotLine));
  p.drawLine(boundaries.back(), base - 5, boundaries.back(), height() - 3);
}

void DashPatternWidget::CloseValueEdit() {
  if (!value_edit_) return;
  QLineEdit* edit = value_edit_;
  // The pointer is cleared before the commit because editingFinished can fire again when the field
  // loses focus; the second call then returns at once and the value is committed once.
  value_edit_ = nullptr;
  dialog_.EditorCommitValue(edit->text().toStdString());
  // This may run inside the field's own signal, so it must not be deleted before that signal
  // returns.
  edit->deleteLater();
  Changed();
}

void DashPatternWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // An open value is committed first, so the press acts on the pattern with the typed length
  // already in it.
  CloseValueEdit();
  const QPoint at = event->position().toPoint();
  dialog_.EditorPress(at.x(), at.y());
  // Grabbing the mouse keeps the drag going when the pointer leaves the widget. The release
  // handler gives it back.
  if (dialog_.editor.dragging()) grabMouse();
  const int index = dialog_.editor.value_edit_index();
  if (index >= 0) {
    const std::vector<int> b = dialog_.editor.Boundaries();
    // The field is centred on the label it replaces: labels are 11 pixels high from 1 or 12, which
    // puts their middles at 6 and 17. Boundaries 10 and 50 give a horizontal centre of 30.
    const int cx = (b[index] + b[index + 1]) / 2, cy = index % 2 == 0 ? 6 : 17;
    const int w = fontMetrics().averageCharWidth() * 6, h = fontMetrics().height() + 4;
    value_edit_ = new QLineEdit(this);
    value_edit_->setGeometry(cx - w / 2, cy - h / 2, w, h);
    value_edit_->setText(QString::fromStdString(dialog_.editor.value_edit_text()));
    connect(value_edit_, &QLineEdit::editingFinished, this, [this] { CloseValueEdit(); });
    value_edit_->show();
    value_edit_->selectAll();
    // Focus is needed for typing and also for closing, since leaving the field is one of the
    // events that sends editingFinished.
    value_edit_->setFocus();
  }
  Changed();
}

void DashPatternWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (dialog_.editor.dragging()) {
    dialog_.EditorMove(at.x());
    Changed();
    return;
  }
  hover_ = dialog_.editor.HitTest(at.x(), at.y()).kind == DashPatternEditor::kHitBoundary;
  setCursor(hover_ ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void DashPatternWidget::mouseReleaseEvent(QMouseEvent* event) {
  // The drag state is read before EditorRelease is called, so a release without a drag leaves both
  // the grab and the pattern alone.
  if (!dialog_.editor.dragging()) return;
  releaseMouse();
  dialog_.EditorRelease(event->position().toPoint().x());
  Changed();
}

// --- Layer list.

LayerList::LayerList(CLayerSettingDlg& dialog, QWidget* parent) : QListWidget(parent), dialog_(dialog) {
  setItemDelegate(new LayerDelegate(dialog, this));
  setUniformItemSizes(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void LayerList::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const QModelIndex index = indexAt(at);
  if (!index.isValid() || event->button() != Qt::LeftButton) return;
  // The old selection is kept because ListClick may change it, and the focus should move only when
  // it did.
  const int before = dialog_.selected();
  dialog_.ListClick(index.row(), at.x() - visualRect(index).left());
  viewport()->update();
  // A new selection sends the focus to the name box, so what is typed next
  // names the layer.
  if (dialog_.selected() != before) {
    if (auto* dialog_widget = qobject_cast<ui::DialogWidget*>(window()))
      if (QWidget* edit = dialog_widget->ControlWidget(kLayerName)) edit->setFocus(Qt::MouseFocusReason);
  }
}

void LayerList::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  dialog_.ListDoubleClick(index.row());
  viewport()->update();
}

// Sizes the dialog on the first show, when the layout can be measured; later shows keep the size
// the user has. The window's event filter goes in last, so the size changes made here are not
// reported as the user's, and template_size is set by the time eventFilter needs it.
void LayerList::showEvent(QShowEvent* event) {
  QListWidget::showEvent(event);
  if (shown_once_) return;
  shown_once_ = true;
  QWidget* top = window();
  if (auto* dialog_widget = qobject_cast<ui::DialogWidget*>(top)) {
    // Watching the name edit lets eventFilter catch its arrow and page keys.
    if (QWidget* edit = dialog_widget->ControlWidget(kLayerName)) edit->installEventFilter(this);
  }
  if (!top) return;
  // The template size is the laid-out size; the width stays fixed and the
  // height comes back as stored.
  top->adjustSize();
  dialog_.template_size = {top->width(), top->height()};
  const LayerSettingSize stored = dialog_.StoredSize();
  top->setFixedWidth(stored.width);
  top->setMinimumHeight(dialog_.template_size.height);
  top->resize(stored.width, stored.height);
  dialog_.Resized(stored);
  installEventFilter(this);
  top->installEventFilter(this);
}

// Serves two watched objects: the window, whose new size goes to the dialog after being limited
// against the template size, and the name edit, whose selection keys are taken over. Other events
// go on to the base class.
bool LayerList::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == window()) {
    dialog_.Resized(LimitLayerSettingSize({window()->width(), window()->height()}, dialog_.template_size));
  }
  if (event->type() == QEvent::KeyPress && watched != window() && watched != this) {
    // Keys that move the selection go to the list while the name edit keeps
    // the focus.
    const int page = std::max(1, viewport()->height() / std::max(1, sizeHintForRow(0)));
    switch (static_cast<QKeyEvent*>(event)->key()) {
      // Returning true stops the key here, so the edit does not act on it as well.
      case Qt::Key_Up: dialog_.NameEditKey(-1); return true;
      case Qt::Key_Down: dialog_.NameEditKey(1); return true;
      case Qt::Key_PageUp: dialog_.NameEditKey(-page); return true;
      case Qt::Key_PageDown: dialog_.NameEditKey(page); return true;
      default: break;
    }
  }
  return QListWidget::eventFilter(watched, event);
}

// --- Layer states.

LayerStateList::LayerStateList(CLayerStateDlg& dialog, QWidget* parent) : QListWidget(parent), dialog_(dialog) {}

void LayerStateList::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  // The list tells no change when the selected title is clicked again.
  if (event->button() == Qt::LeftButton && index.isValid() && index.row() == dialog_.Selection(kStateList)) {
    dialog_.UserSelect(kStateList, index.row());
    return;
  }
  QListWidget::mousePressEvent(event);
}

void LayerStateList::mouseDoubleClickEvent(QMouseEvent* event) {
  if (indexAt(event->position().toPoint()).isValid()) dialog_.ListDoubleClick();
}

// --- Layer picker.

LayerPickGridWidget::LayerPickGridWidget(CLayerPickDlg& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
  setFixedSize(LayerPickGrid::kWidth, LayerPickGrid::kHeight);
  setMouseTracking(true);
}

void LayerPickGridWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().button());
  // Converts by width and height, because QRect's own right and bottom lie one pixel inside the
  // edge.
  const auto q = [](const ui::Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); };
  // Headers and layers share one code space in CellRect, so the header cells are found the same
  // way as the layer cells. Row 3 is labelled 30.
  const auto header = [&](int code, const QColor& fill, const QString& text) {
    const QRect r = q(LayerPickGrid::CellRect(code));
    p.fillRect(r, fill);
    p.setPen(Qt::black);
    p.drawRect(r);
    p.drawText(r.adjusted(3, 3, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
  };
  for (int c = 0; c < LayerPickGrid::kColumns; ++c) header(kPickColumnHeader + c, QColor(0, 255, 255), QString::number(c));
  for (int r = 0; r < LayerPickGrid::kRows; ++r) header(kPickRowHeader + r, QColor(255, 255, 0), QString::number(10 * r));
  header(kPickCorner, Qt::white, QStringLiteral("All"));
  p.setRenderHint(QPainter::Antialiasing, true);
  // Layer 0 has no cell. A marked layer shows a circle and an unmarked one a cross.
  for (int layer = 1; layer <= 255; ++layer) {
    const QRect r = q(LayerPickGrid::CellRect(layer));
    p.setPen(Qt::black);
    p.drawRect(r);
    const QRect mark = r.adjusted(LayerPickGrid::kMarkInset, LayerPickGrid::kMarkInset, -LayerPickGrid::kMarkInset,
                                  -LayerPickGrid::kMarkInset);
    if (dialog_.marks[layer]) {
      p.drawEllipse(mark);
    } else {
      p.drawLine(mark.topLeft(), mark.bottomRight());
      p.drawLine(mark.topRight(), mark.bottomLeft());
    }
  }
}

void LayerPickGridWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  // The button and the Ctrl state are passed on unjudged; the dialog decides which marks change,
  // and the whole grid is then redrawn, however many that were.
  dialog_.GridPress(at.x(), at.y(), event->button() == Qt::RightButton,
                    event->modifiers().testFlag(Qt::ControlModifier));
  update();
}

void LayerPickGridWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // No repaint is requested here, so marks changed during a move would not show until the next
  // paint.
  dialog_.GridMove(at.x(), at.y());
}

// --- Registration.

std::optional<std::filesystem::path> ChooseDrawingFile() {
  const std::string start = platform::AppProfile().GetString("General", "FilePath", "");
  QFileDialog dialog(QApplication::activeWindow(), QString(), QString::fromStdString(start),
                     ui::QtFilter(std::string(platform::MessageText(kDrawingFileFilter))));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("MPZ"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(dialog.selectedFiles().first().toStdString());
}

// The drawing as the shown flags show it, fitted to the whole drawing.
static QWidget* LayerStatePreview(CLayerStateDlg& dialog, QWidget* parent) {
  const document::COrvaneDoc& doc = *dialog.owner->target();
  const view::ViewTransform base = PictureBaseOf(dialog.owner->view(), doc);
  return new LayerPictureWidget(
      doc,
      [&dialog, &doc, base](int width, int height, view::ViewTransform* t,
                            view::PictureLayerFlags* flags) {
        // The flags are read again on each call, so the preview follows the state selected at that
        // moment.
        for (int layer = 0; layer < 256; ++layer) (*flags)[layer] = dialog.preview_flags()[layer];
        *t = view::PictureTransform(base, width, height);
        view::Box3 box{};
        // The extents are measured with default flags instead of the state's, so the scale does
        // not jump between states. If there are no extents, the transform from the base view
        // stands.
        if (view::PictureExtents(doc, view::PictureLayerFlags{}, &box)) view::FitPictureToBox(box, t);
        return true;
      },
      parent);
}

// Each factory returns null for controls it does not handle. The static casts are unchecked and
// rely on each template being opened with its own dialog class, so a template id must never be
// paired with another model.
void RegisterLayerDialogWidgets() {
  InstallLayerListWindow();
  SetDrawingFileChooser(ChooseDrawingFile);
  ui::DialogWidget::SetPictureFactory(
      kLineTypeTemplate, [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        auto& dialog = static_cast<CLineTypeDlg&>(model);
        if (control.id == kLineTypeList) return new LineTypeList(dialog, parent);
        if (control.id == kLineTypeEditor) return new DashPatternWidget(dialog, parent);
        return nullptr;
      });
  ui::DialogWidget::SetPictureFactory(
      kLayerSettingTemplate, [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != kLayerList) return nullptr;
        return new LayerList(static_cast<CLayerSettingDlg&>(model), parent);
      });
  ui::DialogWidget::SetPictureFactory(
      kLayerStateTemplate, [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        auto& dialog = static_cast<CLayerStateDlg&>(model);
        if (control.id == kStateList) return new LayerStateList(dialog, parent);
        // A preview needs a drawing, so without an owner or a target none is created.
        if (control.id != kStatePreview || !dialog.owner || !dialog.owner->target()) return nullptr;
        return LayerStatePreview(dialog, parent);
      });
  ui::DialogWidget::SetPictureFactory(
      kLayerPickTemplate, [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != kLayerPickGrid) return nullptr;
        return new LayerPickGridWidget(static_cast<CLayerPickDlg&>(model), parent);
      });
  ui::DialogWidget::SetPictureFactory(
      kLineWidthTemplate, [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != kLineWidthList) return nullptr;
        return new WidthCheckList(static_cast<CLineWidthTableDlg&>(model), parent);
      });
}

}  // namespace commands::layer
