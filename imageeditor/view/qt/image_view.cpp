/*
 * Shows one document's image in a scrolling, zooming window and turns mouse, keys and commands
 * into changes of that document. A press starts one of four trackers or goes to the installed
 * dispatch, moves feed the active tracker, and the release hands its result to a stored callback
 * or applies it here. Painting composes image, selection, grid, marquee and tracker outlines in a
 * reused buffer before copying it to the screen. All views share one marquee clock that animates
 * the view last activated, so anything that shifts or changes the selection must mark the outline
 * stale.
 */
#include "imageeditor/view/qt/image_view.h"

#include <algorithm>
#include <cstring>

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtCore/QDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QScrollBar>

#include "imageeditor/image_window_dialogs.h"
#include "imageeditor/processing/colour/qt/clipboard_source.h"
#include "imageeditor/qt/main_frame.h"
#include "imageeditor/view/image_command_route.h"
#include "imageeditor/status_texts.h"
#include "imageeditor/view/marquee.h"
#include "imageeditor/view/qt/file_prompt_dialog.h"
#include "imageeditor/view/selection_ops.h"
#include "ui/modal_dialog.h"
#include "ui/qt/qt_canvas.h"

using namespace imageeditor;

namespace {

// A DibRect excludes its right and bottom edges, so the differences are the width and height.
QRect ToQRect(const DibRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
// QRect::right() is the last column inside, hence the + 1: left 10 and width 5 give right() 14 and
// an excluded edge of 15.
DibRect ToDibRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }
ViewPoint ToPoint(const QPoint& p) { return {p.x(), p.y()}; }

// The one marquee of the program: its timer, its state and the view it
// draws in.
struct MarqueeClock {
  QTimer* timer = nullptr;
  // Becomes null by itself when the view is destroyed, so a later tick finds no view and does
  // nothing.
  QPointer<CQRXView> active;
  MarqueeState state;
};

// Created at the first call and shared by all views; it is used only from the GUI thread's events.
MarqueeClock& Clock() {
  static MarqueeClock clock;
  return clock;
}

// The clipboard as the copy command fills it: "image/bmp" (a bitmap file),
// an image, and the mask under its private format.
class QtClipboardTarget : public ClipboardTarget {
 public:
  // Starts a fresh set of formats. The Put methods write into it, so they are valid only between
  // Open and Close.
  bool Open() override {
    data_ = new QMimeData;
    return QGuiApplication::clipboard() != nullptr;
  }
  // The clipboard takes ownership of the data here, and the pointer is dropped so it is not used
  // again. All formats appear at once.
  void Close() override {
    if (data_) QGuiApplication::clipboard()->setMimeData(data_);
    data_ = nullptr;
  }
  // Nothing to do: setMimeData in Close replaces the clipboard's whole content.
  void Clear() override {}
  // Offers the picture twice, as the bytes of a bitmap file and as a Qt image, so programs that
  // know only one of them can paste it.
  void PutPicture(const HDIB& picture) override {
    QByteArray file;
    const DibLayout l = LayoutOf(picture);
    const std::uint32_t size = static_cast<std::uint32_t>(14 + picture.size());
    // The DIB in memory lacks the 14-byte file header, so it is built here. The total size and the
    // offset of the pixels both count it: pixels at offset 40 in the DIB are at 54 in the file.
    file.resize(14);
    std::uint8_t* h = reinterpret_cast<std::uint8_t*>(file.data());
    h[0] = 'B', h[1] = 'M';
    WriteLe32(h + 2, size);
    WriteLe32(h + 6, 0);
    WriteLe32(h + 10, static_cast<std::uint32_t>(14 + l.pixel_offset));
    file.append(reinterpret_cast<const char*>(picture.data()), static_cast<qsizetype>(picture.size()));
    data_->setData("image/bmp", file);
    data_->setImageData(ui::DibToImage(picture.data(), picture.size()));
  }
  void PutSelectionMask(const HDIB& mask) override {
    data_->setData(kSelectionMaskFormat,
                   QByteArray(reinterpret_cast<const char*>(mask.data()),
                              static_cast<qsizetype>(mask.size())));
  }

 private:
  // Owned by this object from Open until Close passes it to the clipboard.
  QMimeData* data_ = nullptr;
};

class CursorPlacement : public PastePlacement {
 public:
  explicit CursorPlacement(CQRXView& view) : view_(view) {}
  ViewPoint CursorImagePoint() override {
    // Only the part of the client area that the image covers counts as visible, so a small image
    // in a large window does not accept points beside it.
    const ViewGeometry g = view_.Geometry();
    const DibRect visible =
        IntersectRects({0, 0, g.client_width, g.client_height}, g.ContentClientRect());
    ViewPoint p = ToPoint(view_.viewport()->mapFromGlobal(QCursor::pos()));
    // Tested in client coordinates, with right and bottom excluded. A cursor elsewhere is replaced
    // by the middle of the visible part: for 0 to 400 by 0 to 300 that is (200, 150).
    if (p.x < visible.left || p.y < visible.top || p.x >= visible.right || p.y >= visible.bottom)
      p = {(visible.left + visible.right) / 2, (visible.top + visible.bottom) / 2};
    return g.ClientToImage(p);
  }

