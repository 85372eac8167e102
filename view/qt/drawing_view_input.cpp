/*
 * Translates Qt mouse, wheel, key and focus events into calls on an input router, and answers what
 * the router and the running command ask of the view. Events come in through methods such as
 * MousePress and KeyPress, which convert buttons, keys and positions first; the router calls back
 * through its partners, with this object as the window partner. The router is built on the view's
 * own transform and history, so zoom, projection and drafter are read from the view when asked.
 * Feedback collects in the tracker's overlay, and Paint puts it on the screen without touching the
 * backing image. The services are plain pointers that must outlive their use here, and changing
 * one builds a new router.
 */
#include "view/qt/drawing_view_input.h"

#include <cmath>

#include <algorithm>

#include <QtWidgets/QApplication>
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QBitmap>
#include <QtGui/QPen>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>

#include "command/command_picks.h"
#include "document/orvane_doc.h"
#include "document/paper.h"
#include "geometry/record_walk.h"
#include "geometry/system_utilities.h"
#include "platform/qt/virtual_keys.h"
#include "view/input/constraints.h"
#include "view/input/view_host.h"
#include "view/navigation/drafter.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_navigation.h"
#include "view/qt/qpainter_canvas.h"

namespace view {

namespace {

// Looks at the input that has arrived while a long loop runs: an Escape
// press is noted and used up; every other input event is held back and
// posted again afterwards, so that nothing the user did is lost and no
// command runs inside the loop.
class EscapeProbe : public QObject {
 public:
  // Handles the events waiting now and returns; it does not wait for new ones. Paints and timers
  // are not held back, so they can run inside this call, and a caller must leave its data in a
  // state they can meet. Without an application object nothing is looked at and the answer is
  // false.
  bool Run() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    // A filter on the application object sees the events of every receiver in its thread before
    // they are delivered, so input for menus and dialogs is held back too, not just the view's.
    app->installEventFilter(this);
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    app->removeEventFilter(this);
    // Reposting has to wait until the filter is off. The vector keeps the order of arrival, so a
    // press still comes before its release. postEvent takes ownership, hence release(); an event
    // whose receiver has died meanwhile is deleted with the list.
    for (auto& [receiver, event] : held_)
      if (receiver) QCoreApplication::postEvent(receiver, event.release());
    return escape_;
  }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
          escape_ = true;
          return true;
        }
        // Keys other than Escape are held like the rest of the input.
        [[fallthrough]];
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::ShortcutOverride:
        // Qt destroys the event once its delivery ends, so a clone is kept. Returning true stops
        // the delivery of the first one; otherwise it would be handled twice.
        held_.emplace_back(QPointer<QObject>(receiver), std::unique_ptr<QEvent>(event->clone()));
        return true;
      default:
        return false;
    }
  }

 private:
  bool escape_ = false;
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

// The program's two cursors: 106 a cross with a pick box, 107 the pick box.
QCursor ResourceCursor(int id) {
  // The same lines go into shape and mask: a pixel set in both is black, and one set in neither is
  // transparent.
  QBitmap shape(32, 32), mask(32, 32);
  shape.fill(Qt::color0);
  mask.fill(Qt::color0);
  for (QBitmap* b : {&shape, &mask}) {
    QPainter p(b);
    p.setPen(Qt::color1);
    // The outline runs from 12 to 20 in both directions, centred on the hot spot at (16, 16). The
    // arms of the cross end at 10 and start again at 22, which leaves one clear pixel on each side
    // of the box.
    p.drawRect(12, 12, 8, 8);
    if (id == 106) {
      p.drawLine(16, 0, 16, 10);
      p.drawLine(16, 22, 16, 31);
      p.drawLine(0, 16, 10, 16);
      p.drawLine(22, 16, 31, 16);
    }
  }
  return QCursor(shape, mask, 16, 16);
}

}  // namespace

// The two partners made by the host are owned here, while partners_ holds plain pointers to them
// and to this object. They must be filled in before Rebuild, which hands partners_ to the router.
DrawingViewInput::DrawingViewInput(DrawingView& view) : view_(view) {
  app_partner_ = view_.host_.MakeInputApp();
  frame_partner_ = view_.host_.MakeInputFrame();
  partners_.app = app_partner_.get();
  partners_.frame = frame_partner_.get();
  partners_.window = this;
  Rebuild();
}

// Override cursors form a stack for the whole application, so a wait cursor left on here would
// outlive the view.
DrawingViewInput::~DrawingViewInput() {
  if (wait_cursor_) QGuiApplication::restoreOverrideCursor();
}

