/*
 * Draws the layer list as a grid of cells and turns mouse, wheel and tool bar input into calls on
 * the session's model. The model holds the grid size, scroll position and layer flags; the cells
 * keep only a layer number and read the rest at paint time, asking the window for their picture.
 * After the model's grid changes, the cells must be rebuilt and then laid out; after a scroll, the
 * bar is brought in line before the cells take their new layers. The drawing routine here also
 * serves the move dialog's picture widgets.
 */
#include "commands/layer/qt/layer_list_window.h"

#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtGui/QHelpEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolTip>

#include <algorithm>

#include "app/orvane_app.h"
#include "view/qt/color_pen_cache.h"
#include "commands/layer/layer_move_dialog.h"
#include "commands/layer/qt/layer_info_window.h"
#include "commands/layer/qt/layer_widgets.h"
#include "document/attribute_tables.h"
#include "document/expanded_copy.h"
#include "fileio/linked_file_cache.h"
#include "document/orvane_doc.h"
#include "fileio/native_drawing.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/user_services.h"
#include "ui/qt/cp932_length_validator.h"
#include "ui/qt/dialog_widget.h"
#include "view/qt/qpainter_canvas.h"
#include "view/render/primitive_painter.h"
#include "view/render/view_furniture.h"

namespace commands::layer {
namespace {

namespace le = document::layer_entry;

constexpr int kNoNameMessage = 48158, kNoBitmapMessage = 48159;
// The tool tips of the buttons, by button.
constexpr std::array<int, 13> kToolTips{48160, 48161, 48162, 48163, 48164, 48165, 48166,
                                        48167, 48175, 48174, 48176, 48168, 48170};

QString Message(int id) { return QString::fromStdString(std::string(platform::MessageText(id))); }

// The sixteen-pixel pictures of the tool bar's buttons, drawn by the
// program from the header pictures and a few marks of its own.
QIcon ToolIcon(int button) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  const QRect r(0, 0, 16, 16);
  // Puts two pictures side by side in one icon by clipping to the left eight pixels, then to the
  // right eight. Both are drawn over the full square, so each shows just its own half. The save
  // and restore pair keeps the clip from cutting whatever is drawn later.
  auto half = [&](int left, int right) {
    p.save();
    p.setClipRect(0, 0, 8, 16);
    DrawLayerPicture(p, r, left);
    p.setClipRect(8, 0, 8, 16);
    DrawLayerPicture(p, r, right);
    p.restore();
  };
  // The index is the button's place in kToolCommands, not its command id. Pictures 118, 119, 116
  // and 117 are the ones the cell headers use for shown, hidden, locked and unlocked, so each
  // button looks like the state it sets, and the two inverting buttons join both states.
  switch (button) {
    case 0: DrawLayerPicture(p, r, 118); break;
    case 1: DrawLayerPicture(p, r, 119); break;
    case 2: half(118, 119); break;
    case 3: DrawLayerPicture(p, r, 116); break;
    case 4: DrawLayerPicture(p, r, 117); break;
    case 5: half(116, 117); break;
    case 6: DrawLayerPicture(p, r, 121); break;
    case 7: DrawLayerPicture(p, r, 158); break;
    case 8:
      p.setPen(Qt::black);
      p.drawRect(2, 2, 11, 11);
      p.drawLine(4, 4, 11, 11);
      p.drawLine(4, 11, 11, 4);
      break;
    case 9:
      p.setPen(QPen(Qt::blue, 2));
      p.drawRect(2, 2, 12, 12);
      break;
    case 10:
      p.setPen(Qt::black);
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) p.drawRect(1 + 5 * i, 1 + 5 * j, 3, 3);
      break;
    case 11:
      p.setPen(Qt::black);
      for (int x : {3, 7, 11}) p.drawRect(x, 7, 1, 1);
      break;
    default:
      p.setPen(Qt::black);
      p.setFont(QFont(p.font().family(), 6));
      p.drawText(r, Qt::AlignCenter, "OK");
      break;
  }
  return QIcon(pixmap);
}

}  // namespace