 private:
  CQRXView& view_;
};

}  // namespace

CQRXView::CQRXView(QrxAppState& app, QWidget* parent) : CQRXImageWindow(app, parent), app_(&app) {
  // Without tracking, Qt reports moves only while a button is down; the tool cursor and a paste
  // that follows the mouse need them all the time.
  viewport()->setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  MarqueeClock& clock = Clock();
  // The first view starts the clock for the whole program. The timer belongs to the application
  // object, so it outlives the view that made it.
  if (!clock.timer) {
    clock.timer = new QTimer(QCoreApplication::instance());
    clock.timer->setInterval(500);
    QObject::connect(clock.timer, &QTimer::timeout, [] { CQRXView::MarqueeTimerTick(); });
    clock.timer->start();
  }
  // Static because their addresses go into the program's shared services, which are used after
  // this view has closed. They are installed only while no copy service is set.
  static QtClipboardTarget target;
  static QtClipboardSource source;
  if (!app.services.copy_selection_to_clipboard) InstallSelectionServices(app.services, &target, &source);
  Activate();
}

CQRXView::~CQRXView() {
  // The clone brush must not mark a closed view.
  if (app_->paint.clone_view == this) app_->paint.clone_view = nullptr;
}

// Makes this the view whose marquee moves. The shared state holds a single outline, which was
// built for another view, so it has to be rebuilt; repeating the call for the active view costs
// nothing.
void CQRXView::Activate() {
  MarqueeClock& clock = Clock();
  if (clock.active != this) {
    clock.active = this;
    marquee_stale_ = true;
  }
}

QRect CQRXView::marquee_rect() const { return ToQRect(marquee_rect_); }

// A snapshot of zoom, scroll position, image and client size, taken anew for each use because each
// of them can change between events. One step serves both axes, as StoreZoomStep sets them equal.
ViewGeometry CQRXView::Geometry() const {
  ViewGeometry g;
  g.step = GetZoomFactors().x();
  const QPoint scroll = GetScrollUnits();
  g.scroll_x = scroll.x(), g.scroll_y = scroll.y();
  // document() is not a const method, hence the cast; the document is only read.
  g.image_width = static_cast<int>(const_cast<CQRXView*>(this)->document().width);
  g.image_height = static_cast<int>(const_cast<CQRXView*>(this)->document().height);
  g.client_width = viewport()->width(), g.client_height = viewport()->height();
  return g;
}

bool CQRXView::HasSelection() const {
  return !IsEmptyRect(const_cast<CQRXView*>(this)->document().selection_rect);
}

void CQRXView::StoreZoomStep(int step) { SetZoomFactors(step, step, false); }

// The plain form asks the base class for neither of its options; the overload with auto_zoom is a
// separate request with other arguments.
bool CQRXView::FitFrameToContent() { return CZScrollView::FitFrameToContent(false, false, 0); }

void CQRXView::SetContentSize(std::uint32_t width, std::uint32_t height) {
  CZScrollView::SetContentSize(static_cast<int>(width), static_cast<int>(height), false);
}

bool CQRXView::FitFrameToContent(bool auto_zoom) {
  return CZScrollView::FitFrameToContent(true, auto_zoom, -16);
}

void CQRXView::ShowProgressText(const std::string& text) {
  // Kept on the document, whose window shows it again when it comes back.
  document().job_status_text = text;
  emit progressText(QString::fromStdString(text));
}

void CQRXView::ShowProgress(int percent) {
  // Only a change of the document's percentage reaches the status bar.
  CQRXDoc& doc = document();
  // Only the low 16 bits are compared, so values that differ by a multiple of 65536 count as the
  // same percentage.
  if (static_cast<std::int16_t>(percent) == static_cast<std::int16_t>(doc.job_percentage)) return;
  doc.job_percentage = percent;
  emit progressChanged(percent);
}

void CQRXView::OnZoomChanged(int scale_x, int scale_y) {
  TitleChanged();
  CZScrollView::OnZoomChanged(scale_x, scale_y);
}

// The outline depends on the zoom step and the title shows it, so both are renewed along with the
// picture.
void CQRXView::ZoomShown() {
  marquee_stale_ = true;
  viewport()->update();
  TitleChanged();
  emit zoomShown(zoom_step());
}

