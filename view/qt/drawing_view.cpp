#include "view/qt/drawing_view.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

#include "view/qt/color_pen_cache.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "fileio/linked_file_cache.h"
#include "fileio/native_drawing.h"
#include "platform/qt/window_activation.h"
#include "view/input/view_host.h"
#include "view/navigation/display_services.h"
#include "view/qt/drawing_view_input.h"
#include "view/qt/drawing_view_navigation.h"
#include "view/qt/drawing_view_picking.h"
#include "view/qt/qpainter_canvas.h"
#include "view/render/view_furniture.h"

namespace view {

namespace {

// The view the program's activation last went to: the 3D editing mode
// follows a change of view, not the same view getting the activation back
// when a dialog closes (3D editing switched on and the plan shown again in
// that view stays on).
const DrawingView* g_last_activated = nullptr;

// The stop source of a long drawing over the picture: at most every
// kPollMilliseconds it lets the events through that have arrived, with a
// filter over the whole application that turns a click, Escape or Space
// into the stop and uses up every input event and window close, so that
// nothing the user does runs inside the drawing.
class InputStopProbe : public CancelSource, public QObject {
 public:
  static constexpr int kPollMilliseconds = 40;

  bool StopRequested() override {
    if (stop_) return true;
    if (clock_.isValid() && clock_.elapsed() < kPollMilliseconds) return false;
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return false;
    app->installEventFilter(this);
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    app->removeEventFilter(this);
    clock_.start();
    return stop_;
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Space) stop_ = true;
        return true;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        stop_ = true;
        return true;
      case QEvent::KeyRelease:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletMove:
      case QEvent::TabletRelease:
        return true;
      case QEvent::Close:
        event->ignore();
        return true;
      default:
        return false;
    }
  }

 private:
  bool stop_ = false;
  QElapsedTimer clock_;
};

}  // namespace

class DrawingView::StopFlag : public CancelSource {
 public:
  bool StopRequested() override {
    if (!stop && probe != nullptr && probe->StopRequested()) stop = true;
    return stop;
  }
  bool stop = false;
  // Set while a 3D renderer draws the picture in one call: input is looked
  // at during the drawing, not only between slices.
  CancelSource* probe = nullptr;
};

DrawingView::DrawingView(ViewHost& host, document::COrvaneDoc& doc, QWidget* parent)
    : QWidget(parent), host_(host), doc_(doc), stop_(std::make_unique<StopFlag>()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  const WindowSettings settings = host.ViewWindowSettings();
  transform_ = ViewTransform::Initial(settings.PaperSizeX, settings.PaperSizeY,
                                      settings.PlotScale);
  transform_.search_dot = settings.SearchDot;
  paper_window_[0] = transform_.m_WinXMin, paper_window_[1] = transform_.m_WinYMin;
  paper_window_[2] = transform_.m_WinXMax, paper_window_[3] = transform_.m_WinYMax;
  painter_ = host.MakePainter(transform_, DrawingTables::FromDocument(doc));
  // Blocks read their definitions from the drawing, symbols and overlays
  // their drawings from the application's caches.
  painter_->document = &doc;
  painter_->linked_files = host.LinkedFiles();
  // Lights draw by the kinds of the drawing's light table.
  painter_->light_table = &doc.reference_expansion().tables;
  // The grid at the spacing snapping uses (spacing times the unit factor).
  draw_grid = [this](Canvas& c, unsigned color) {
    view::DrawGrid(c, nullptr, transform_, host_.GridSourcesOf(doc_), color);
  };
  // Field codes in texts show the facts of this drawing.
  painter_->text_fields = doc_.field_codes();
  painter_->record_extents = [this](const PrimitiveRecord* r, double box[6]) {
    doc_.GetRecordExtents(r, box[0], box[1], box[2], box[3], box[4], box[5]);
  };
  image_ = QImage(1, 1, QImage::Format_RGB32);
  image_.fill(ToQColor(settings.BackColor));
  doc_.AddView(this);
  setMouseTracking(true);
  input_ = std::make_unique<DrawingViewInput>(*this);
  // Clicks snap and rectangles select through the picking of this view.
  picking_ = std::make_unique<DrawingViewPicking>(host, doc, transform_);
  input_->SetSnapService(picking_.get());
  input_->SetSelectionService(picking_.get());
  input_->pick_entity = [this](double x, double y, int* member) {
    return picking_->PickEntityAt(x, y, member);
  };
  input_->picks = picking_.get();
  // The frame snaps only while the drawing shows it.
  picking_->paper_frame_shown = [this] {
    const fileio::DrawingSettings* s = drawing_settings ? drawing_settings() : nullptr;
    return s != nullptr && s->frame_shown != 0;
  };
  navigation_ = std::make_unique<DrawingViewNavigation>(*this);
}