// The old router is destroyed once the new one is built, and its state goes with it. Don't keep a
// reference taken from it across this call, and don't get here from inside a router method, which
// would lose its object while running.
void DrawingViewInput::Rebuild() {
  router_ = std::make_unique<input::InputRouter>(view_.transform_, view_.history_, partners_);
}

void DrawingViewInput::SetInputPartners(std::unique_ptr<input::ViewInputApp> app,
                                        std::unique_ptr<input::ViewInputFrame> frame) {
  app_partner_ = std::move(app);
  frame_partner_ = std::move(frame);
  partners_.app = app_partner_.get();
  partners_.frame = frame_partner_.get();
  Rebuild();
}
// The snap service stays the caller's. Null is allowed and turns snapping off in SnapPoint.
void DrawingViewInput::SetSnapService(input::SnapService* snap) {
  partners_.snap = snap;
  Rebuild();
}
void DrawingViewInput::SetSelectionService(input::SelectionService* selection) {
  partners_.selection = selection;
  Rebuild();
}
void DrawingViewInput::SetItemTracker(input::ItemTracker* tracker) {
  partners_.tracker = tracker;
  Rebuild();
}

// Builds the flag word that goes with each mouse call. Left button with Shift held gives
// kMkLButton | kMkShift; Alt has no flag here and is dropped.
unsigned DrawingViewInput::FlagsOf(Qt::MouseButtons buttons,
                                   Qt::KeyboardModifiers modifiers) const {
  unsigned flags = 0;
  if (buttons & Qt::LeftButton) flags |= input::kMkLButton;
  if (buttons & Qt::RightButton) flags |= input::kMkRButton;
  if (buttons & Qt::MiddleButton) flags |= input::kMkMButton;
  if (modifiers & Qt::ShiftModifier) flags |= input::kMkShift;
  if (modifiers & Qt::ControlModifier) flags |= input::kMkControl;
  return flags;
}

// --- Qt events

bool DrawingViewInput::MousePress(QMouseEvent* event, bool focus_came_with_it) {
  // The router is first asked whether the press merely activates the view. A press it eats counts
  // as used but reaches no button handler, so the click that brings the focus need not enter a
  // point.
  const QPoint p = event->position().toPoint();
  if (focus_came_with_it) {
    // The activation question takes the position in screen pixels; the button handlers below take
    // it in the view's own pixels.
    const QPoint screen = event->globalPosition().toPoint();
    if (router_->OnMouseActivate(false, event->button() == Qt::RightButton,
                                 {screen.x(), screen.y()}, false) ==
        input::ActivateAnswer::kActivateAndEat)
      return true;
  } else if (router_->OnMouseActivate(true, false, {}, false) ==
             input::ActivateAnswer::kActivateAndEat) {
    return true;
  }
  // buttons() is everything held down, including the button just pressed, while button() is the
  // one that caused the event: the first makes the flags, the second picks the handler.
  const unsigned flags = FlagsOf(event->buttons(), event->modifiers());
  switch (event->button()) {
    case Qt::LeftButton: return router_->OnLButtonDown(flags, p.x(), p.y());
    case Qt::RightButton: return router_->OnRButtonDown(flags, p.x(), p.y());
    case Qt::MiddleButton: return router_->OnMButtonDown(flags, p.x(), p.y());
    default: return false;
  }
}

// On a release Qt has already taken the button out of buttons(), so its flag is missing here:
// letting go of the left button alone gives no button flag.
bool DrawingViewInput::MouseRelease(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const unsigned flags = FlagsOf(event->buttons(), event->modifiers());
  switch (event->button()) {
    case Qt::LeftButton: return router_->OnLButtonUp(flags, p.x(), p.y());
    case Qt::RightButton: return router_->OnRButtonUp(flags, p.x(), p.y());
    case Qt::MiddleButton: return router_->OnMButtonUp(flags, p.x(), p.y());
    default: return false;
  }
}

// Qt sends this in place of the second press, so a handler sees down, up, double click, up. The
// activation question isn't asked for it.
bool DrawingViewInput::MouseDoubleClick(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const unsigned flags = FlagsOf(event->buttons(), event->modifiers());
  switch (event->button()) {
    case Qt::LeftButton: return router_->OnLButtonDblClk(flags, p.x(), p.y());
    case Qt::RightButton: return router_->OnRButtonDblClk(flags, p.x(), p.y());
    case Qt::MiddleButton: return router_->OnMButtonDblClk(flags, p.x(), p.y());
    default: return false;
  }
}