// The image size comes from the transform's screen rectangle, cut to whole pixels; an empty or
// reversed rectangle gives a null image. Without an application object the result is a plain white
// image with `finished` still false, which keeps LayerListWindow::Picture from caching it.
QImage RenderLayerPicture(const document::COrvaneDoc& doc, const view::ViewTransform& transform,
                          const view::PictureLayerFlags& flags, bool paper_frame,
                          bool* finished) {
  // Cleared first so that every early return below reports an unfinished pass.
  if (finished) *finished = false;
  const int width = static_cast<int>(transform.m_ScrRight - transform.m_ScrLeft);
  const int height = static_cast<int>(transform.m_ScrBottom - transform.m_ScrTop);
  if (width <= 0 || height <= 0) return {};
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return image;
  COrvaneApp* app = TheApp();
  const ColorValue back = app ? app->settings.BackColor : Rgb(255, 255, 255);
  image.fill(ToQColor(back));
  if (!app) return image;
  bool done = false;
  {
    // The canvas lives in a block of its own, so it is gone before the image is returned.
    view::QPainterCanvas canvas(&image);
    view::PrimitivePainter painter(*app, transform, view::DrawingTables::FromDocument(doc));
    // Blocks, symbols, overlays and lights as the drawing view draws them.
    painter.document = &doc;
    painter.linked_files = &app->linked_file_caches();
    painter.light_table = &doc.reference_expansion().tables;
    // The frame is declared outside the `if` because the options keep a pointer to it, which must
    // stay valid until PaintDrawingPicture returns.
    view::PaperFrame frame;
    view::PictureOptions options;
    options.background = back;
    options.outline = true;
    if (paper_frame) {
      frame = view::MakePaperFrame(doc, fileio::DrawingSettings{});
      options.frame = &frame;
    }
    done = view::PaintDrawingPicture(canvas, painter, transform, doc, flags, options);
  }
  if (finished) *finished = done;
  return image;
}

LayerPictureWidget::LayerPictureWidget(const document::COrvaneDoc& doc, Source source,
                                       QWidget* parent)
    : QWidget(parent), doc_(doc), source_(std::move(source)) {
  setMinimumSize(60, 45);
}

void LayerPictureWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  view::ViewTransform t;
  view::PictureLayerFlags flags{};
  // The source is asked with the present size at each paint, so a resize or a changed setting
  // needs no more than a repaint. With no source, or one that returns false, the widget shows the
  // plain window colour.
  if (!source_ || !source_(width(), height(), &t, &flags)) {
    p.fillRect(rect(), palette().window());
    return;
  }
  const QImage image = RenderLayerPicture(doc_, t, flags, false);
  if (!image.isNull()) p.drawImage(0, 0, image);
}

// --- Cells.

LayerCellWidget::LayerCellWidget(LayerListWindow& window, QWidget* parent)
    : QWidget(parent), window_(window) {
  // The paint handler fills the whole cell itself, so Qt need not clear it first; a change that
  // leaves part of the cell unpainted would show stale pixels.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

// The header buttons are placed from the right edge inwards, each one found from its neighbour. In
// a cell 100 pixels wide, visibility starts at x = 100 - 5 - 16 = 79, lock at 60 and current at
// 41, all at y = (20 - 16) / 2 = 2.
QRect LayerCellWidget::VisibilityButton() const {
  return QRect(width() - kMargin - kButton, (kHeader - kButton) / 2, kButton, kButton);
}
QRect LayerCellWidget::LockButton() const {
  return VisibilityButton().translated(-(kButton + kButtonGap), 0);
}
QRect LayerCellWidget::CurrentButton() const {
  return LockButton().translated(-(kButton + kButtonGap), 0);
}
QRect LayerCellWidget::PictureRect() const {
  // This QRect form takes both corners as part of the rectangle, hence the extra -1. A cell of 100
  // by 80 gives the corners (5, 20) and (94, 74), a picture of 90 by 55.
  return QRect(QPoint(kMargin, kHeader), QPoint(width() - kMargin - 1, height() - kMargin - 1));
}

// Without `force` a cell that keeps its layer is left alone, which makes scrolling cheap. Force is
// for when the layer number is the same but its name, flags or picture may have changed.
void LayerCellWidget::SetLayer(int layer, bool force) {
  if (layer == layer_ && !force) return;
  layer_ = layer;
  if (layer_ == 0) {
    delete name_edit_;
    name_edit_ = nullptr;
  } else {
    ShowNameEdit(window_.session().settings().name_edit);
  }
  update();
}

// Creates the edit box when first needed and deletes it when switched off or when the cell is
// empty. Whether the box exists is also what the paint and press handlers test to decide if the
// header buttons are there.
void LayerCellWidget::ShowNameEdit(bool on) {
  if (!on || layer_ == 0) {
    delete name_edit_;
    name_edit_ = nullptr;
    return;
  }
  if (!name_edit_) {
    // The validator is a child of the edit box and is deleted with it, so name_limit_ may be used
    // only while name_edit_ is not null.
    name_edit_ = new QLineEdit(this);
    // The box takes what the layer's name keeps.
    name_limit_ = new ui::Cp932LengthValidator(document::AttributeEntry::kNameBytes, name_edit_);
    name_edit_->setValidator(name_limit_);
    // textEdited fires for the user's typing but not for text set by code, so filling the box
    // below does not write back to the model. The handler reads layer_ when it runs, so a box
    // reused after a scroll edits the layer now shown.
    connect(name_edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
      window_.session().model().SetName(layer_, text.toStdString());
    });
  }
  const std::string name = window_.session().model().table()[layer_].name();
  // The table keeps names in code page 932, while Qt takes UTF-8 here, so the bytes are converted
  // before they are compared or shown.
  const QString text = QString::fromStdString(platform::Cp932ToUtf8(name));
  // Text that already matches is not set again, since setting it would move the user's cursor.
  if (name_edit_->text() != text) name_limit_->SetTextWhole(name_edit_, text);
  PlaceNameEdit();
  name_edit_->show();
}