DrawingView::~DrawingView() {
  if (g_last_activated == this) g_last_activated = nullptr;
  navigation_.reset();
  input_.reset();
  picking_.reset();
  pass_.reset();
  canvas_.reset();
  doc_.RemoveView(this);
}

void DrawingView::RefreshTables() {
  painter_->tables() = DrawingTables::FromDocument(doc_);
  const WindowSettings s = host_.ViewWindowSettings();
  painter_->kinds = {s.edit2d, s.edit3d, s.view2d, s.view3d};
  transform_.search_dot = s.SearchDot;
}

void DrawingView::InitialUpdate(const InitialWindowInput& input) {
  transform_.SetScreenRect(0, 0, std::max(width(), 1), std::max(height(), 1));
  const InitialWindow w = ChooseInitialWindow(input);
  const Box3 extent{doc_.extents()[0], doc_.extents()[1], doc_.extents()[2],
                    doc_.extents()[3], doc_.extents()[4], doc_.extents()[5]};
  transform_.m_nProjection = w.projection;
  if (w.fit_3d_model) {
    transform_.m_nAxonometricKind = 1;
    transform_.FitCameraToExtents(extent);
    transform_.SetupProjection(extent);
    transform_.ZoomExtents3D(extent);
  } else {
    if (w.projection != 0) transform_.SetupProjection(extent);
    transform_.SetWorldWindow(w.window[0], w.window[1], w.window[2], w.window[3], w.enlarge);
  }
  if (w.new_mode3d >= 0) host_.SetMode3D(w.new_mode3d);
  history_.Push(transform_);
  InvalidateView();
}

void DrawingView::InitialUpdate(const DrawingViewValues& drawing, const std::string& path) {
  transform_.SetScreenRect(0, 0, std::max(width(), 1), std::max(height(), 1));
  const HeaderViewFields header = ReadHeaderViewFields(
      doc_.header_block(), doc_.header_block() ? document::kHeaderBlockSize : 0);
  const WindowSettings s = host_.ViewWindowSettings();
  NewViewSettings settings;
  settings.nUse3d = s.nUse3d;
  settings.mode3d = s.Mode3D;
  settings.light_dir = {s.DefLightVx, s.DefLightVy, s.DefLightVz};
  const document::PageSettings& page = doc_.page_settings();
  const InitialWindowInput input =
      MakeInitialWindowInput(header, settings, path, page.paper_origin_x, page.paper_origin_y,
                             page.paper_width, page.paper_height, page.drawing_scale);
  const InitialWindow w = ChooseInitialWindow(input);
  const Box3 extent{doc_.extents()[0], doc_.extents()[1], doc_.extents()[2],
                    doc_.extents()[3], doc_.extents()[4], doc_.extents()[5]};
  SetUpNewView(w, header, drawing, settings, extent, &transform_);
  if (w.new_mode3d >= 0) host_.SetMode3D(w.new_mode3d);
  history_.Push(transform_);
  InvalidateView();
}

Canvas& DrawingView::canvas() {
  if (!canvas_ && (image_.width() != std::max(width(), 1) || image_.height() != std::max(height(), 1))) {
    image_ = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    image_.fill(ToQColor(host_.ViewWindowSettings().BackColor));
  }
  if (!canvas_) canvas_ = std::make_unique<QPainterCanvas>(&image_);
  return *canvas_;
}

void DrawingView::ReleaseCanvas() {
  // The pass, or a stoppable drawing, still draws with it.
  if (pass_ || picture_busy_) return;
  canvas_.reset();
}

int DrawingView::Available(const geometry::PrimitiveRecord* record) const {
  const geometry::PrimitiveRecord* begin = std::as_const(doc_).records();
  if (begin && record >= begin && record < begin + doc_.used_count())
    return static_cast<int>(doc_.used_count() - (record - begin));
  return std::max<int>(record->nrec(), 1);
}