bool DrawingViewInput::MouseMove(QMouseEvent* event) {
  // Position and buttons are stored before the router runs, because PeekPendingInput compares the
  // present state with them while the move is being handled.
  event_pos_ = event->position().toPoint();
  event_buttons_ = event->buttons();
  return router_->OnMouseMove(FlagsOf(event->buttons(), event->modifiers()), event_pos_.x(),
                              event_pos_.y());
}

bool DrawingViewInput::Wheel(QWheelEvent* event) {
  const QPoint p = event->position().toPoint();
  const int delta = event->angleDelta().y();
  // A purely sideways scroll has no vertical part and is left unused. One notch of a common wheel
  // gives 120 or -120.
  if (delta == 0) return false;
  return router_->OnMouseWheel(FlagsOf(event->buttons(), event->modifiers()), delta, p.x(),
                               p.y());
}

// One Qt key event can become a key call followed by character calls. A key without a virtual code
// skips the key call but may still send its text. Auto-repeat arrives as separate events, so the
// count passed on is 1 each time.
bool DrawingViewInput::KeyPress(QKeyEvent* event) {
  const int key = VirtualKeyFromQt(event->key(), event->modifiers(), event->text());
  const unsigned repeat = 1;
  bool used = false;
  if (key != 0) {
    used = (event->modifiers() & Qt::AltModifier)
               ? router_->OnSysKeyDown(static_cast<unsigned>(key), repeat, 0)
               : router_->OnKeyDown(static_cast<unsigned>(key), repeat, 0);
  }
  // The characters of the key follow as character messages.
  const QString text = event->text();
  // With Ctrl or Alt held no characters are sent, so a shortcut doesn't also type a letter into
  // the command.
  if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    for (const QChar ch : text) {
      const unsigned code = ch.unicode() == '\n' ? 13u : ch.unicode();
      // Of the control codes only 8 (backspace), 13 (return) and 27 (escape) pass. A tab, 9, is
      // skipped, while "a" goes through as 97.
      if (code == 0 || (code < 32 && code != 13 && code != 27 && code != 8)) continue;
      // OnChar stands left of the || so that it runs for each character even when the key call was
      // already used.
      used = router_->OnChar(code, repeat, 0) || used;
    }
  }
  return used;
}

bool DrawingViewInput::KeyRelease(QKeyEvent* event) {
  const int key = VirtualKeyFromQt(event->key(), event->modifiers(), event->text());
  if (key == 0) return false;
  return (event->modifiers() & Qt::AltModifier)
             ? router_->OnSysKeyUp(static_cast<unsigned>(key), 1, 0)
             : router_->OnKeyUp(static_cast<unsigned>(key), 1, 0);
}

void DrawingViewInput::FocusOut() { router_->OnKillFocus(); }

void DrawingViewInput::FocusIn(bool other_view) {
  router_->OnActivateView(view_.transform_.m_nProjection == kPlan2D, other_view);
}

void DrawingViewInput::ActivatedWithoutClick() { router_->OnActivatedWithoutClick(); }

// Brings the feedback back after a repaint by tracking the cursor as if the mouse had moved to
// where it is. It does so only in the idle or request mode, with a request open, the focus in the
// view and the cursor inside it; otherwise there is nothing to follow.
void DrawingViewInput::AfterRepaint() {
  const int mode = app_partner_->ViewMode();
  if (mode != input::kModeIdle && mode != input::kModeRequest) return;
  if (!app_partner_->CurrentRequest() || !view_.hasFocus()) return;
  command::Point2i at;
  if (!CursorInClient(&at)) return;
  // No input event is being handled here, so the modifiers are asked of the window system instead
  // of taken from the last event.
  tracker().TrackCursor(FlagsOf(QGuiApplication::mouseButtons(),
                                QGuiApplication::queryKeyboardModifiers()),
                        at.x, at.y);
}