bool CQRXView::SetZoom(int step, const ViewPoint* anchor) {
  // Read at each call, so a changed setting applies to the next zoom without reopening the view.
  const platform::Profile& s = *app_->settings;
  ZoomSettings settings{s.GetInt("Window", "FitOnZoomIn", 1) != 0,
                        s.GetInt("Window", "FitOnZoomOut", 1) != 0};
  // The qualified name picks the free function; a plain SetZoom would call this method again. It
  // works on this view through the reference it is given.
  return imageeditor::SetZoom(*this, step, anchor, settings);
}

// Returns whether the position would change, and with do_scroll false only answers that. The
// target is clamped: at 90 of at most 100, a dx of 20 moves to 100, and the next call with it
// returns false if the other axis is at rest too.
bool CQRXView::ScrollBy(int dx, int dy, bool do_scroll) {
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  const int x = std::clamp(h->value() + dx, h->minimum(), h->maximum());
  const int y = std::clamp(v->value() + dy, v->minimum(), v->maximum());
  if (x == h->value() && y == v->value()) return false;
  if (do_scroll) {
    h->setValue(x);
    v->setValue(y);
  }
  return true;
}

void CQRXView::ShowPosition(const DibRect& r) {
  emit positionText(QString::fromStdString(SelectionPositionText(r.left, r.top, r.right, r.bottom)));
}

// A hint is a rectangle in image coordinates and repaints just its place on screen. Null means
// that anything may have changed, including the image size and the title.
void CQRXView::UpdateAllViews(const DibRect* hint) {
  CQRXDoc& doc = document();
  marquee_stale_ = true;
  if (!hint) {
    CZScrollView::SetContentSize(static_cast<int>(doc.width), static_cast<int>(doc.height));
    TitleChanged();
    viewport()->update();
    return;
  }
  viewport()->update(ToQRect(UpdateHintToClient(Geometry(), *hint)));
}

void CQRXView::RedrawImageRect(const DibRect* rect) { UpdateAllViews(rect); }

// `path` is written only when a file was chosen; on Cancel it keeps its value.
bool CQRXView::PromptFile(FilePrompt kind, const std::string& folder, std::string* path) {
  QFileDialog dialog(this);
  SetUpFilePromptDialog(dialog, kind, folder);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  *path = dialog.selectedFiles().first().toStdString();
  return true;
}

void CQRXView::TitleChanged() {
  CQRXDoc& doc = document();
  const QString title =
      QString::fromStdString(FrameTitle(doc.title, 0, doc.IsModified(), zoom_step()));
  setWindowTitle(title);
  // In the multi-document area the visible caption belongs to the surrounding subwindow, so that
  // one is set as well.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->setWindowTitle(title);
}

void CQRXView::MarqueeTimerTick() {
  MarqueeClock& clock = Clock();
  if (clock.active) clock.active->TickMarquee();
}

// One step of the animation: finds where the outline lies now, advances the stripes and asks for a
// repaint. The drawing itself happens in paintEvent.
void CQRXView::TickMarquee() {
  CQRXDoc& doc = document();
  if (!marquee_enabled_ || IsEmptyRect(doc.selection_rect) || !doc.selection_mask) {
    // Repaints the place where the outline was, so it disappears. The rectangle is emptied next,
    // so later ticks without a marquee do not repaint again.
    if (!IsEmptyRect(marquee_rect_)) viewport()->update(ToQRect(marquee_rect_));
    marquee_rect_ = {};
    return;
  }
  MarqueeState& state = Clock().state;
  // Two sources make the outline stale: this view, by scrolling or zooming, and the document, when
  // its selection changed. Both flags are cleared once the tick has dealt with them.
  const bool was_stale = marquee_stale_ || doc.selection_changed;
  bool stale = was_stale;
  marquee_rect_ = MarqueeTick(state, Geometry(), doc.selection_rect, doc.selection_mask, &stale);
  marquee_stale_ = doc.selection_changed = false;
  // The stripes repeat every 8 pixels, so the phase runs from 0 to 7 and starts over.
  state.phase = (state.phase + 1) % 8;
  if (!IsEmptyRect(marquee_rect_)) viewport()->update(ToQRect(marquee_rect_));
}

// The outline covers only the visible part of the selection, which scrolling changes.
void CQRXView::scrollContentsBy(int dx, int dy) {
  marquee_stale_ = true;
  CZScrollView::scrollContentsBy(dx, dy);
}