void LayerCellWidget::PlaceNameEdit() {
  if (!name_edit_) return;
  // Leaves room for four digits at the left for the layer number, then runs to the right margin,
  // over the place of the header buttons. A very narrow cell still gets a box eight pixels wide.
  const int left = kMargin + fontMetrics().horizontalAdvance(QStringLiteral("0000"));
  name_edit_->setGeometry(left, (kHeader - kButton) / 2, std::max(width() - kMargin - left, 8),
                          kButton);
}

void LayerCellWidget::resizeEvent(QResizeEvent*) { PlaceNameEdit(); }

void LayerCellWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor face = palette().button().color();
  p.fillRect(rect(), face);
  // A raised frame: white along the left and top, black along the right and bottom.
  p.fillRect(0, 0, width(), 2, Qt::white);
  p.fillRect(0, 0, 2, height(), Qt::white);
  // The black edges are filled after the white ones, so they win the corners at the lower left and
  // upper right.
  p.fillRect(0, height() - 2, width(), 2, Qt::black);
  p.fillRect(width() - 2, 0, 2, height(), Qt::black);
  if (layer_ == 0) return;
  const document::AttributeEntry& entry = window_.session().model().table()[layer_];
  const std::uint8_t flags = entry.bytes[le::kFlags];
  p.setPen(palette().buttonText().color());
  p.drawText(QRect(kMargin, 0, 40, kHeader), Qt::AlignLeft | Qt::AlignVCenter,
             QString::number(layer_));
  // The edit box lies over these buttons, so they are drawn, and answer clicks, only while there
  // is no box.
  if (!name_edit_) {
    DrawLayerPicture(p, VisibilityButton(), (flags & le::kHidden) ? 119 : 118);
    DrawLayerPicture(p, LockButton(), (flags & le::kLocked) ? 116 : 117);
    if (window_.session().model().current_layer() == layer_)
      DrawLayerPicture(p, CurrentButton(), 120);
    else
      p.fillRect(CurrentButton(), palette().base());
  }
  const QRect picture = PictureRect();
  // While the scroll thumb is held, the picture area is left blank, since drawing each layer
  // passed on the way would make the drag lag.
  if (window_.thumb_tracking()) {
    p.fillRect(picture, palette().base());
  } else {
    const QImage image = window_.Picture(layer_, picture.width(), picture.height());
    if (!image.isNull()) p.drawImage(picture.topLeft(), image);
  }
  if (window_.session().model().state(layer_) & kLayerSelected) {
    // Combining with white by exclusive or inverts the picture to mark a selected layer. It is
    // done on the widget, not on the image, so the cached picture keeps its true colours.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(picture, Qt::white);
  }
}

void LayerCellWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // Handled before the test for an empty cell, so a right click on any cell reaches the window.
  if (event->button() == Qt::RightButton) {
    window_.RightClicked();
    return;
  }
  if (event->button() != Qt::LeftButton || layer_ == 0) return;
  if (!name_edit_) {
    if (VisibilityButton().contains(at)) return window_.HeaderClicked(layer_, 0);
    if (LockButton().contains(at)) return window_.HeaderClicked(layer_, 1);
    if (CurrentButton().contains(at)) return window_.HeaderClicked(layer_, 2);
  }
  if (PictureRect().contains(at)) window_.PictureClicked(layer_, event->modifiers(), false);
}

