/*
 * Builds the status bar's panes and keeps them in step with the active drawing. Text panes are
 * labels and picture panes paint themselves; the constructor makes both from one table, and the
 * rest of the code finds them by pane number. Refresh carries a drawing's attributes into the
 * labels and repaints pictures whose value changed. Mouse presses go the other way: the event
 * filter handles the labels, the picture panes their own presses, and these lead to pickers,
 * commands or the value links given to SetLinks. The coordinate pane also shrinks or hides
 * according to the room the message pane has.
 */
#include "app/qt/status_panes_bar.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <qdrawutil.h>

#include "app/qt/attribute_picker_windows.h"
#include "app/qt/tool_pictures.h"
#include "app/status_panes.h"
#include "document/orvane_doc.h"
#include "ui/qt/picker_windows.h"

namespace {

// The panes shown here in order, with the sample text a text pane is sized
// by; the window panes carry their own width.
struct PaneSpec {
  int pane;
  const char* sample;  // null for a window pane
};
// A pane without a sample needs its own branch in the constructor, whose last branch takes
// whatever is left as the selection pane. PaneText and PaneWidget answer only for numbers 0 to 16.
constexpr PaneSpec kPanes[] = {
    {2, "B5WW"}, {3, "1:5555"}, {4, "1:5555"}, {6, "5555555,5555555"}, {8, "555"},
    {9, nullptr}, {10, nullptr}, {11, "5:55.55"}, {12, "5555"},         {13, "555"},
    {14, nullptr}, {15, nullptr}, {16, "555555"}};

// The top-right corner of a pane's widget in screen coordinates.
QPoint TopRight(const QWidget* widget) { return widget->mapToGlobal(QPoint(widget->width(), 0)); }

void SunkenBorder(QPainter& painter, const QWidget* widget) {
  qDrawShadeRect(&painter, widget->rect(), widget->palette(), true, 1);
}

}  // namespace

// --- Pane windows.

CColorPaneWnd::CColorPaneWnd(CStatusPanes* panes, QWidget* parent)
    : QWidget(parent), panes_(panes) {
  setObjectName(QStringLiteral("StatusPane9"));
  setFixedWidth(20);
}

void CColorPaneWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  const document::COrvaneDoc* doc = panes_->ActiveDocument();
  if (doc && doc->color_table()) {
    const std::uint32_t value = doc->color_table()[doc->current_attributes().color]
                                    .Get<std::uint32_t>(document::color_entry::kColor);
    // Red is in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    painter.fillRect(rect(), QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF));
  }
  SunkenBorder(painter, this);
}

void CColorPaneWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) panes_->OpenPicker(app::PickerKind::Color, this);
  if (event->button() == Qt::RightButton) panes_->SendCommand(kColorSetCommand);
  // The base handler leaves the press unaccepted, so it travels on to the parent widget as well.
  QWidget::mousePressEvent(event);
}

CLineTypePaneWnd::CLineTypePaneWnd(CStatusPanes* panes, QWidget* parent)
    : QWidget(parent), panes_(panes) {
  setObjectName(QStringLiteral("StatusPane10"));
  setFixedWidth(kPatternPictureWidth);
}

void CLineTypePaneWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  const document::COrvaneDoc* doc = panes_->ActiveDocument();
  if (doc && doc->ltype_table()) {
    const int kind = doc->ltype_table()[doc->current_attributes().ltype].Get<std::int16_t>(
        document::ltype_entry::kClass);
    const QPixmap picture = LineTypePatternPicture(kind);
    // A class without a picture leaves the pane plain white.
    if (!picture.isNull()) painter.drawPixmap(rect(), picture);
  }
  SunkenBorder(painter, this);
}

void CLineTypePaneWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) panes_->OpenPicker(app::PickerKind::LineType, this);
  if (event->button() == Qt::RightButton) panes_->SendCommand(kLineTypeSetCommand);
  QWidget::mousePressEvent(event);
}