void CQRXView::paintEvent(QPaintEvent* event) {
  const QRect area = event->rect();
  // Every paint draws into the one buffer, grown to the largest area
  // painted so far: a whole-window repaint neither allocates nor faults in
  // megabytes of fresh memory each time.
  if (paint_buffer_.width() < area.width() || paint_buffer_.height() < area.height())
    paint_buffer_ = QImage(std::max(area.width(), paint_buffer_.width()),
                           std::max(area.height(), paint_buffer_.height()), QImage::Format_RGB32);
  // A header over the buffer's memory, not a copy: the tile has the size of the painted area but
  // keeps the longer rows of the buffer. The buffer must therefore not be replaced while the tile
  // is in use.
  QImage tile(paint_buffer_.bits(), area.width(), area.height(), paint_buffer_.bytesPerLine(),
              QImage::Format_RGB32);
  // The row stride is given in 32-bit pixels, hence the division by 4. The last two values place
  // the tile's first pixel in client coordinates.
  PixelBuffer out{reinterpret_cast<std::uint32_t*>(tile.bits()), area.width(), area.height(),
                  static_cast<int>(tile.bytesPerLine() / 4), area.left(), area.top()};
  CQRXDoc& doc = document();
  const ViewGeometry g = Geometry();
  DrawRequest q;
  q.fill_with_brush = true;
  const QColor dark = palette().color(QPalette::Dark);
  // The top byte is unused in RGB32 but Qt expects it to be 0xFF.
  q.background.fill(dark.rgb() | 0xFF000000u);
  q.paint = ToDibRect(area);
  q.selection = doc.selection_rect;
  q.selection_mask = &doc.selection_mask;
  q.floating = doc.floating;
  q.floating_image = &doc.floating_image;
  // During a drag the document still holds the old position, so the floating picture is drawn at
  // the tracker's. Only the corner is taken from there; the size comes from the document, so
  // rounding at a zoom step cannot stretch the picture.
  if (drag_.active() && doc.floating) {
    const DibRect now = g.ClientRectToImage(drag_.Current());
    q.selection = {now.left, now.top, now.left + RectWidth(doc.selection_rect),
                   now.top + RectHeight(doc.selection_rect)};
  }
  q.mask_view_type = app_->tools.mask_view_type;
  // With an image set aside and no mask channel, the two change roles: the image set aside is the
  // picture and the document's current image is its mask. Otherwise image and mask channel are
  // used as they are.
  if (view_through_mask_ && doc.image_aside && !doc.mask_channel) {
    q.image = &doc.image_aside;
    q.mask = &doc.image;
    q.mask_view = true;
    q.grey = doc.grey_aside;
  } else {
    q.image = &doc.image;
    q.mask = &doc.mask_channel;
    q.mask_view = view_through_mask_;
    q.grey = doc.grey;
  }
  DrawImage(q, g, out, scratch_);
  // Drawn after the image, which would otherwise cover the grid.
  if (app_->settings->GetInt("General", "ViewGrid", 0) != 0)
    DrawPixelGrid(out, q.drawn, g.step, q.paint);
  // The marquee: the outline of the last tick with the current phase.
  MarqueeClock& clock = Clock();
  // Only the active view may use the shared outline, as it was built for that view's geometry. It
  // stays hidden during a drag, when the selection on screen is no longer where the outline was
  // made.
  if (clock.active == this && marquee_enabled_ && !drag_.active() &&
      !IsEmptyRect(IntersectRects(marquee_rect_, q.paint)) && clock.state.valid) {
    MarqueeState& s = clock.state;
    // A repaint must draw the whole outline without moving it. So it starts at row 0, passes no
    // function that could stop it, and then restores phase and row, since finishing a pass
    // advances the phase. Otherwise each repaint would make the stripes jump.
    const int phase = s.phase, row = s.next_row;
    s.next_row = 0;
    PaintMarquee(s, out, marquee_rect_, {});
    s.phase = phase, s.next_row = row;
  }
  DrawTrackers(tile, area);
  QPainter painter(viewport());
  painter.drawImage(area.topLeft(), tile);
}