// Qt delivers the second press of a double click here instead of as a press, so the window hears
// of the first click with false and then of the second with true.
void LayerCellWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || layer_ == 0) return;
  if (PictureRect().contains(event->position().toPoint()))
    window_.PictureClicked(layer_, event->modifiers(), true);
}

bool LayerCellWidget::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (layer_ != 0 && PictureRect().contains(help->pos())) {
      std::string name = window_.session().model().table()[layer_].name();
      if (name.size() > 79) name.resize(79);
      const QString text = name.empty() ? Message(kNoNameMessage)
                                        : QString::fromStdString(platform::Cp932ToUtf8(name));
      QToolTip::showText(help->globalPos(), text, this);
    } else {
      QToolTip::hideText();
    }
    // The tool tip event is taken even when there is nothing to show, so the base class does not
    // handle it again.
    return true;
  }
  return QWidget::event(event);
}

// --- The window.

LayerListWindow::LayerListWindow(LayerPreviewSession& session, QWidget* parent)
    : QDialog(parent), session_(session) {
  setWindowTitle(QStringLiteral("レイヤ一覧"));
  setSizeGripEnabled(false);
  tool_bar_ = new QToolBar(this);
  tool_bar_->setIconSize(QSize(16, 16));
  const LayerPreviewSettings& s = session_.settings();
  for (std::size_t i = 0; i < kToolCommands.size(); ++i) {
    // Separators close the groups [0-2], [3-5], [6-7], [8-10], [11].
    if (i == 3 || i == 6 || i == 8 || i == 11 || i == 12) tool_bar_->addSeparator();
    const int command = kToolCommands[i];
    QAction* action = tool_bar_->addAction(ToolIcon(static_cast<int>(i)), Message(kToolTips[i]));
    action->setToolTip(Message(kToolTips[i]));
    action->setData(command);
    const bool check = i >= 6 && i <= 10;
    action->setCheckable(check);
    if (command == 33054) action->setChecked(s.name_edit);
    if (command == 33061) action->setChecked(s.fit_extents);
    if (command == 33062) action->setChecked(s.draw_frame);
    if (command == 33063) action->setChecked(s.list_all);
    // `triggered` is used rather than `toggled` because the setChecked calls above, or any later
    // ones from code, must not run the command.
    connect(action, &QAction::triggered, this, [this, command] { ToolCommand(command); });
  }
  grid_ = new QWidget(this);
  scroll_bar_ = new QScrollBar(Qt::Vertical, this);
  // Ignores the changes UpdateScrollRange makes itself; only a move by the user goes on to the
  // model.
  connect(scroll_bar_, &QScrollBar::valueChanged, this, [this](int value) {
    if (laying_out_) return;
    session_.model().ScrollTo(value);
    RefreshCells(false);
  });
  // While the thumb is dragged only the numbers follow; the pictures are
  // drawn when it is let go.
  connect(scroll_bar_, &QScrollBar::sliderPressed, this, [this] { thumb_tracking_ = true; });
  // The flag must drop before the refresh, and the refresh must be forced: the cells already hold
  // their final layers, so an unforced one would leave the blanks on screen.
  connect(scroll_bar_, &QScrollBar::sliderReleased, this, [this] {
    thumb_tracking_ = false;
    RefreshCells(true);
  });
  int width = 0, height = 0;
  LayerGridWindowSize(Metrics(), s.CellWidth(), s.CellHeight(), session_.model().columns(),
                      session_.model().rows(), &width, &height);
  RebuildCells();
  // Never smaller than one cell.
  int min_width = 0, min_height = 0;
  LayerGridWindowSize(Metrics(), s.CellWidth(), s.CellHeight(), 1, 1, &min_width, &min_height);
  setMinimumSize(min_width, min_height);
  resize(width, height);
  // A window not yet shown gets its resize event only when it appears, so the children are placed
  // here directly.
  LayOut();
}

LayerListWindow::~LayerListWindow() = default;