// Lays the overlay over a picture that p has already received. The overlay is applied afresh at
// each paint and the backing image stays as it is, so changed feedback needs no redraw of the
// drawing.
void DrawingViewInput::Paint(QPainter& p) {
  const input::Overlay& overlay = tracker().overlay();
  if (overlay.empty()) return;
  if (overlay.preview.primitives > 0) {
    // Preview records go through the primitive painter, which needs a
    // raster canvas for its XOR: the picture is composed in a copy.
    composed_ = view_.image_.copy();
    {
      // The inner block ends the canvas before the copy it draws into is used as a source.
      QPainterCanvas canvas(&composed_);
      input::PaintOverlay(canvas, overlay, view_.painter_.get());
    }
    p.drawImage(0, 0, composed_);
    return;
  }
  // The caller goes on using p, so the XOR mode, the render hint and the pens must not leak out.
  p.save();
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.setRenderHint(QPainter::Antialiasing, false);
  auto pen = [&](ColorValue color, int style, int width) {
    static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                               Qt::DashDotLine, Qt::DashDotDotLine};
    QPen qpen(QColor(RedOf(color), GreenOf(color), BlueOf(color)));
    // A style outside 0 to 4 falls back to a solid line, which also keeps the index inside the
    // table.
    qpen.setStyle(kStyles[style >= 0 && style <= 4 ? style : 0]);
    // Width 0 is Qt's cosmetic pen, one pixel wide whatever the painter's scale.
    qpen.setWidth(width <= 1 ? 0 : width);
    p.setPen(qpen);
  };
  for (const input::OverlayLine& l : overlay.lines) {
    pen(l.color, l.style, l.width);
    p.drawLine(l.a.x, l.a.y, l.b.x, l.b.y);
  }
  if (overlay.marker.shown) {
    const input::SnapMarkerItem& m = overlay.marker;
    pen(m.color, 0, m.pen_width);
    p.drawLine(m.at.x - m.half_size, m.at.y, m.at.x + m.half_size, m.at.y);
    p.drawLine(m.at.x, m.at.y - m.half_size, m.at.x, m.at.y + m.half_size);
  }
  if (overlay.zoom_box) {
    // White under XOR inverts what lies beneath: a channel of 0x20 shows as 0xDF, so the box is
    // visible on dark and light ground alike.
    pen(0xFFFFFF, 0, 1);
    const PixelRect& z = overlay.zoom_rect;
    // A box dragged up or to the left has its corners swapped; left 200 and right 50 are put in
    // order as 50 to 200.
    p.drawRect(QRect(QPoint(std::min(z.left, z.right), std::min(z.top, z.bottom)),
                     QPoint(std::max(z.left, z.right), std::max(z.top, z.bottom))));
  }
  p.restore();
}

// --- command::CommandView

document::COrvaneDoc* DrawingViewInput::Document() { return &view_.doc_; }

command::Point3d DrawingViewInput::DrawingOrigin() const {
  const document::PageSettings& page = view_.doc_.page_settings();
  return {page.origin_x, page.origin_y, 0.0};
}

command::Point3d DrawingViewInput::LastPoint() const {
  const auto& p = view_.doc_.entered_points().last;
  return {p[0], p[1], p[2]};
}

void DrawingViewInput::SetLastPoint(command::Point3d p) {
  // The drawing keeps the last point in two copies written together: the
  // one typed points and the Shift constraint count from, and the reference
  // point the perpendicular and face snaps drop their feet from.
  document::EnteredPoints& entered = view_.doc_.entered_points();
  entered.last = {p.x, p.y, p.z};
  entered.reference = entered.last;
}

double DrawingViewInput::DrawingScale() const {
  // Typed points and the status bar are in the units the user enters
  // lengths in, as the option dialogs are: the coordinate divisor (the
  // entry-scale factor over the length-unit factor), not the paper scale,
  // whose reciprocal only sizes the sheet around a full-size drawing.
  return document::CoordinateDivisor(view_.doc_);
}

void DrawingViewInput::StartInput(const command::InputRequest*) { tracker().StartInput(); }

void DrawingViewInput::CaptureMouse(bool capture) {
  // While grabbed, the view gets mouse events from outside its area as well, so each capture needs
  // its release.
  if (capture) view_.grabMouse();
  else view_.releaseMouse();
}

// The position is the cursor's at this moment, not the last event's, and may lie outside the view,
// with negative values to the left of it or above it.
command::Point2i DrawingViewInput::CursorPosition() const {
  const QPoint p = view_.mapFromGlobal(QCursor::pos());
  return {p.x(), p.y()};
}

command::Point2i DrawingViewInput::ClientToScreen(command::Point2i p) const {
  const QPoint s = view_.mapToGlobal(QPoint(p.x, p.y));
  return {s.x(), s.y()};
}

command::Point2d DrawingViewInput::ScreenToWorld(int x, int y) const {
  command::Point2d p;
  view_.transform_.ScreenToWorld(x, y, &p.x, &p.y, 0);
  return p;
}

int DrawingViewInput::Projection() const { return view_.transform_.m_nProjection; }
bool DrawingViewInput::DrafterOn() const { return view_.transform_.m_bDrafter != 0; }
double DrawingViewInput::DrafterAngle() const { return view_.transform_.m_DraftAngle; }