// Draws the outlines of the running trackers into the tile, over everything else. The tile is
// composed anew at each paint, so old outlines need no erasing.
void CQRXView::DrawTrackers(QImage& tile, const QRect& area) {
  QPainter p(&tile);
  // From here on coordinates are those of the viewport, although the tile starts at the painted
  // area's corner.
  p.translate(-area.topLeft());
  // Inverts the pixels below, so the lines show on light and dark images alike; the pen's colour
  // has no effect.
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  p.setPen(QPen(Qt::black, 0));
  p.setBrush(Qt::NoBrush);
  if (selection_tracker_.active()) {
    const QRect r = ToQRect(NormalisedRect(selection_tracker_.Outline()));
    // Types 0 and 1 are rectangles, 2 and up ellipses. The rectangle is made one smaller because
    // drawRect with a thin pen covers one more pixel than the width and height it is given.
    if (selection_tracker_.type() >= 2)
      p.drawEllipse(r);
    else
      p.drawRect(r.adjusted(0, 0, -1, -1));
  }
  // A floating picture dragged as a picture is already painted at its new place, so it gets no
  // frame.
  if (drag_.active() && (!document().floating || !drag_.picture_mode()))
    p.drawRect(ToQRect(drag_.Current()).adjusted(0, 0, -1, -1));
  if (shape_tracker_.active()) {
    const ViewPoint a = shape_tracker_.anchor(), c = shape_tracker_.corner();
    // Kind 4 is a line and keeps its direction, so its corners are not normalised; kinds 2 and 3
    // are ellipses and the lower ones rectangles.
    if (shape_tracker_.kind() == 4) {
      p.drawLine(a.x, a.y, c.x, c.y);
    } else {
      const QRect r = ToQRect(NormalisedRect({a.x, a.y, c.x, c.y}));
      if (shape_tracker_.kind() >= 2)
        p.drawEllipse(r);
      else
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
  }
  if (freehand_.active()) {
    // The points are kept in image coordinates and converted at each paint, so the stroke stays on
    // the image when the view scrolls. Starting at 1 joins neighbours and draws nothing for a
    // single point.
    const ViewGeometry g = Geometry();
    const auto& pts = freehand_.points();
    for (std::size_t i = 1; i < pts.size(); ++i) {
      const ViewPoint a = g.ImageToClient(pts[i - 1]), b = g.ImageToClient(pts[i]);
      p.drawLine(a.x, a.y, b.x, b.y);
    }
  }
}

// Starts a selection drag for a caller that wants the rectangle itself. The stored callback is
// also what tells mouseReleaseEvent not to apply the selection on its own.
void CQRXView::TrackSelectionShape(ViewPoint client, int type,
                                   std::function<void(const DibRect&)> done) {
  selection_tracker_.Press(*this, client, type);
  selection_done_ = std::move(done);
  viewport()->grabMouse();
}

void CQRXView::TrackFreehand(ViewPoint client,
                             std::function<void(const DibRect&, const std::vector<ViewPoint>&)> done) {
  // A refused press leaves neither a callback nor a mouse grab behind.
  if (!freehand_.Press(*this, client)) return;
  freehand_done_ = std::move(done);
  viewport()->grabMouse();
}

void CQRXView::TrackShape(ViewPoint client, int kind, bool constrain,
                          std::function<void(ViewPoint, ViewPoint)> done) {
  shape_tracker_.Press(*this, client, kind, constrain);
  shape_done_ = std::move(done);
  viewport()->grabMouse();
}

void CQRXView::DragSelection(ViewPoint client, bool floating,
                             std::function<void(const DibRect&)> done) {
  // The marquee stays off until the release, which turns it on again before calling `done`.
  marquee_enabled_ = false;
  drag_.Press(*this, client, document().selection_rect, floating);
  drag_done_ = std::move(done);
  viewport()->grabMouse();
}

void CQRXView::mouseDoubleClickEvent(QMouseEvent* event) {
  // A grabbed mouse means that a drag is in progress, which a second button must not disturb.
  if (QWidget::mouseGrabber()) return;
  if (dispatch_ && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) &&
      dispatch_->OnImageDoubleClick(*this, event->button(), event->modifiers(),
                                    ToPoint(event->position().toPoint())))
    return;
  // The press of a double-click the dispatch did not take acts as a press.
  mousePressEvent(event);
}

void CQRXView::focusInEvent(QFocusEvent* event) {
  Activate();
  CQRXImageWindow::focusInEvent(event);
}