// Describes the client area, to match width(), height() and resize(), which leave out the window
// frame. The fixed 16 and 26 stand in while the scroll bar or tool bar does not exist yet.
LayerGridMetrics LayerListWindow::Metrics() const {
  LayerGridMetrics m;
  m.scroll_bar = scroll_bar_ ? scroll_bar_->sizeHint().width() : 16;
  m.tool_bar = GridTop();
  // The window's own client area: no caption and no edges inside it.
  m.caption = 0;
  m.edge_x = m.edge_y = 0;
  if (const QScreen* screen = this->screen()) {
    m.screen_width = screen->availableGeometry().width();
    m.screen_height = screen->availableGeometry().height();
  }
  return m;
}

int LayerListWindow::GridTop() const { return tool_bar_ ? tool_bar_->sizeHint().height() : 26; }

// Returns null for an unknown id; ToolCommand then takes the button as unchecked.
QAction* LayerListWindow::ToolAction(int command) const {
  for (QAction* action : tool_bar_->actions())
    if (!action->isSeparator() && action->data().toInt() == command) return action;
  return nullptr;
}

// Layer 0 finds nothing, because it marks an empty cell and several cells can have it.
LayerCellWidget* LayerListWindow::CellOf(int layer) const {
  for (LayerCellWidget* cell : cells_)
    if (cell->layer() == layer && layer != 0) return cell;
  return nullptr;
}

// Adds or removes cells at the end until there are columns times rows, keeping the others with
// their edit boxes. New cells have no place until LayOut runs, so every caller must follow with
// it.
void LayerListWindow::RebuildCells() {
  const CLayerPreviewModel& m = session_.model();
  const int count = m.columns() * m.rows();
  while (static_cast<int>(cells_.size()) > count) {
    delete cells_.back();
    cells_.pop_back();
  }
  while (static_cast<int>(cells_.size()) < count) {
    auto* cell = new LayerCellWidget(*this, grid_);
    // A child added to a window already on screen stays hidden until it is shown.
    cell->show();
    cells_.push_back(cell);
  }
  UpdateScrollRange();
  RefreshCells(true);
}

void LayerListWindow::UpdateScrollRange() {
  const CLayerPreviewModel& m = session_.model();
  // setRange can clamp the value and setValue can change it; either would signal valueChanged, and
  // the flag keeps that from scrolling the model halfway through the update.
  laying_out_ = true;
  scroll_bar_->setRange(0, m.ScrollMax());
  scroll_bar_->setPageStep(m.rows());
  scroll_bar_->setValue(m.scroll());
  scroll_bar_->setEnabled(m.ScrollMax() > 0);
  laying_out_ = false;
}

void LayerListWindow::RefreshCells(bool force) {
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    cells_[i]->SetLayer(session_.model().LayerInCell(static_cast<int>(i)), force);
    if (force) cells_[i]->update();
  }
}

void LayerListWindow::LayOut() {
  const LayerPreviewSettings& s = session_.settings();
  const LayerGridMetrics m = Metrics();
  const int top = GridTop();
  tool_bar_->setGeometry(0, 0, width(), top);
  // The bar spans from the top of the first row to the bottom of the last. With 3 rows, cells 60
  // high and a gap of 4, the grid is 4 + 3 * 64 = 196 high and the bar 196 - 8 = 188, which is 3 *
  // 60 + 2 * 4.
  const int grid_height = m.gap + session_.model().rows() * (s.CellHeight() + m.gap);
  scroll_bar_->setGeometry(width() - m.scroll_bar, top + m.gap, m.scroll_bar,
                           std::max(grid_height - 2 * m.gap, 1));
  grid_->setGeometry(0, top, std::max(width() - m.scroll_bar, 1), std::max(height() - top, 1));
  const int columns = session_.model().columns();
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    // Cells fill row by row: with 4 columns, cell 6 goes to column 2 of row 1. The model's columns
    // must be the ones the cells were built for.
    const int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
    cells_[i]->setGeometry(m.gap + c * (s.CellWidth() + m.gap), m.gap + r * (s.CellHeight() + m.gap),
                           s.CellWidth(), s.CellHeight());
  }
}

void LayerListWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const LayerPreviewSettings& s = session_.settings();
  int columns = 0, rows = 0;
  FitLayerGrid(Metrics(), s.CellWidth(), s.CellHeight(), width(), height(), &columns, &rows);
  CLayerPreviewModel& m = session_.model();
  if (columns != m.columns() || rows != m.rows()) {
    // The layer shown first stays in view.
    const int first = m.LayerInCell(0);
    m.SetGrid(columns, rows);
    if (first != 0) m.ScrollTo(m.RowOfLayer(first));
    RebuildCells();
  }
  LayOut();
  // The window snaps to whole cells once the size settles; the snapped size
  // gives the same grid, so this ends there.
  int snapped_width = 0, snapped_height = 0;
  LayerGridWindowSize(Metrics(), s.CellWidth(), s.CellHeight(), columns, rows, &snapped_width,
                      &snapped_height);
  if (QSize(snapped_width, snapped_height) != size()) {
    // Put off until the event loop runs, so the window is not resized from inside its own resize
    // event. The size is worked out anew then, so when several of these are queued, the later ones
    // find nothing left to do.
    QTimer::singleShot(0, this, [this] {
      const LayerPreviewSettings& now = session_.settings();
      int w = 0, h = 0;
      LayerGridWindowSize(Metrics(), now.CellWidth(), now.CellHeight(),
                          session_.model().columns(), session_.model().rows(), &w, &h);
      if (QSize(w, h) != size()) resize(w, h);
    });
  }
}

void LayerListWindow::wheelEvent(QWheelEvent* event) {
  CLayerPreviewModel& m = session_.model();
  // Moves one row per event whatever the size of the turn, and does nothing at either end of the
  // list.
  const int delta = event->angleDelta().y();
  if (delta < 0 && m.scroll() < m.ScrollMax())
    m.ScrollTo(m.scroll() + 1);
  else if (delta > 0 && m.scroll() > 0)
    m.ScrollTo(m.scroll() - 1);
  else
    return;
  UpdateScrollRange();
  RefreshCells(false);
}

// Each layer has one cached image, so asking for another size replaces it. The model is asked with
// the frame and extents settings as well as the size, so changing any of them has the layer drawn
// again.
QImage LayerListWindow::Picture(int layer, int width, int height) {
  CLayerPreviewModel& m = session_.model();
  const LayerPreviewSettings& s = session_.settings();
  if (layer < 1 || layer > 255) return {};
  if (cache_usable_ && !cache_[layer].isNull() &&
      m.PictureValid(layer, s.draw_frame, s.fit_extents, width, height))
    return cache_[layer];
  bool finished = false;
  QImage image = RenderLayerPicture(session_.doc(), session_.CellTransform(layer, width, height),
                                    session_.CellFlags(layer), s.draw_frame, &finished);
  if (image.isNull()) {
    if (cache_usable_) {
      // Nothing turns the cache on again, so the message appears once per window, and later
      // pictures are drawn afresh at every paint. The flag is cleared before the message, so a
      // repaint meanwhile cannot raise a second one.
      cache_usable_ = false;
      platform::ShowMessage(kNoBitmapMessage);
    }
    return image;
  }
  // Only a finished pass is kept as the layer's picture.
  if (cache_usable_ && finished) {
    cache_[layer] = image;
    m.StorePicture(layer, s.draw_frame, s.fit_extents, width, height);
  }
  return image;
}

void LayerListWindow::HeaderClicked(int layer, int button) {
  CLayerPreviewModel& m = session_.model();
  switch (button) {
    case 0: m.ToggleHidden(layer); break;
    case 1: m.ToggleLock(layer); break;
    default: m.SetCurrentLayer(layer); break;
  }
  // All cells are repainted, not just the clicked one, because making a layer current also takes
  // the mark off another cell.
  for (LayerCellWidget* cell : cells_) cell->update();
}

void LayerListWindow::PictureClicked(int layer, Qt::KeyboardModifiers modifiers,
                                     bool double_click) {
  // Outside selection mode only a double click counts, and it opens the layer information dialog.
  // In selection mode the double click flag is ignored, so two quick clicks act as two selection
  // clicks.
  if (!session_.selection_mode()) {
    if (!double_click) return;
    // Declared before the dialog, which keeps a reference to it, so it is destroyed after the
    // dialog.
    CLayerInfoModel info(session_, layer);
    LayerInfoWindow dialog(info, frameGeometry(), this);
    dialog.exec();
    for (LayerCellWidget* cell : cells_) cell->update();
    return;
  }
  if (session_.SelectionClick(layer, modifiers & Qt::ShiftModifier,
                              modifiers & Qt::ControlModifier)) {
    // A true result from SelectionClick has the scroll range read again and every cell given its
    // layer anew, range first.
    UpdateScrollRange();
    RefreshCells(true);
  }
  for (LayerCellWidget* cell : cells_) cell->update();
}