void DrawingView::InvalidateView() {
  if (picture_busy_) {
    // The overlays are not reloaded under a running drawing: all of it
    // waits until the drawing has ended (and stops a repaint's renderer).
    invalidate_pending_ = true;
    stop_->stop = true;
    return;
  }
  host_.ReloadChangedReferences(reload_overlays, reload_symbols, reload_images);
  StartPass(0, true);
}

void DrawingView::StartPass(int start, bool clear) {
  if (picture_busy_) {
    // What draws now is stopped; the pass starts when it has ended.
    start_pending_ = true;
    pending_start_ = start;
    pending_clear_ = pending_clear_ || clear;
    stop_->stop = true;
    return;
  }
  pass_.reset();
  RefreshTables();
  // The pens of drawing colours are made on first use from the drawing
  // being painted: drop those another drawing (or the printer) left.
  DeleteColorPens();
  host_.RemakeColorPens();
  Canvas& c = canvas();
  if (xor_shown) {
    if (!clear && erase_feedback) erase_feedback(c);
    xor_shown = false;
  }
  if (clear)
    c.FillRect({0, 0, image_.width(), image_.height()}, host_.ViewWindowSettings().BackColor);
  // The paper frame and the drawing origin's mark when the drawing shows
  // them.
  const fileio::DrawingSettings* settings = drawing_settings ? drawing_settings() : nullptr;
  if (settings != nullptr && settings->frame_shown)
    view::DrawPaperFrame(c, *painter_, MakePaperFrame(doc_, *settings), false);
  if (doc_.page_settings().origin_mark) PaintOriginMark(c, true);
  if (draw_grid && transform_.grid.on) draw_grid(c, transform_.grid.color);
  view::DrawOverlays(*painter_, doc_, c);
  stop_->stop = false;
  pass_ = std::make_unique<PaintPass>(*painter_, doc_, c, start);
  pass_->draw_under = draw_under;
  pass_->draw_over = draw_over;
  pass_->display3d = display3d;
  painter_->hidden_line = display3d.hidden_line;
  if (!slice_scheduled_) {
    slice_scheduled_ = true;
    QTimer::singleShot(0, this, &DrawingView::RunSlice);
  }
}

void DrawingView::RunSlice() {
  slice_scheduled_ = false;
  // Started again when the stoppable drawing ends.
  if (!pass_ || picture_busy_) return;
  QElapsedTimer clock;
  clock.start();
  PaintPass::State state;
  // A 3D renderer draws the whole picture in one call: input is looked at
  // while it draws, and what it would disturb waits.
  const bool in_one_go = transform_.m_nProjection != kPlan2D &&
                         (display3d.zbuffer || display3d.hidden_line || display3d.opengl);
  InputStopProbe probe;
  if (in_one_go) {
    stop_->probe = &probe;
    picture_busy_ = true;
  }
  // Bands paint a slice of records in about the time one thread takes for
  // its share: slices grow with the bands, so that each round of the
  // threads has enough to do. Every round ends with a wait for its last
  // band, and on a busy machine a band thread woken late holds back the
  // whole round: each round takes several shares a band, so that a slice
  // ends few rounds. Drawings of figures of several records met the ends
  // of rounds the most (a million texts and polylines seen whole: a
  // round of one share a band held about 7,000 of them).
  const int records =
      pass_->band_count() > 0
          ? static_cast<int>(std::min<long long>(
                INT_MAX, 1LL * slice_records * kBandRoundShares * pass_->band_count()))
          : slice_records;
  do state = pass_->Run(stop_.get(), records);
  while (state == PaintPass::State::kRunning && clock.elapsed() < slice_milliseconds);
  stop_->probe = nullptr;
  picture_busy_ = false;
  if (in_one_go && RunDeferred()) {
    update();
    return;
  }
  if (state != PaintPass::State::kRunning) EndPass();
  update();
  if (pass_ && !slice_scheduled_) {
    slice_scheduled_ = true;
    QTimer::singleShot(0, this, &DrawingView::RunSlice);
  }
}

bool DrawingView::IsPictureInWork() const {
  return picture_busy_ || (display3d_services != nullptr && display3d_services->IsTreeBuilding());
}