// The order of the tests decides who gets the press: leaving the full-screen view, dropping a
// paste that follows the mouse, a running drag, the tool dispatch, and last the view's own
// selecting and moving.
void CQRXView::mousePressEvent(QMouseEvent* event) {
  const ViewPoint p = ToPoint(event->position().toPoint());
  Activate();
  // A left click on the image shown full-screen only leaves that view.
  if (event->button() == Qt::LeftButton) {
    if (auto* frame = qobject_cast<CQRXMainFrame*>(window()); frame && frame->full_screen_view()) {
      frame->SetFullScreenView(false);
      return;
    }
  }
  // Any button drops the pasted picture where it is. It could be moved partly outside until now,
  // so it is clipped to the image here, and the press does nothing else.
  if (following_paste_) {
    following_paste_ = false;
    document().ClipSelectionToImage();
    UpdateAllViews(nullptr);
    return;
  }
  if (QWidget::mouseGrabber()) return;
  if (event->button() == Qt::RightButton) {
    if (dispatch_) dispatch_->OnImageRButtonDown(*this, event->modifiers(), p);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  if (dispatch_ && dispatch_->OnImageLButtonDown(*this, event->modifiers(), p)) return;
  // Without a tool palette: select, or move the selection when the press is
  // inside it.
  CQRXDoc& doc = document();
  // The selection is stored in image pixels, so the press is converted before the test; right and
  // bottom edges are outside.
  const ViewPoint image = Geometry().ClientToImage(p);
  const DibRect& s = doc.selection_rect;
  if (!IsEmptyRect(s) && image.x >= s.left && image.x < s.right && image.y >= s.top &&
      image.y < s.bottom) {
    marquee_enabled_ = false;
    drag_.Press(*this, p, s, doc.floating);
  } else {
    int type = app_->tools.selection_type;
    // Bit 0 is the constrained form of a shape: Shift turns type 0 into 1 and type 2 into 3. No
    // callback is set, so the release goes to FinishSelection.
    if (event->modifiers() & Qt::ShiftModifier) type |= 1;
    selection_tracker_.Press(*this, p, type);
  }
  viewport()->grabMouse();
}

void CQRXView::mouseMoveEvent(QMouseEvent* event) {
  const ViewPoint p = ToPoint(event->position().toPoint());
  if (following_paste_) {
    CQRXDoc& doc = document();
    const ViewPoint image = Geometry().ClientToImage(p);
    const DibRect old = doc.selection_rect;
    // Keeps the grabbed pixel under the mouse: with a grab offset of 5, an old left of 20 and the
    // mouse at 40, the shift is 15 and the new left 35.
    doc.selection_rect = OffsetRect(old, image.x - follow_grab_.x - old.left,
                                    image.y - follow_grab_.y - old.top);
    UpdateAllViews(nullptr);
    return;
  }
  // At most one tracker gets the move, and the dispatch sees it only when none is active. The
  // setting is passed to those trackers that scroll at the window's edge.
  if (selection_tracker_.active())
    selection_tracker_.Move(*this, p, app_->settings->GetInt("General", "EdgeScrollSize", 6));
  else if (shape_tracker_.active())
    shape_tracker_.Move(*this, p, app_->settings->GetInt("General", "EdgeScrollSize", 6));
  else if (freehand_.active()) {
    freehand_.Move(*this, p);
    viewport()->update();
  } else if (drag_.active())
    drag_.Move(*this, p, app_->settings->GetInt("General", "EdgeScrollSize", 6));
  else if (dispatch_)
    dispatch_->OnImageMouseMove(*this, event->modifiers(), p);
}

// Ends the active drag. The branches with a stored callback come first; a selection or move
// without one was started by mousePressEvent and is applied by the later branches.
void CQRXView::mouseReleaseEvent(QMouseEvent*) {
  CQRXDoc& doc = document();
  // Let go before any callback runs, so a callback that opens a dialog does not find the mouse
  // still held by the view.
  if (QWidget::mouseGrabber() == viewport()) viewport()->releaseMouse();
  if (selection_tracker_.active() && selection_done_) {
    const DibRect rect = selection_tracker_.Release(*this);
    // Taken out and cleared before the call, so the callback may start another drag without its
    // new callback being wiped afterwards.
    auto done = std::move(selection_done_);
    selection_done_ = nullptr;
    marquee_stale_ = true;
    marquee_rect_ = {};
    done(rect);
    viewport()->update();
  } else if (shape_tracker_.active()) {
    const auto [a, b] = shape_tracker_.Release(*this);
    auto done = std::move(shape_done_);
    shape_done_ = nullptr;
    viewport()->update();
    if (done) done(a, b);
  } else if (freehand_.active()) {
    std::vector<ViewPoint> points;
    const DibRect rect = freehand_.Release(&points);
    auto done = std::move(freehand_done_);
    freehand_done_ = nullptr;
    marquee_stale_ = true;
    marquee_rect_ = {};
    viewport()->update();
    if (done) done(rect, points);
  } else if (drag_.active() && drag_done_) {
    const DibRect moved = drag_.Release(*this);
    auto done = std::move(drag_done_);
    drag_done_ = nullptr;
    // Set before the callback, so the marquee is on again whatever the callback does with the new
    // position.
    marquee_enabled_ = true;
    marquee_stale_ = true;
    marquee_rect_ = {};
    done(moved);
    viewport()->update();
  } else if (selection_tracker_.active()) {
    const int type = selection_tracker_.type();
    FinishSelection(selection_tracker_.Release(*this), type);
  } else if (drag_.active()) {
    const DibRect old = doc.selection_rect;
    const DibRect moved = drag_.Release(*this);
    // A floating picture always takes the tracker's rectangle; a plain selection changes only if
    // it really moved. Both are then clipped to the image.
    if (doc.floating) {
      doc.selection_rect = moved;
      doc.ClipSelectionToImage();
    } else if (!(moved == old)) {
      doc.selection_rect = moved;
      doc.ClipSelectionToImage();
    }
    marquee_enabled_ = true;
    marquee_stale_ = true;
    marquee_rect_ = {};
    UpdateAllViews(nullptr);
  }
}

void CQRXView::FinishSelection(const DibRect& rect, int type) {
  CQRXDoc& doc = document();
  // The floating picture is dealt with first, so the undo step for the selection is taken from the
  // state after that.
  if (doc.floating) doc.DefloatSelection(true);
  doc.SaveUndo(false, nullptr, kUndoSelection);
  const DibRect old = doc.selection_rect;
  // Cleared before the new one is made: an empty rectangle, as from a click without a drag, or a
  // mask that cannot be created leaves the document with no selection.
  doc.selection_rect = {};
  doc.selection_mask.reset();
  if (RectWidth(rect) > 0 && RectHeight(rect) > 0 &&
      !Failed(CreateDIB(&doc.selection_mask, static_cast<std::uint32_t>(RectWidth(rect)),
                        static_cast<std::uint32_t>(RectHeight(rect)), 8, true, 255, 255, 255))) {
    if (type >= 2) {
      // Ellipse and circle: only the pixels inside the ellipse.
      DibAccess a(doc.selection_mask);
      // Tests each pixel's centre. In a 4 x 4 mask the corner gives dx = dy = -0.75, a sum of
      // 1.125, and is cleared; its neighbour at x = 1 gives 0.625 and stays 255.
      const double rx = RectWidth(rect) / 2.0, ry = RectHeight(rect) / 2.0;
      for (std::uint32_t y = 0; y < a.height(); ++y)
        for (std::uint32_t x = 0; x < a.width(); ++x) {
          const double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry;
          if (dx * dx + dy * dy > 1.0) a.row(y)[x] = 0;
        }
    }
    // Set only with a mask of the same size in place, so rectangle and mask always match; clipping
    // comes after both are there.
    doc.selection_rect = rect;
  }
  doc.ClipSelectionToImage();
  marquee_stale_ = true;
  marquee_rect_ = {};
  UpdateAllViews(&old);
  UpdateAllViews(nullptr);
}

// Errors are reported here and also returned. The view is refreshed in either case.
Status CQRXView::Paste(bool transparent) {
  QtClipboardSource source;
  CursorPlacement placement(*this);
  const Status status = PasteAsNewSelection(document(), source, placement, transparent);
  if (Failed(status)) {
    ReportError(status);
  } else {
    document().SetModifiedFlag(true);
    // The picture follows the mouse until a button is pressed.
    CQRXDoc& doc = document();
    // Only a floating picture follows, and only if the mouse is over the view; otherwise it stays
    // where the placement put it.
    if (doc.floating && underMouse()) {
      following_paste_ = true;
      const ViewPoint at = Geometry().ClientToImage(ToPoint(viewport()->mapFromGlobal(QCursor::pos())));
      // The distance from the picture's corner to the mouse, in image pixels, which mouseMoveEvent
      // keeps constant.
      follow_grab_ = {at.x - doc.selection_rect.left, at.y - doc.selection_rect.top};
    }
  }
  marquee_stale_ = true;
  marquee_rect_ = {};
  UpdateAllViews(nullptr);
  return status;
}

// Shift, Ctrl or Alt pressed or let go over the image: the tool's cursor
// (and the colour under it) follow the keys without waiting for a move.
bool CQRXView::ModifierChanged(QKeyEvent* event) {
  // Replays the mouse's position to the dispatch as a move with the new modifiers. True only when
  // that was done; during a drag, or with the mouse elsewhere, the key goes on as usual.
  const int key = event->key();
  if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt) return false;
  if (!dispatch_ || QWidget::mouseGrabber()) return false;
  const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
  if (!viewport()->rect().contains(at)) return false;
  dispatch_->OnImageMouseMove(*this, event->modifiers(), {at.x(), at.y()});
  return true;
}