// Only x and y turn; z passes through unchanged.
command::Point3d DrawingViewInput::RotateToView(command::Point3d p) const {
  view_.transform_.RotateToView(p.x, p.y, &p.x, &p.y);
  return p;
}
command::Point3d DrawingViewInput::RotateToWorld(command::Point3d p) const {
  view_.transform_.RotateToWorld(p.x, p.y, &p.x, &p.y);
  return p;
}
command::Point2d DrawingViewInput::ProjectToView(command::Point3d p) const {
  const ViewTransform& t = view_.transform_;
  double u, v, d;
  t.ProjectToView(p.x, p.y, p.z, &u, &v, &d);
  // In perspective the projected values still have to be divided to become view coordinates.
  // ProjectWithDepth leaves this step out and returns the depth, so in that projection its u and v
  // are not interchangeable with these.
  if (t.m_nProjection == kPerspective) t.PerspectiveDivide(&u, &v, &d);
  return {u, v};
}
command::Point3d DrawingViewInput::ProjectWithDepth(command::Point3d p) const {
  double u, v, d;
  view_.transform_.ProjectToView(p.x, p.y, p.z, &u, &v, &d);
  return {u, v, d};
}

bool DrawingViewInput::ClipPerspectiveSegment(command::Point3d* a, command::Point3d* b) const {
  return view_.transform_.ClipPerspectiveSegment(&a->x, &a->y, &a->z, &b->x, &b->y, &b->z) != 0;
}

int DrawingViewInput::DrafterMode() const { return view_.transform_.m_nDraftMode; }

void DrawingViewInput::TakeFocus() { view_.setFocus(Qt::OtherFocusReason); }

// The braces fill Display by position, so the order must follow its declaration. Mind the vertical
// order: the window goes in as min x, max y, max x, min y, but the paper as min x, min y, max x,
// max y.
bool DrawingViewInput::GetDisplay(Display* display) const {
  const ViewTransform& t = view_.transform_;
  *display = Display{{t.m_WinXMin, t.m_WinYMax, t.m_WinXMax, t.m_WinYMin},
                     {t.m_ScrLeft, t.m_ScrBottom, t.m_ScrRight, t.m_ScrTop},
                     {t.m_ScaleX, t.m_ScaleY},
                     {t.m_UnitsPerPixelX, t.m_UnitsPerPixelY},
                     {view_.paper_window_[0], view_.paper_window_[1], view_.paper_window_[2],
                      view_.paper_window_[3]},
                     {t.grid.spacing_x, t.grid.spacing_y},
                     {t.grid.origin_x, t.grid.origin_y},
                     t.grid.color,
                     t.grid.on};
  return true;
}

// Takes over only the grid values of the display; a changed window or scale in it is ignored. No
// repaint is asked for, so the caller has to do that.
void DrawingViewInput::SetGrid(const Display& display) {
  GridBlock& grid = view_.transform_.grid;
  grid.spacing_x = display.grid_pitch[0];
  grid.spacing_y = display.grid_pitch[1];
  grid.origin_x = display.grid_origin[0];
  grid.origin_y = display.grid_origin[1];
  grid.color = display.grid_colour;
  grid.on = display.grid_shown;
}

void DrawingViewInput::SetDrafter(double angle, int mode, int on) {
  // The view's navigation object must exist by now, so this can't be used while the view is still
  // being put together.
  navigation::ApplyDrafter(view_.navigation().target(), angle, mode, on);
}

// Stores the number and nothing more: the window and the camera stay as they are and no repaint is
// requested.
void DrawingViewInput::SetProjectionKind(int kind) { view_.transform_.m_nProjection = kind; }

// With a canvas the records are drawn there; with null they go straight onto the picture the
// window shows. The pointer is cast back from void*, so the caller must have converted it from a
// Canvas*, not from a pointer to a derived class.
void DrawingViewInput::DrawRecordsInOwnColours(void* canvas, const geometry::PrimitiveRecord* records,
                                               int count) {
  if (!records || count <= 0) return;
  const auto draw = [&](Canvas& c) { view_.painter().DrawOrErase(c, records, count, true); };
  if (canvas)
    draw(*static_cast<Canvas*>(canvas));
  else
    view_.DrawOverPicture(draw);
}