void DrawingView::EndPass() {
  pass_.reset();
  // The axis icon over everything, when the drawing shows it (3D views).
  const fileio::DrawingSettings* settings = drawing_settings ? drawing_settings() : nullptr;
  if (settings != nullptr && settings->axis_icon_shown)
    view::DrawAxisIcon(canvas(), transform_, host_.ViewWindowSettings().CursorColor);
  canvas().Flush();
  ReleaseCanvas();
  if (restore_feedback) restore_feedback();
  // The feedback follows the cursor at once, as a mouse move would.
  if (input_) input_->AfterRepaint();
  ScheduleTypedAhead();
}

void DrawingView::ScheduleTypedAhead() {
  // From the event loop: a pass may end inside a command's own redraw, and
  // a typed Return must not start another command there.
  if (typed_ahead_.empty() || typed_ahead_scheduled_) return;
  typed_ahead_scheduled_ = true;
  QTimer::singleShot(0, this, &DrawingView::DeliverTypedAhead);
}

void DrawingView::DeliverTypedAhead() {
  typed_ahead_scheduled_ = false;
  std::vector<std::unique_ptr<QKeyEvent>> keys = std::move(typed_ahead_);
  typed_ahead_.clear();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (pass_) {
      // A key started another pass: the rest wait for its end, still
      // before anything typed during it.
      typed_ahead_.insert(typed_ahead_.begin(), std::make_move_iterator(keys.begin() + i),
                          std::make_move_iterator(keys.end()));
      return;
    }
    keys[i]->setAccepted(false);
    QCoreApplication::sendEvent(this, keys[i].get());
  }
}

void DrawingView::RedrawNow(int start, bool clear) {
  if (picture_busy_) {
    StartPass(start, clear);  // when the drawing running now has ended
    return;
  }
  StartPass(start, clear);
  while (pass_ && pass_->Run(stop_.get()) == PaintPass::State::kRunning) {
  }
  EndPass();
  update();
}

bool DrawingView::FinishPass() {
  if (!pass_ || picture_busy_) return false;
  while (pass_ && pass_->Run(stop_.get()) == PaintPass::State::kRunning) {
  }
  EndPass();
  update();
  return true;
}

void DrawingView::paintEvent(QPaintEvent*) {
  if (canvas_) canvas_->Flush();
  QPainter p(this);
  p.drawImage(0, 0, image_);
  if (image_.width() < width() || image_.height() < height()) {
    const QColor back = ToQColor(host_.ViewWindowSettings().BackColor);
    p.fillRect(image_.width(), 0, width() - image_.width(), height(), back);
    p.fillRect(0, image_.height(), width(), height() - image_.height(), back);
  }
  // The feedback of interactive input, with XOR over the picture.
  input_->Paint(p);
}

void DrawingView::resizeEvent(QResizeEvent*) {
  if (picture_busy_) {
    // The picture and its canvas are in use: resized when the drawing ends.
    resize_pending_ = true;
    return;
  }
  const int w = width(), h = height();
  if (w <= 0 || h <= 0) return;
  pass_.reset();
  canvas_.reset();
  // The world point under the top-left pixel and the scale stay; the
  // window grows or shrinks at the right and the bottom.
  double x1, y1, x2, y2;
  transform_.ScreenToWorld(0, 0, &x1, &y1, 0);
  transform_.ScreenToWorld(w, h, &x2, &y2, 0);
  transform_.SetScreenRect(0, 0, w, h);
  transform_.SetWorldWindow(x1, y1, x2, y2, 0);
  // The perspective factors follow the client's aspect.
  if (transform_.m_nProjection != 0) transform_.BuildProjectionMatrix();
  image_ = QImage(w, h, QImage::Format_RGB32);
  image_.fill(ToQColor(host_.ViewWindowSettings().BackColor));
  InvalidateView();
}

void DrawingView::mousePressEvent(QMouseEvent* event) {
  if (pass_) {
    // Stops the redraw; the press is used up by it.
    stop_->stop = true;
    pass_->Run(stop_.get());
    if (pass_->state() != PaintPass::State::kRunning) EndPass();
    update();
    event->accept();
    return;
  }
  const bool focus_by_click = focus_by_click_;
  focus_by_click_ = false;
  back_from_own_window_ = false;
  if (input_->MousePress(event, focus_by_click)) {
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event) {
  if (input_->MouseRelease(event)) event->accept();
  else QWidget::mouseReleaseEvent(event);
}

void DrawingView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (input_->MouseDoubleClick(event)) event->accept();
  else QWidget::mouseDoubleClickEvent(event);
}