CStripPaneWnd::CStripPaneWnd(int strip, QString caption, std::function<int()> value,
                             std::function<void(int)> set_value, QWidget* parent)
    : QWidget(parent),
      strip_(strip),
      caption_(std::move(caption)),
      value_(std::move(value)),
      set_value_(std::move(set_value)) {
  setFixedWidth(kStripCellSize + 4);
}

CStripPaneWnd::~CStripPaneWnd() { delete popup_.data(); }

ui::BitmapPickerWindow* CStripPaneWnd::popup() const { return popup_.data(); }

// Either link may be empty: without `value` the pane paints only its background, and without
// `set_value` a choice in the popup is not passed on.
void CStripPaneWnd::SetValueLinks(std::function<int()> value, std::function<void(int)> set_value) {
  value_ = std::move(value);
  set_value_ = std::move(set_value);
  update();
}

void CStripPaneWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  if (!value_) return;
  // A value without a cell (the menu's snap mode 99) shows no picture.
  const QPixmap cell = StripPicture(strip_, value_());
  if (cell.isNull()) return;
  // The cell is drawn at its own size and cropped at the right and bottom when the pane is
  // smaller, never scaled.
  painter.drawPixmap(QPoint(0, 0), cell, QRect(0, 0, std::min(cell.width(), width()),
                                                std::min(cell.height(), height())));
}

void CStripPaneWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
    // The earlier popup goes first, so a pane has at most one. Before the first press this deletes
    // null, which does nothing.
    delete popup_.data();
    auto* popup = new ui::BitmapPickerWindow(this);
    popup->setWindowTitle(caption_);
    popup->strip = StripPixmap(strip_);
    popup->logic.square = true;
    // -1 stands for no current cell while no value is linked.
    popup->logic.current = value_ ? value_() : -1;
    popup->anchor = 8;  // the popup's bottom-right corner on the point
    // The choice is read from the popup's logic, not from the argument. The popup holds this
    // callback itself, so its pointer is good while the callback runs.
    popup->on_choose = [this, popup](int) {
      if (set_value_) set_value_(popup->logic.current);
      // Repaints at once instead of waiting for the next Refresh to notice the new value.
      update();
    };
    popup_ = popup;
    const QPoint at = TopRight(this);
    popup->Popup(at.x(), at.y());
  }
  QWidget::mousePressEvent(event);
}

CSnapModePaneWnd::CSnapModePaneWnd(QWidget* parent)
    : CStripPaneWnd(kSnapModeStrip, QStringLiteral("スナップ"), {}, {}, parent) {
  setObjectName(QStringLiteral("StatusPane14"));
}

CSelectTypePaneWnd::CSelectTypePaneWnd(QWidget* parent)
    : CStripPaneWnd(kSelectTypeStrip, QStringLiteral("選択"), {}, {}, parent) {
  setObjectName(QStringLiteral("StatusPane15"));
}

// --- The panes.

CStatusPanes::CStatusPanes(QStatusBar* bar)
    : QObject(bar), bar_(bar), pickers_(std::make_unique<app::StatusPickers>(*this)) {
  pickers_->on_shown = [](app::CAttributePickerDlg& picker) { PlaceAttributePicker(picker); };
  for (const PaneSpec& spec : kPanes) {
    QWidget* widget = nullptr;
    if (spec.sample) {
      auto* label = new QLabel(bar);
      label->setObjectName(QStringLiteral("StatusPane%1").arg(spec.pane));
      label->setAlignment(Qt::AlignCenter);
      label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      // The 8 pixels are room around the text; WantedCoordinateWidth adds the same amount, so both
      // give equal widths for equal samples.
      const int width =
          label->fontMetrics().horizontalAdvance(QString::fromUtf8(spec.sample)) + 8;
      // A pane of fixed size takes a new text without the bar laying out
      // (and repainting) all its panes again.
      label->setFixedSize(width, label->sizeHint().height());
      panes_[spec.pane] = label;
      widget = label;
    } else if (spec.pane == 9) {
      widget = new CColorPaneWnd(this, bar);
    } else if (spec.pane == 10) {
      widget = new CLineTypePaneWnd(this, bar);
    } else if (spec.pane == 14) {
      widget = new CSnapModePaneWnd(bar);
    } else {
      widget = new CSelectTypePaneWnd(bar);
    }
    // Picture panes get the filter too, but it has no branch for them, so their presses pass
    // through to their own handlers.
    widget->installEventFilter(this);
    // Holds every pane, while panes_ holds only the labels; for panes 9, 10, 14 and 15 the entry
    // in panes_ stays null.
    windows_[spec.pane] = widget;
    bar->addPermanentWidget(widget);
  }
}