void DrawingViewInput::DrawRecordsSelected(void* canvas, const geometry::PrimitiveRecord* records,
                                           int count) {
  if (!records || count <= 0) return;
  const auto draw = [&](Canvas& c) {
    // A primitive can span several records, so the walk steps from one primitive to the next. Each
    // call also gets the number of records left: of 10 records, the primitive at index 6 is drawn
    // with 4 available.
    for (const geometry::PrimitiveSpan p : geometry::WalkPrimitives(records, count))
      view_.painter().DrawSelected(c, records + p.index, count - p.index, true);
  };
  if (canvas)
    draw(*static_cast<Canvas*>(canvas));
  else
    view_.DrawOverPicture(draw);
}

// `available` counts the records from the text to the end of its array. On false, xs and ys are
// left untouched.
bool DrawingViewInput::GetTextOutline(const geometry::PrimitiveRecord* text, int available,
                                      double xs[5], double ys[5]) {
  if (!text || available < 1) return false;
  const int type = text->type();
  if (type != geometry::OBJ_TEXT && type != geometry::OBJ_NUMTEXT) return false;
  view_.painter().TextOutline(text, available, xs, ys);
  return true;
}

// Made to be polled from a long loop. Each call lets waiting paints and timers run, while input
// other than Escape is put back for later.
bool DrawingViewInput::CheckCancel() {
  EscapeProbe probe;
  const bool escape = probe.Run();
  // The shared flag too (a cancel requested elsewhere counts once).
  return CommandView::CheckCancel() || escape;
}

bool DrawingViewInput::GetTextOutline(int index, double x[5], double y[5]) {
  const document::COrvaneDoc& doc = view_.doc_;
  if (index < 0 || index >= doc.used_count()) return false;
  // Everything from the text to the end of the used records is available: index 7 of 10 leaves 3.
  return GetTextOutline(doc.records() + index, doc.used_count() - index, x, y);
}

int DrawingViewInput::RectHitTest(int index, int mode, double xmin, double ymin, double xmax,
                                  double ymax) {
  const document::COrvaneDoc& doc = view_.doc_;
  // Without a pick service nothing is hit, the same answer as for an index out of range.
  if (index < 0 || index >= doc.used_count() || !picks) return 0;
  return picks->RectHitTest(mode, doc.records() + index, doc.used_count() - index, {xmin, ymin},
                            {xmax, ymax})
             ? 1
             : 0;
}

// Rectangle tests turn points by the drafter whenever it is on in the plan
// view, so the clip's frame follows the same rule.
bool DrawingViewInput::IsDrafterRotationOn() const {
  const ViewTransform& t = view_.transform_;
  return t.m_nProjection == 0 && t.m_bDrafter != 0;
}

void DrawingViewInput::RotateToWorld(double* x, double* y) const {
  view_.transform_.RotateToWorld(*x, *y, x, y);
}

void DrawingViewInput::RotateToView(double* x, double* y) const {
  view_.transform_.RotateToView(*x, *y, x, y);
}