void DrawingView::mouseMoveEvent(QMouseEvent* event) {
  if (input_->MouseMove(event)) event->accept();
  else QWidget::mouseMoveEvent(event);
}

void DrawingView::wheelEvent(QWheelEvent* event) {
  if (input_->Wheel(event)) event->accept();
  else QWidget::wheelEvent(event);
}

void DrawingView::keyReleaseEvent(QKeyEvent* event) {
  if (input_->KeyRelease(event)) event->accept();
  else QWidget::keyReleaseEvent(event);
}

bool DrawingView::InActiveSubWindow() const {
  if (!isActiveWindow()) return false;
  for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (const auto* sub = qobject_cast<const QMdiSubWindow*>(w)) return sub->mdiArea()->activeSubWindow() == sub;
  return true;
}

void DrawingView::focusInEvent(QFocusEvent* event) {
  // Focus coming back from the frame's own controls (or a closed menu) to
  // the view that stayed the active one activates nothing: its click is
  // input, not eaten, and the view is not activated once more (a click
  // into the drawing after one on the command line was lost).
  const bool returning = active_view_ && InActiveSubWindow();
  active_view_ = true;
  // The activation comes back from a window of the program that has closed
  // (a dialog ended by its button, by Escape or by Return): the window
  // system gave it back, no click did.
  if (!returning && lost_to_own_window_ && (!activation_taker_ || !activation_taker_->isVisible()))
    back_from_own_window_ = true;
  focus_by_click_ = !returning && !back_from_own_window_ && event->reason() == Qt::MouseFocusReason;
  // Single drawings after this use this drawing's colours.
  RefreshTables();
  DeleteColorPens();
  host_.RemakeColorPens();
  if (!returning) {
    const bool other_view = g_last_activated != this;
    g_last_activated = this;
    input_->FocusIn(other_view);
    // Only a press can be the click that activated the window, and only
    // while it is held: a window manager activates on the press and hands
    // the press on after. An activation with no button down (the window
    // system settling after a dialog of the program closed, a key, the
    // program itself) finds the next click in a window already active.
    const bool by_a_press = event->reason() == Qt::ActiveWindowFocusReason && platform::PointerButtonHeld();
    if (back_from_own_window_ || !by_a_press) input_->ActivatedWithoutClick();
  }
  QWidget::focusInEvent(event);
}

void DrawingView::focusOutEvent(QFocusEvent* event) {
  focus_by_click_ = false;
  // The view stays the active one while the focus visits the frame's menu
  // bar, command line or bar buttons. Another drawing window, a dialog or
  // another program takes that away, and so does the bars' combo box: a
  // click coming back from it activates the view and is eaten.
  const QWidget* now = QApplication::focusWidget();  // already the widget taking the focus
  bool into_drawing_window = false, into_combo_box = false;
  for (const QWidget* w = now; w; w = w->parentWidget()) {
    into_drawing_window = into_drawing_window || qobject_cast<const QMdiSubWindow*>(w) != nullptr;
    into_combo_box = into_combo_box || qobject_cast<const QComboBox*>(w) != nullptr;
  }
  const bool visiting_frame = now && now->window() == window() && !into_drawing_window && !into_combo_box;
  if (now != this && event->reason() != Qt::PopupFocusReason && !visiting_frame) active_view_ = false;
  if (event->reason() == Qt::ActiveWindowFocusReason) NoteActivationTaker();
  input_->FocusOut();
  QWidget::focusOutEvent(event);
}

void DrawingView::NoteActivationTaker() {
  QWidget* taker = QApplication::activeWindow();
  if (!taker) taker = QApplication::activeModalWidget();
  if (taker && taker != window()) {
    activation_taker_ = taker;
    lost_to_own_window_ = true;
  } else if (!back_from_own_window_) {
    // Another program (or nothing) has the activation. A moment without
    // any active window right after a closed dialog gave the activation
    // back, before any press, is the window system settling: it keeps what
    // the dialog's closing said.
    activation_taker_ = nullptr;
    lost_to_own_window_ = false;
  }
}

void DrawingView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) active_view_ = false;
  QWidget::changeEvent(event);
}