void LayerListWindow::RightClicked() {
  if (!session_.selection_mode()) return;
  session_.model().ClearSelection();
  for (LayerCellWidget* cell : cells_) cell->update();
}

void LayerListWindow::ToolCommand(int command) {
  using Action = CLayerPreviewModel::FlagAction;
  CLayerPreviewModel& m = session_.model();
  LayerPreviewSettings& s = session_.settings();
  QAction* action = ToolAction(command);
  // Qt flips a checkable button before it signals `triggered`, so this is already the new state.
  const bool checked = action && action->isChecked();
  switch (command) {
    case 32771: m.ApplyFlagAction(Action::kShowAll, session_.selection_mode()); break;
    case 32772: m.ApplyFlagAction(Action::kHideAll, session_.selection_mode()); break;
    case 32773: m.ApplyFlagAction(Action::kInvertDisplay, session_.selection_mode()); break;
    case 32775: m.ApplyFlagAction(Action::kLockAll, session_.selection_mode()); break;
    case 32776: m.ApplyFlagAction(Action::kUnlockAll, session_.selection_mode()); break;
    case 32777: m.ApplyFlagAction(Action::kInvertLock, session_.selection_mode()); break;
    case 32778: session_.SetSelectionMode(checked); break;
    case 33054:
      s.name_edit = checked;
      for (LayerCellWidget* cell : cells_) cell->ShowNameEdit(checked);
      break;
    // This setting and the next need no more than the repaint at the end: Picture passes them to
    // the validity test, and images made under the old setting are drawn again.
    case 33061: s.fit_extents = checked; break;
    case 33062: s.draw_frame = checked; break;
    case 33063:
      session_.SetListAll(checked);
      UpdateScrollRange();
      RefreshCells(true);
      break;
    case 33060:
      // With the new cell size, the window size for the present grid is found first, then the grid
      // that fits that size, and then the size for that grid. The model gets the grid before the
      // window is resized, so the resize event finds it in place.
      if (session_.RunOptions()) {
        int width = 0, height = 0;
        LayerGridWindowSize(Metrics(), s.CellWidth(), s.CellHeight(), m.columns(), m.rows(),
                            &width, &height);
        int columns = 0, rows = 0;
        FitLayerGrid(Metrics(), s.CellWidth(), s.CellHeight(), width, height, &columns, &rows);
        m.SetGrid(columns, rows);
        LayerGridWindowSize(Metrics(), s.CellWidth(), s.CellHeight(), columns, rows, &width,
                            &height);
        RebuildCells();
        int min_width = 0, min_height = 0;
        LayerGridWindowSize(Metrics(), s.CellWidth(), s.CellHeight(), 1, 1, &min_width,
                            &min_height);
        // Set before resize, because the old minimum could hold the window larger than the new
        // cells need.
        setMinimumSize(min_width, min_height);
        resize(width, height);
        // Needed even after resize, since an unchanged window size brings no resize event.
        LayOut();
      }
      break;
    // Returns at once, as the closing window needs no repaint.
    case 1: accept(); return;
    default: break;
  }
  for (LayerCellWidget* cell : cells_) cell->update();
}

void InstallLayerListWindow() {
  SetLayerPreviewWindowRunner([](LayerPreviewSession& session) {
    // The window lives on the stack and runs modally, so it is gone before the runner returns and
    // cannot outlast the session it refers to.
    LayerListWindow window(session, QApplication::activeWindow());
    window.exec();
  });
  ui::DialogWidget::SetPictureFactory(
      kLayerMoveTemplate,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        // The cast is valid only because the factory is registered for the move dialog's template;
        // under another template the model would be of a different type.
        auto& dialog = static_cast<CLayerMoveDlg&>(model);
        const auto& pictures = CLayerMoveDlg::kPictures;
        const auto at = std::find(pictures.begin(), pictures.end(), control.id);
        if (at == pictures.end()) return nullptr;
        const int picture = static_cast<int>(at - pictures.begin());
        return new LayerPictureWidget(
            dialog.doc(),
            [&dialog, picture](int width, int height, view::ViewTransform* t,
                               view::PictureLayerFlags* flags) {
              *flags = dialog.PictureFlags(picture);
              *t = LayerPictureTransform(dialog.doc(), dialog.picture_base, *flags, width, height,
                                         dialog.fit_extents);
              return true;
            },
            parent);
      });
}

}  // namespace commands::layer