bool DrawingViewInput::ViewToWorkPlane(command::Point2d p, command::Point3d* world) const {
  // The conversion runs on a copy, so nothing it may change in the transform reaches the view.
  ViewTransform t = view_.transform_;
  return t.ViewToWorkPlane(p.x, p.y, &world->x, &world->y, &world->z) != 0;
}
command::Point3d DrawingViewInput::MeasureInWorkPlane(command::Point3d a, command::Point3d b,
                                                      int world_only) const {
  command::Point3d d;
  view_.transform_.MeasureInWorkPlane(a.x, a.y, a.z, b.x, b.y, b.z, world_only, &d.x, &d.y, &d.z);
  return d;
}
// Differs from WorldToPlainWorkPlane only in the last argument, 1 here and 0 there. A point must
// come back through the partner with the same value, WorkPlaneToWorld for this one, or the round
// trip doesn't match.
command::Point3d DrawingViewInput::WorldToWorkPlane(command::Point3d p) const {
  command::Point3d out;
  view_.transform_.WorldToWorkPlane(p.x, p.y, p.z, &out.x, &out.y, &out.z, 1);
  return out;
}
command::Point3d DrawingViewInput::WorkPlaneToWorld(command::Point3d p) const {
  command::Point3d out;
  view_.transform_.WorkPlaneToWorld(p.x, p.y, p.z, &out.x, &out.y, &out.z, 1);
  return out;
}
command::Point3d DrawingViewInput::WorldToPlainWorkPlane(command::Point3d p) const {
  command::Point3d out;
  view_.transform_.WorldToWorkPlane(p.x, p.y, p.z, &out.x, &out.y, &out.z, 0);
  return out;
}
command::Point3d DrawingViewInput::PlainWorkPlaneToWorld(command::Point3d p) const {
  command::Point3d out;
  view_.transform_.WorkPlaneToWorld(p.x, p.y, p.z, &out.x, &out.y, &out.z, 0);
  return out;
}
command::Point3d DrawingViewInput::Eye() const {
  const ViewTransform& t = view_.transform_;
  return {t.m_EyeX, t.m_EyeY, t.m_EyeZ};
}
command::Point3d DrawingViewInput::Target() const {
  const ViewTransform& t = view_.transform_;
  return {t.m_TargetX, t.m_TargetY, t.m_TargetZ};
}
command::Point3d DrawingViewInput::ClampToWorkPlane(command::Point3d p) const {
  view_.transform_.ClampToWorkPlane(&p.x, &p.y, &p.z);
  return p;
}
// The vector is not normalised: an eye at (0, 0, 10) and a target at (0, 0, 4) give (0, 0, -6).
// The plan view ignores the camera and looks straight down.
command::Point3d DrawingViewInput::ViewDirection() const {
  const ViewTransform& t = view_.transform_;
  if (t.m_nProjection == kPlan2D) return {0, 0, -1};
  return {t.m_TargetX - t.m_EyeX, t.m_TargetY - t.m_EyeY, t.m_TargetZ - t.m_EyeZ};
}
bool DrawingViewInput::WorkPlaneInUse() const { return view_.transform_.grid.on != 0; }
bool DrawingViewInput::ShiftConstraint() const {
  return router_->tracker().shift_constraint();
}
command::Point3d DrawingViewInput::ConstrainOrtho(command::Point3d anchor,
                                                  command::Point3d p) const {
  const ViewTransform& t = view_.transform_;
  // Outside the plan view the constraint is applied in the work plane with all three coordinates.
  // In the plan it works on x and y, and the result keeps the z of p, not that of the anchor.
  if (t.m_nProjection != kPlan2D) return input::ConstrainOrthoInWorkPlane(t, anchor, p);
  const command::Point2d r = input::ConstrainOrtho(t, {anchor.x, anchor.y}, {p.x, p.y});
  return {r.x, r.y, p.z};
}
command::Point3d DrawingViewInput::Constrain45(command::Point3d anchor, command::Point3d p) const {
  const ViewTransform& t = view_.transform_;
  if (t.m_nProjection != kPlan2D) return input::Constrain45InWorkPlane(t, anchor, p);
  const command::Point2d r = input::Constrain45(t, {anchor.x, anchor.y}, {p.x, p.y});
  return {r.x, r.y, p.z};
}
// The kind of snap found is dropped here. Without a snap service the answer is false and `out` is
// not written.
bool DrawingViewInput::SnapPoint(command::Point3d in, command::Point3d* out) {
  int kind = 0;
  return partners_.snap && partners_.snap->SnapPoint(in, out, &kind);
}
// Turns the pixel into a world point and asks the other overload; which member was hit is not
// passed on.
int DrawingViewInput::PickEntityAt(int x, int y) {
  command::Point2d p = ScreenToWorld(x, y);
  int member = -1;
  return PickEntityAt(p.x, p.y, &member);
}
bool DrawingViewInput::SelectByRectangle(command::Point2d a, command::Point2d b, int mode) {
  return tracker().SelectByRectangle(a, b, mode) != 0;
}

// --- input::ViewInputWindow

bool DrawingViewInput::HasFocus() const { return view_.hasFocus(); }

void DrawingViewInput::SetCursorShape(input::CursorShape shape) {
  // Spares setting the same cursor again, and for the two drawn ones making their bitmaps anew.
  // The attribute test covers a view that has no cursor of its own set yet, where shape_ alone
  // would wrongly match.
  if (shape == shape_ && view_.testAttribute(Qt::WA_SetCursor)) return;
  shape_ = shape;
  switch (shape) {
    case input::CursorShape::kNone: view_.setCursor(Qt::BlankCursor); break;
    case input::CursorShape::kCross: view_.setCursor(Qt::CrossCursor); break;
    case input::CursorShape::kArrow: view_.setCursor(Qt::ArrowCursor); break;
    case input::CursorShape::kResource106: view_.setCursor(ResourceCursor(106)); break;
    case input::CursorShape::kResource107: view_.setCursor(ResourceCursor(107)); break;
  }
}

// `at` is filled in even when the cursor is outside. In a view 800 pixels wide, x from 0 to 799
// counts as inside.
bool DrawingViewInput::CursorInClient(command::Point2i* at) const {
  const QPoint p = view_.mapFromGlobal(QCursor::pos());
  *at = {p.x(), p.y()};
  return view_.rect().contains(p);
}