void DrawingView::keyPressEvent(QKeyEvent* event) {
  if (pass_) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Space) {
      stop_->stop = true;
      pass_->Run(stop_.get());
      if (pass_->state() != PaintPass::State::kRunning) EndPass();
      update();
    } else {
      // Other keys wait for the end of the pass, as typing ahead does: a
      // keyword typed while a large drawing is painted must reach the
      // command line, not be lost, and nothing runs in the middle of a
      // pass.
      typed_ahead_.emplace_back(static_cast<QKeyEvent*>(event->clone()));
    }
    event->accept();
    return;
  }
  if (input_->KeyPress(event)) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void DrawingView::DrawLayer(int layer, bool show, int start) {
  RefreshTables();
  view::DrawLayer(*painter_, doc_, canvas(), layer, show, start);
  ReleaseCanvas();
  update();
}

void DrawingView::DrawSelection(bool as_selected, bool show, int start) {
  RefreshTables();
  view::DrawSelection(*painter_, doc_, canvas(), as_selected, show, start);
  ReleaseCanvas();
  update();
}

void DrawingView::RedrawSelected(int start) {
  RefreshTables();
  view::RedrawSelected(*painter_, doc_, canvas(), start, nullptr);
  ReleaseCanvas();
  update();
}

// --- document::DocumentView

void DrawingView::DrawPrimitiveAt(int index, const document::ViewDrawArgs& args, int rop) {
  const geometry::PrimitiveRecord* r = std::as_const(doc_).RecordAt(index);
  if (r && index < doc_.used_count()) DrawPrimitive(r, args, rop);
}

void DrawingView::DrawPrimitive(const geometry::PrimitiveRecord* record,
                                const document::ViewDrawArgs& args, int rop) {
  if (!record) return;
  Canvas& c = canvas();
  const int old = c.SetRop(rop);
  painter_->DrawPrimitive(c, record, Available(record), PlainArgs(args.mode));
  c.SetRop(old);
  ReleaseCanvas();
  update();
}

void DrawingView::DrawOrEraseAt(int index, bool on) {
  const geometry::PrimitiveRecord* r = std::as_const(doc_).RecordAt(index);
  if (r && index < doc_.used_count()) DrawOrErase(r, on);
}

void DrawingView::DrawOrErase(const geometry::PrimitiveRecord* record, bool on) {
  if (!record) return;
  painter_->DrawOrErase(canvas(), record, Available(record), on);
  ReleaseCanvas();
  update();
}

void DrawingView::DrawUndoRecord(const geometry::PrimitiveRecord* record) {
  if (!record) return;
  painter_->DrawUndoRecord(canvas(), record, Available(record));
  ReleaseCanvas();
  update();
}

void DrawingView::DrawSelectedAt(int index, bool on, int rop) {
  const geometry::PrimitiveRecord* r = std::as_const(doc_).RecordAt(index);
  if (r && index < doc_.used_count()) DrawSelected(r, on, rop);
}

void DrawingView::DrawSelected(const geometry::PrimitiveRecord* record, bool on, int rop) {
  if (!record) return;
  Canvas& c = canvas();
  const int old = c.SetRop(rop);
  painter_->DrawSelected(c, record, Available(record), on);
  c.SetRop(old);
  ReleaseCanvas();
  update();
}

void DrawingView::DrawMarksAt(document::DrawTarget target, int index, bool on, int rop) {
  const geometry::PrimitiveRecord* r = std::as_const(doc_).RecordAt(index);
  if (r && index < doc_.used_count()) DrawMarks(target, r, on, rop);
}

void DrawingView::DrawMarks(document::DrawTarget target, const geometry::PrimitiveRecord* record,
                            bool on, int rop) {
  if (!record || target != document::DrawTarget::kWindow) return;
  Canvas& c = canvas();
  const int old = c.SetRop(rop);
  painter_->DrawMarks(c, record, Available(record), on);
  c.SetRop(old);
  ReleaseCanvas();
  update();
}

void DrawingView::DrawSelection(document::DrawTarget target, bool highlight, bool on, int start,
                                int rop) {
  if (target != document::DrawTarget::kWindow) return;
  Canvas& c = canvas();
  const int old = c.SetRop(rop);
  RefreshTables();
  view::DrawSelection(*painter_, doc_, c, highlight, on, start);
  c.SetRop(old);
  ReleaseCanvas();
  update();
}