void CQRXView::keyReleaseEvent(QKeyEvent* event) {
  ModifierChanged(event);
  CQRXImageWindow::keyReleaseEvent(event);
}

void CQRXView::keyPressEvent(QKeyEvent* event) {
  if (ModifierChanged(event)) return;
  // During a drag other keys are swallowed, so they cannot scroll, zoom or delete under the
  // tracker.
  if (QWidget::mouseGrabber()) return;
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  const bool keypad = event->modifiers() & Qt::KeypadModifier;
  switch (event->key()) {
    case Qt::Key_Plus:
      if (keypad) {
        // At the last zoom step the key does nothing but still counts as handled. Plus and minus
        // outside the keypad go on to the base class.
        if (zoom_step() != kMaxZoomStep) SetZoom(ZoomStepIn(zoom_step()));
        return;
      }
      break;
    case Qt::Key_Minus:
      if (keypad) {
        if (zoom_step() != kMinZoomStep) SetZoom(ZoomStepOut(zoom_step()));
        return;
      }
      break;
    case Qt::Key_PageUp: v->triggerAction(QAbstractSlider::SliderPageStepSub); return;
    case Qt::Key_PageDown: v->triggerAction(QAbstractSlider::SliderPageStepAdd); return;
    // End and Home page sideways, to match Page Up and Page Down, which page vertically.
    case Qt::Key_End: h->triggerAction(QAbstractSlider::SliderPageStepAdd); return;
    case Qt::Key_Home: h->triggerAction(QAbstractSlider::SliderPageStepSub); return;
    case Qt::Key_Left: h->triggerAction(QAbstractSlider::SliderSingleStepSub); return;
    case Qt::Key_Right: h->triggerAction(QAbstractSlider::SliderSingleStepAdd); return;
    case Qt::Key_Up: v->triggerAction(QAbstractSlider::SliderSingleStepSub); return;
    case Qt::Key_Down: v->triggerAction(QAbstractSlider::SliderSingleStepAdd); return;
    case Qt::Key_Delete: {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      ClearSelection(document());
      QApplication::restoreOverrideCursor();
      return;
    }
    case Qt::Key_Escape:
      EscapePressed();
      return;
    default: break;
  }
  CQRXImageWindow::keyPressEvent(event);
}