CStatusPanes::~CStatusPanes() {
  // The pickers go first: their windows talk to the panes.
  pickers_.reset();
}

void CStatusPanes::SetLinks(StatusPaneLinks links) {
  links_ = std::move(links);
  // The casts rely on the constructor having put strip panes at 14 and 15. The links are copied
  // from links_, since the argument has just been moved from.
  static_cast<CStripPaneWnd*>(windows_[14])->SetValueLinks(links_.snap_mode, links_.set_snap_mode);
  static_cast<CStripPaneWnd*>(windows_[15])
      ->SetValueLinks(links_.select_type, links_.set_select_type);
}

QString CStatusPanes::PaneText(int pane) const {
  return pane >= 0 && pane < 17 && panes_[pane] ? panes_[pane]->text() : QString();
}

QWidget* CStatusPanes::PaneWidget(int pane) const {
  return pane >= 0 && pane < 17 ? windows_[pane] : nullptr;
}

// A text for a picture pane is dropped, as it has no label.
void CStatusPanes::SetText(int pane, const QString& text) {
  // QLabel repaints only when its text really changes.
  if (panes_[pane] && panes_[pane]->text() != text) panes_[pane]->setText(text);
}

// Axes are 1 to 3. Any other number, such as the 0 Refresh passes, keeps the coordinates and only
// rewrites the text with the new digits and mode.
void CStatusPanes::SetCoordinate(int which, double value, int digits, bool mode_3d) {
  if (which == 1) x_ = value;
  if (which == 2) y_ = value;
  if (which == 3) z_ = value;
  digits_ = digits;
  mode_3d_ = mode_3d;
  SetText(app::kCoordinatePane,
          QString::fromStdString(app::CoordinatePaneText(&x_, &y_, &z_, digits, mode_3d)));
}

int CStatusPanes::WantedCoordinateWidth(bool mode_3d) const {
  const char* sample = mode_3d ? "5555555,5555555,5555555" : "5555555,5555555";
  return panes_[app::kCoordinatePane]->fontMetrics().horizontalAdvance(QString::fromUtf8(sample)) +
         8;
}

// Width 0 stands for a hidden pane, matching SetCoordinatePaneWidth, where 0 or less hides it.
int CStatusPanes::coordinate_pane_width() const {
  QLabel* pane = panes_[app::kCoordinatePane];
  return pane->isHidden() ? 0 : pane->width();
}

void CStatusPanes::SetCoordinatePaneWidth(int width) {
  QLabel* pane = panes_[app::kCoordinatePane];
  if (width <= 0) {
    pane->hide();
    return;
  }
  pane->setFixedWidth(width);
  pane->show();
}

// A positive setting applies at once. Otherwise the pane is hidden only if the message pane is
// narrower than 200; from 200 up its width stays until the next update or resize.
void CStatusPanes::SetCoordinateWidthSetting(int coord_width) {
  coord_width_setting_ = coord_width;
  if (coord_width > 0) {
    SetCoordinatePaneWidth(coord_width);
  } else if (message_pane_ && message_pane_->width() < 200) {
    SetCoordinatePaneWidth(0);
  }
}