// Shift, Ctrl and Alt as of the input event the program took last, as the
// system answers a window that asks while it handles an event: the
// keyboard's state asked of the window system now may have moved on (Shift
// let go before the program took a quick Shift+1 from its queue).
bool DrawingViewInput::ShiftDown() const { return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier; }
bool DrawingViewInput::CtrlDown() const { return QGuiApplication::keyboardModifiers() & Qt::ControlModifier; }
bool DrawingViewInput::AltDown() const { return QGuiApplication::keyboardModifiers() & Qt::AltModifier; }

void DrawingViewInput::InvalidateView() { view_.InvalidateView(); }

void DrawingViewInput::SetWorldWindow(double x1, double y1, double x2, double y2, bool enlarge) {
  view_.transform().SetWorldWindow(x1, y1, x2, y2, enlarge ? 1 : 0);
  // The repaint only gets requested here and runs later from the event loop, unlike RedrawNow
  // below.
  view_.InvalidateView();
}

void DrawingViewInput::RedrawNow() {
  view_.RedrawNow(0, true);
  // RedrawNow fills the backing image; repaint() then brings it to the screen before returning,
  // where update() would wait for the event loop.
  view_.repaint();
}
void DrawingViewInput::FeedbackChanged() { view_.update(); }

void DrawingViewInput::DrawAllNow() {
  view_.RedrawNow(0, true);
  view_.repaint();
}

// MovePicture overwrites the backing image, so the picture at the start of the drag has to be kept
// apart.
void DrawingViewInput::BeginPictureDrag() { snapshot_ = view_.image_.copy(); }

// dx and dy count from the start of the drag, not from the last move: calls with 10 and then 15
// show the picture 15 pixels off, not 25. The strip laid bare turns grey. Without BeginPictureDrag
// nothing happens.
void DrawingViewInput::MovePicture(int dx, int dy) {
  if (snapshot_.isNull()) return;
  view_.image_.fill(QColor(128, 128, 128));
  {
    QPainter p(&view_.image_);
    p.drawImage(dx, dy, snapshot_);
  }
  view_.update();
}

// Only the snapshot is freed. The backing image keeps its last shifted state until the view is
// redrawn.
void DrawingViewInput::EndPictureDrag() { snapshot_ = QImage(); }

// Tells a handler what has changed since the mouse move it is handling. The tests run in order of
// weight: a cursor outside the view wins over a new button, and a button over a move.
input::PendingInput DrawingViewInput::PeekPendingInput() {
  const QPoint now = view_.mapFromGlobal(QCursor::pos());
  if (!view_.rect().contains(now)) return input::PendingInput::kCursorLeft;
  // Buttons already down at the stored move are masked out. With the left one held then and the
  // right one added since, only the right remains and counts as a press; the middle button is not
  // looked at.
  const Qt::MouseButtons pressed = QGuiApplication::mouseButtons() & ~event_buttons_;
  if (pressed & (Qt::LeftButton | Qt::RightButton)) return input::PendingInput::kButtonPress;
  // The cursor has moved on since the event: its move is on the way.
  if (event_pos_.x() >= 0 && now != event_pos_) return input::PendingInput::kMouseMove;
  return input::PendingInput::kNone;
}

Box3 DrawingViewInput::DrawingExtent() const {
  const double* e = view_.doc_.extents();
  return {e[0], e[1], e[2], e[3], e[4], e[5]};
}

int DrawingViewInput::PickEntityAt(double x, double y, int* member) {
  *member = -1;
  // -1 means nothing was picked, and it is also the answer while no pick function is installed.
  return pick_entity ? pick_entity(x, y, member) : -1;
}

void DrawingViewInput::SetWaitCursor(bool on) {
  // Each override must be undone exactly once. Calls of on, on, off set one cursor and restore
  // one; without this test the second "on" would leave a wait cursor behind.
  if (on == wait_cursor_) return;
  wait_cursor_ = on;
  if (on) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else QGuiApplication::restoreOverrideCursor();
}

// Finds the view by searching the widgets that exist now. `input` is only compared, never
// followed, so a pointer that belongs to no present view gives null.
DrawingView* DrawingViewOfInput(command::CommandView* input) {
  if (input == nullptr) return nullptr;
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* shown = dynamic_cast<DrawingView*>(widget))
      if (static_cast<command::CommandView*>(&shown->input()) == input) return shown;
  return nullptr;
}

}  // namespace view