void DrawingView::DrawBoxMarker(double xmin, double ymin, double zmin, double xmax, double ymax,
                                double zmax, int mode) {
  const WindowSettings s = host_.ViewWindowSettings();
  const ColorValue color = mode == 1 ? s.HighlightColor : s.BackColor;
  Canvas& c = canvas();
  if (transform_.m_nProjection != 0) {
    double umax, umin, vmax, vmin, dmax, dmin;
    transform_.ProjectBoxExtent(xmin, xmax, ymin, ymax, zmin, zmax, &umax, &umin, &vmax, &vmin,
                                &dmax, &dmin);
    DrawXorRect(c, transform_, s.BackColor, umin, vmin, umax, vmax, color, 2, 13);
  } else {
    // A dotted frame in the given colour, through the line renderer.
    const double xs[5] = {xmin, xmax, xmax, xmin, xmin}, ys[5] = {ymin, ymin, ymax, ymax, ymin};
    DrawArgs a;
    a.ltype_source = 3;
    a.ltype_arg = 2;
    a.width_source = 3;
    a.width_arg = 0;
    a.mode = kModeRgb;
    a.color_arg = color;
    const int old = c.SetRop(13);
    for (int i = 0; i < 4; ++i) {
      geometry::PrimitiveRecord line[1];
      doc_.MakeLine(line, xs[i], ys[i], xs[i + 1], ys[i + 1], 0, 0);
      painter_->DrawPrimitive(c, line, 1, a);
    }
    c.SetRop(old);
  }
  ReleaseCanvas();
  update();
}

void DrawingView::PaintOriginMark(Canvas& c, bool show) {
  const document::PageSettings& page = doc_.page_settings();
  const WindowSettings s = host_.ViewWindowSettings();
  const ColorValue color = show ? s.CursorColor : s.BackColor;
  view::DrawPointMark(c, transform_, page.origin_x, page.origin_y, 0, color, color);
}

void DrawingView::DrawOriginMark(bool show) {
  PaintOriginMark(canvas(), show);
  ReleaseCanvas();
  update();
}

void DrawingView::DrawPaperFrame(bool erase) {
  const fileio::DrawingSettings* settings = drawing_settings ? drawing_settings() : nullptr;
  if (settings == nullptr) return;
  RefreshTables();
  view::DrawPaperFrame(canvas(), *painter_, MakePaperFrame(doc_, *settings), erase);
  ReleaseCanvas();
  update();
}

void DrawingView::DrawOverPicture(const std::function<void(Canvas&)>& draw) {
  draw(canvas());
  ReleaseCanvas();
  update();
}

void DrawingView::DrawOverPictureStoppable(
    const std::function<void(Canvas&, CancelSource*)>& draw) {
  if (picture_busy_) return;  // one at a time
  InputStopProbe stop;
  picture_busy_ = true;
  draw(canvas(), &stop);
  picture_busy_ = false;
  ReleaseCanvas();
  if (!RunDeferred() && pass_ && !slice_scheduled_) {
    slice_scheduled_ = true;
    QTimer::singleShot(0, this, &DrawingView::RunSlice);
  }
  update();
}

bool DrawingView::RunDeferred() {
  if (resize_pending_) {
    resize_pending_ = false;
    invalidate_pending_ = false;
    start_pending_ = false;
    pending_clear_ = false;
    resizeEvent(nullptr);  // starts the pass anew
    return true;
  }
  if (std::exchange(invalidate_pending_, false)) {
    start_pending_ = false;
    pending_clear_ = false;
    InvalidateView();
    return true;
  }
  if (!start_pending_) return false;
  start_pending_ = false;
  const bool clear = std::exchange(pending_clear_, false);
  StartPass(pending_start_, clear);
  return true;
}

void DrawingView::DrawGrid(unsigned color) {
  if (!draw_grid) return;
  draw_grid(canvas(), color);
  ReleaseCanvas();
  update();
}

void DrawingView::DrawLayer(document::DrawTarget target, int layer, bool on) {
  if (target != document::DrawTarget::kWindow) return;
  DrawLayer(layer, on, 0);
}

bool DrawingView::GetTextExtents(const geometry::PrimitiveRecord*, double&, double&, double&,
                                 double&, double&, double&) {
  return false;  // texts are not measured by the view yet
}

}  // namespace view