void CQRXView::EscapePressed() {
  // While the frame shows the image full-screen, Esc leaves it; otherwise it
  // stops the document's running job at its next step.
  if (auto* frame = qobject_cast<CQRXMainFrame*>(window()); frame && frame->full_screen_view()) {
    frame->SetFullScreenView(false);
    return;
  }
  // Either route may be running the document's job, so both are asked; a route that is not
  // installed is skipped.
  for (const RoutedCommands which : {RoutedCommands::kImageMenu, RoutedCommands::kPlugins})
    if (ImageCommandRoute* route = InstalledImageCommandRoute(which)) route->CancelJob(document());
}

bool CQRXView::IsCommandEnabled(int id) const {
  const CQRXDoc& doc = const_cast<CQRXView*>(this)->document();
  // Asked before the general zoom test, which would answer true for any zoom command; actual size
  // is step 1 and is of no use there.
  if (id == kCmdActualSize) return zoom_step() != 1;
  if (ZoomStepOfCommand(id) != 0) return true;
  if (id == kCmdViewThroughMask) return doc.mask_channel || doc.mask_editing;
  if (id == kCmdFitWindow) return true;
  if (id == kCmdPasteAsNewSelection || id == kCmdPasteTransparent) {
    // The clipboard may have no data at all, hence the null test. A Qt image or a bitmap file is
    // enough.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasImage() || data->hasFormat("image/bmp"));
  }
  if (id == kCmdSplitChannels || id == kCmdCombineChannels) return true;
  if (id == kCmdImageInformation) return static_cast<bool>(doc.image);
  if (const auto routed = RoutedCommandsOf(id)) {
    const ImageCommandRoute* route = InstalledImageCommandRoute(*routed);
    // Commands that go through a route are off while the document is busy with a job, whatever the
    // route itself says.
    return route && !doc.IsBusy() && route->IsEnabled(id, doc);
  }
  return false;
}

bool CQRXView::IsCommandChecked(int id) const {
  return id == kCmdViewThroughMask && view_through_mask_;
}

// Returns whether the command was recognised, not whether it did something: a command that cannot
// run now still returns true.
bool CQRXView::OnCommand(int id) {
  if (const int step = ZoomStepOfCommand(id); step != 0) {
    SetZoom(step);
    return true;
  }
  CQRXDoc& doc = document();
  switch (id) {
    case kCmdViewThroughMask:
      // Switching off always works, while switching on needs a mask to look through, so the view
      // cannot get stuck in this mode when the mask is gone.
      if (view_through_mask_)
        view_through_mask_ = false;
      else if (doc.mask_channel || doc.mask_editing)
        view_through_mask_ = true;
      else
        return true;
      UpdateAllViews(nullptr);
      return true;
    case kCmdFitWindow:
      // A maximised or minimised frame has no size of its own to fit, so it is restored first.
      if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->showNormal();
      CZScrollView::FitFrameToContent(true, false, 0);
      return true;
    case kCmdPasteAsNewSelection: Paste(false); return true;
    case kCmdPasteTransparent: Paste(true); return true;
    case kCmdSplitChannels:
    case kCmdCombineChannels: return doc.OnCommand(id);
    case kCmdImageInformation: {
      if (!doc.image) return true;
      CImageInfoDlg dialog(doc.GetImageInformation());
      ui::RunModalDialog(dialog);
      return true;
    }
    default: break;
  }
  if (const auto routed = RoutedCommandsOf(id)) {
    ImageCommandRoute* route = InstalledImageCommandRoute(*routed);
    if (!route) return false;
    // The same conditions as in IsCommandEnabled, tested again at the moment of running, as a job
    // may have started since the menu was shown.
    if (!doc.IsBusy() && route->IsEnabled(id, doc)) route->Run(id, doc, *this);
    return true;
  }
  return false;
}