void CStatusPanes::SetMessagePane(QWidget* pane) {
  // The filter moves with the role, so resizes of the replaced widget no longer reach
  // OnMessagePaneResized.
  if (message_pane_) message_pane_->removeEventFilter(this);
  message_pane_ = pane;
  if (pane) pane->installEventFilter(this);
}

void CStatusPanes::UpdateCoordPaneWidth(bool mode_3d) {
  // Kept because a resize arrives without a mode and still has to know which sample to measure.
  mode_3d_ = mode_3d;
  SetCoordinatePaneWidth(app::CoordinatePaneWidthOnUpdate(
      coord_width_setting_, WantedCoordinateWidth(mode_3d), coordinate_pane_width()));
}

void CStatusPanes::OnMessagePaneResized() {
  if (!message_pane_ || !bar_ || bar_->width() <= 0 || bar_->height() <= 0) return;
  // Hiding the coordinate pane gives its width and the layout's spacing to
  // the message pane, so the sum measured here hardly changes with it. A
  // collapsed pane comes back only with some room to spare, so that a
  // spacing measured a little off cannot make the pane come and go on
  // every layout.
  constexpr int kReturnSlack = 16;
  // With a layout spacing of 6, a shown pane 120 wide counts as 126, and a hidden one as -16.
  int coordinate = coordinate_pane_width();
  if (coordinate > 0 && bar_->layout()) coordinate += bar_->layout()->spacing();
  if (coordinate == 0) coordinate = -kReturnSlack;
  const int width =
      app::CoordinatePaneWidthOnSize(coord_width_setting_, WantedCoordinateWidth(mode_3d_),
                                     message_pane_->width(), coordinate);
  // Setting a width lays out the bar again, which can resize the message pane and lead back here;
  // skipping an unchanged width ends that circle.
  if (width != coordinate_pane_width()) SetCoordinatePaneWidth(width);
}

void CStatusPanes::Refresh(const document::COrvaneDoc* doc, int digits, bool mode_3d) {
  // Without a drawing the panes keep what they last showed.
  if (!doc) return;
  SetCoordinate(0, 0, digits, mode_3d);
  const document::PageSettings& page = doc->page_settings();
  SetText(2, QString::fromStdString(
                 app::PaperPaneText(page.paper_size_index, page.paper_orientation)));
  // A scale or ratio that is not positive leaves the old text: with scale 100 and ratio 0, pane 3
  // is rewritten and pane 4 is not.
  if (page.drawing_scale > 0) {
    SetText(3, QString::fromStdString(app::ScalePaneText(page.drawing_scale)));
    if (page.annotation_ratio > 0) {
      SetText(4, QString::fromStdString(
                     app::EntryScalePaneText(page.drawing_scale, page.annotation_ratio)));
    }
  }
  const document::CurrentAttributes& current = doc->current_attributes();
  SetText(8, QString::number(current.layer));
  // Stays 0 when the drawing has no width table.
  unsigned width_value = 0;
  if (const document::AttributeEntry* widths = doc->width_table()) {
    width_value = widths[current.width].Get<std::uint16_t>(document::width_entry::kPenWidth);
  }
  SetText(11, QString::fromStdString(app::WidthPaneText(current.width, width_value)));
  SetText(12, QString::number(current.group));
  SetText(13, QString::number(current.material));
  SetText(16, QString::number(doc->live_count()));
  // The picture windows repaint only when what they show has changed.
  std::int64_t shown[4] = {-1, -1, links_.snap_mode ? links_.snap_mode() : -1,
                           links_.select_type ? links_.select_type() : -1};
  if (const document::AttributeEntry* colors = doc->color_table()) {
    // -1 marks a missing table or link. The array is 64 bits wide so that a full colour value,
    // 0xFFFFFFFF as 4294967295, stays distinct from it.
    shown[0] = colors[current.color].Get<std::uint32_t>(document::color_entry::kColor);
  }
  if (const document::AttributeEntry* ltypes = doc->ltype_table()) {
    shown[1] = ltypes[current.ltype].Get<std::int16_t>(document::ltype_entry::kClass);
  }
  const int window_panes[4] = {9, 10, 14, 15};
  for (int i = 0; i < 4; ++i) {
    // A change of drawing repaints all four even when the values agree.
    if (shown[i] != window_values_[i] || doc != shown_doc_) windows_[window_panes[i]]->update();
    window_values_[i] = shown[i];
  }
  shown_doc_ = doc;
}

app::CAttributePickerDlg* CStatusPanes::OpenPicker(app::PickerKind kind, QWidget* pane) {
  // Taken in screen coordinates, as the picker is placed on the screen and not inside the bar.
  const QPoint at = TopRight(pane);
  return pickers_->Open(kind, at.x(), at.y());
}

void CStatusPanes::SendCommand(int id) {
  if (links_.send_command) links_.send_command(id);
}

document::COrvaneDoc* CStatusPanes::ActiveDocument() const {
  // The link decides when it is set, even if it returns null; click_doc_ serves only without it.
  return links_.active_document ? links_.active_document() : click_doc_;
}

bool CStatusPanes::IsDocumentOpen(const document::COrvaneDoc* doc) const {
  if (links_.is_document_open) return links_.is_document_open(doc);
  // Without the link only the active drawing counts as open, and null does not.
  return doc && doc == ActiveDocument();
}

bool CStatusPanes::EntryScaleLocked() const {
  return links_.entry_scale_locked && links_.entry_scale_locked();
}

void CStatusPanes::ShowGrids(document::COrvaneDoc* doc, bool show) {
  if (show && links_.redraw_views) links_.redraw_views(doc);
}

void CStatusPanes::AttributesChanged(document::COrvaneDoc* doc) {
  // A change in a drawing that is not active is not shown. The digits and mode are those last
  // passed to SetCoordinate, since the caller gives none.
  if (doc == ActiveDocument()) Refresh(doc, digits_, mode_3d_);
}

bool CStatusPanes::eventFilter(QObject* watched, QEvent* event) {
  // Handled before the press test because the message pane is watched for its size alone; the
  // event still goes on to the pane.
  if (watched == message_pane_ && event->type() == QEvent::Resize) {
    OnMessagePaneResized();
    return QObject::eventFilter(watched, event);
  }
  if (event->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
  const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
  const bool left = button == Qt::LeftButton;
  const bool right = button == Qt::RightButton;
  auto* widget = static_cast<QWidget*>(watched);
  // Returning true ends the event here, so neither the label nor the bar behind it sees the press.
  if (watched == panes_[2]) return true;  // swallowed
  if (watched == panes_[3]) {
    if (right) pickers_->ResetEntryScale();
    return true;
  }
  if (watched == panes_[4]) {
    if (left) OpenPicker(app::PickerKind::EntryScaleList, widget);
    if (right) OpenPicker(app::PickerKind::EntryScaleEntry, widget);
    // Only the two buttons handled are consumed; a middle press goes on to the label. The same
    // holds for the layer, width and group panes below.
    return left || right;
  }
  if (watched == panes_[8]) {
    if (left) OpenPicker(app::PickerKind::Layer, widget);
    if (right) SendCommand(kLayerSetCommand);
    return left || right;
  }
  if (watched == panes_[11]) {
    if (left) OpenPicker(app::PickerKind::Width, widget);
    if (right) SendCommand(kWidthSetCommand);
    return left || right;
  }
  if (watched == panes_[12]) {
    if (left) pickers_->TakeNextFreeGroup();
    if (right) OpenPicker(app::PickerKind::GroupEntry, widget);
    return left || right;
  }
  // Only the left button is taken; a right press here falls through like presses on panes 6 and
  // 16, which have no branch.
  if (watched == panes_[13] && left) {
    OpenPicker(app::PickerKind::Material, widget);
    return true;
  }
  return QObject::eventFilter(watched, event);
}
