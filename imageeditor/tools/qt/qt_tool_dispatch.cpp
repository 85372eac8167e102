/*
 * Connects the mouse events of image views to the tool dispatch and gives that dispatch its access
 * to Qt and the application. Each event goes to dispatch_ with the view wrapped in a ViewAdapter;
 * the dispatch then calls App for colours, settings and messages, and Engines for strokes, masks,
 * text and shapes. Adapters are kept per view, because a clone stroke has to find the adapter of
 * its source view. A stroke is handed to driver_, and a pan lives on as an event filter after the
 * press that began it.
 */
#include "imageeditor/tools/qt/qt_tool_dispatch.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include "imageeditor/engine_status.h"
#include "imageeditor/paint/brush_tip.h"
#include "imageeditor/paint/clone_brush.h"
#include "imageeditor/paint/magic_wand.h"
#include "imageeditor/paint/qt/text_rasteriser.h"
#include "imageeditor/paint/qt/view_stroke.h"
#include "imageeditor/paint/retouch_brush.h"
#include "imageeditor/paint/stroke.h"
#include "imageeditor/processing/colour/colour_helpers.h"
#include "imageeditor/qrx_doc.h"
#include "imageeditor/tools/flood_fill.h"
#include "imageeditor/tools/qt/grey_rasteriser.h"
#include "imageeditor/tools/qt/tool_cursors.h"
#include "imageeditor/tools/shape_mask.h"
#include "platform/user_services.h"

namespace imageeditor {

namespace {

// The pan tool's drag: while the left button is held the view scrolls
// against the mouse, in client pixels divided by the zoom step when the
// image is enlarged (the scroll bars count image pixels then). Any button
// press or release ends it; double-clicks pass on.
class PanDrag : public QObject {
 public:
  // The viewport is the parent, so a drag cut short by the view's destruction is deleted with it.
  // The marquee is off during the drag and End() turns it on again.
  PanDrag(CQRXView& view, ViewPoint client) : QObject(view.viewport()), view_(&view) {
    view.SetMarqueeEnabled(false);
    view.viewport()->update();
    last_ = Scaled(client);
    view.viewport()->installEventFilter(this);
    // With the grab, moves and the release outside the viewport still arrive; without it the drag
    // could miss its end.
    view.viewport()->grabMouse();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const ViewPoint now = Scaled({at.x(), at.y()});
        // Old minus new position, so the picture follows the mouse: from x 100 to 90 at step 1
        // scrolls by 10.
        view_->ScrollBy(last_.x - now.x, last_.y - now.y, true);
        last_ = now;
        return true;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
        End();
        return true;
      default:
        return false;
    }
  }

 private:
  ViewPoint Scaled(ViewPoint p) const {
    const int step = view_->zoom_step();
    // Positions are divided, not differences, so slow moves are not lost. At step 4, moving pixel
    // by pixel from 100 to 104 gives 25, 25, 25, 25, 26 and scrolls by one image pixel, whereas
    // each single difference of 1 would divide to 0.
    return step > 1 ? ViewPoint{p.x / step, p.y / step} : p;
  }
  void End() {
    QWidget* viewport = view_->viewport();
    viewport->removeEventFilter(this);
    // The grab may have passed to another widget meanwhile; that one must keep it.
    if (QWidget::mouseGrabber() == viewport) viewport->releaseMouse();
    view_->SetMarqueeEnabled(true);
    viewport->update();
    // End() runs inside this object's own eventFilter, so deletion has to wait until control is
    // back in the event loop.
    deleteLater();
  }

  CQRXView* view_;
  ViewPoint last_;
};

}  // namespace

// A view as the dispatch sees it, with its stroke view for the engines.
class QtToolDispatch::ViewAdapter : public ToolView {
 public:
  explicit ViewAdapter(CQRXView& view) : view_(&view), strokes_(view) {}
  // The QPointer turns null when the view is destroyed. The methods below use it unchecked, so an
  // adapter that may be old has to be asked this first.
  bool alive() const { return !view_.isNull(); }
  CQRXView& view() { return *view_; }
  paint::ViewStrokeView& strokes() { return strokes_; }

  int zoom_step() const override { return view_->zoom_step(); }
  bool SetZoom(int step, ViewPoint anchor) override { return view_->SetZoom(step, &anchor); }
  ViewPoint ClientToImage(ViewPoint c) const override { return view_->Geometry().ClientToImage(c); }
  ViewPoint ImageToClient(ViewPoint i) const override { return view_->Geometry().ImageToClient(i); }
  void InvalidateImageRect(const DibRect& r) override { view_->RedrawImageRect(&r); }
  void UpdateAllViews(const DibRect* hint) override { view_->UpdateAllViews(hint); }
  void Pan(ViewPoint client) override {
    // A grab in force means that some drag is already running, so no second one starts. The new
    // object belongs to the viewport and deletes itself at its end.
    if (!QWidget::mouseGrabber()) new PanDrag(*view_, client);
  }
  void TrackSelectionShape(ViewPoint c, int type, std::function<void(const DibRect&)> done) override {
    view_->TrackSelectionShape(c, type, std::move(done));
  }
  void TrackFreehand(ViewPoint c, std::function<void(const DibRect&, const std::vector<ViewPoint>&)>
                                      done) override {
    view_->TrackFreehand(c, std::move(done));
  }
  void TrackShape(ViewPoint c, int kind, bool constrain,
                  std::function<void(ViewPoint, ViewPoint)> done) override {
    view_->TrackShape(c, kind, constrain, std::move(done));
  }
  void DragSelection(ViewPoint c, bool floating, std::function<void(const DibRect&)> done) override {
    view_->DragSelection(c, floating, std::move(done));
  }

 private:
  QPointer<CQRXView> view_;
  paint::ViewStrokeView strokes_;
};

class QtToolDispatch::App : public ToolApp {
 public:
  explicit App(QtToolDispatch& hook) : hook_(hook), state_(*hook.app_) {}
  void Beep() override { platform::UserServices().Beep(platform::kBeepDefault); }
  void ShowMessage(int) override {
    // The only message the dispatch shows itself: the retouch brush's 1467.
    platform::UserServices().MessageBox(paint::kOnlyColourOrGreyMessage, "", platform::kMbOk);
  }
  void ReportError(Status status) override {
    // Two results stay silent: kDoneByDialog, a failure already reported, as MagicWand returns it
    // below, and kCancelled.
    if (StatusCodeOf(status) != kDoneByDialog && StatusCodeOf(status) != kCancelled)
      imageeditor::ReportError(status);
  }
  void RecountHistogram() override {
    if (hook_.recount_histogram) hook_.recount_histogram();
  }
  void PickColour(CQRXDoc& doc, ViewPoint p, bool background) override {
    const DocumentPixels pixels = Pixels(doc);
    // The target points at the two stored colours, so the pick writes straight into the
    // application state; the callback then tells the outside.
    ColourPickTarget target{&state_.colours.foreground, &state_.colours.background,
                            [this](int) {
                              if (hook_.colours_changed) hook_.colours_changed();
                            }};
    PickColorAtPoint(p.x, p.y, pixels, background, target);
  }
  RgbColour foreground() const override { return state_.colours.foreground; }
  RgbColour background() const override { return state_.colours.background; }
  int selection_type() const override { return state_.tools.selection_type; }
  int selection_feather() const override { return state_.tools.selection_feather; }
  int Setting(const char* section, const char* key, int fallback) const override {
    return state_.settings->GetInt(section, key, fallback);
  }
  void WriteSetting(const char* section, const char* key, int value) override {
    state_.settings->WriteInt(section, key, value);
  }
  void ShowPointerPanes(const CQRXDoc* doc, ViewPoint p) override {
    if (hook_.pointer_panes) hook_.pointer_panes(doc, p);
  }
  void ShowColourUnderCursor(const CQRXDoc* doc, ViewPoint p) override {
    if (!hook_.colour_under_cursor) return;
    // Without a document the display is cleared.
    if (!doc) return hook_.colour_under_cursor(false, {}, -1);
    // Stays -1, meaning no palette index, unless the pixel lookup sets one.
    int index = -1;
    const std::uint32_t c = GetDocumentPixelColor(p.x, p.y, Pixels(*doc), &index);
    hook_.colour_under_cursor(true,
                              {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                               static_cast<std::uint8_t>(c >> 16)},
                              index);
  }
  // The result points into the document, so it is built afresh for each use and must not be kept
  // beyond the document's life.
  static DocumentPixels Pixels(const CQRXDoc& doc) {
    return {&doc.image, doc.floating, doc.selection_rect, &doc.floating_image,
            &doc.mask_channel, doc.grey};
  }

 private:
  QtToolDispatch& hook_;
  QrxAppState& state_;
};

class QtToolDispatch::Engines : public ToolEngines {
 public:
  explicit Engines(QtToolDispatch& hook) : hook_(hook), state_(*hook.app_) {}

  // Prepares the brush tip, builds the stroke for the tool and gives it to the driver. The tip
  // comes first because a failure there must end the call before any stroke exists.
  void Stroke(CQRXDoc& doc, ToolView& view, const StrokeRequest& r) override {
    // The cast holds because this class passes only ViewAdapter objects to the dispatch as views.
    auto& adapter = static_cast<ViewAdapter&>(view);
    if (Failed(paint::PrepareBrushTip(r.tool, false, *state_.settings, state_.paint))) {
      imageeditor::ReportError(kOutOfMemory);
      return;
    }
    const ImagePoint press{r.image_point.x, r.image_point.y};
    paint::StrokeView* sv = &adapter.strokes();
    std::unique_ptr<paint::PaintStroke> stroke;
    switch (r.tool) {
      case kToolPaintbrush: stroke = paint::PaintbrushStroke(doc, press, r.shift, r.foreground, sv); break;
      case kToolAirbrush: stroke = paint::AirbrushStroke(doc, press, r.shift, r.foreground, sv); break;
      case kToolEraser: stroke = paint::EraserStroke(doc, press, r.shift, sv); break;
      case kToolReplacer: stroke = paint::ColorReplacerStroke(doc, press, r.shift, r.foreground, sv); break;
      case kToolRetouch: stroke = paint::RetouchBrushStroke(doc, press, r.shift, sv); break;
      case kToolClone: {
        // The view the clone source was picked in may have been closed since. FindAdapter then
        // returns null and the stroke is made without a source view.
        ViewAdapter* source = hook_.FindAdapter(state_.paint.clone_view);
        stroke = paint::CloneBrushStroke(doc, press, r.shift, sv, source ? &source->strokes() : nullptr);
        break;
      }
      default: break;
    }
    // Null for a tool without a stroke here, or when the maker returned none; nothing is started
    // then.
    if (!stroke) return;
    // The callback may run after this function has returned, so it captures the pointer by value.
    // The hook outlives it because its destructor finishes the driver.
    QtToolDispatch* hook = &hook_;
    paint::DriveStrokeInView(hook_.driver_, adapter.view(), std::move(stroke), [hook] {
      if (hook->recount_histogram) hook->recount_histogram();
    });
  }
  void PickCloneSource(CQRXDoc& doc, ToolView& view, ViewPoint p) override {
    paint::PickCloneSource(doc, {p.x, p.y}, &static_cast<ViewAdapter&>(view).view());
  }
  Status FloodFill(CQRXDoc& doc, ViewPoint p, RgbColour first, RgbColour second) override {
    return FloodFillAtPoint(doc, p.x, p.y, first, second);
  }
  Status TextClick(CQRXDoc& doc, ViewPoint p, bool shift) override {
    paint::QtTextToolHost host(hook_.dialog_parent_, *state_.settings);
    paint::QtTextRasteriser rasteriser;
    const Status s = paint::AddTextSelection(doc, p.x, p.y, shift, host, rasteriser);
    // The redraw covers all views of the document, not just the clicked one, and is left out after
    // a failure.
    if (!Failed(s)) doc.host().UpdateAllViews(nullptr);
    return s;
  }
  Status MagicWand(CQRXDoc& doc, ViewPoint p, int feather, HDIB* mask, DibRect* rect) override {
    *rect = paint::MagicWandSelect(p.x, p.y, mask, doc, feather);
    // An empty rectangle follows a failure the wand has reported already.
    return IsEmptyRect(*rect) ? kDoneByDialog : kOk;
  }
  Status BuildShapeMask(CQRXDoc& doc, int shape, const DibRect& rect, int feather,
                        const std::vector<ViewPoint>& points, HDIB* mask, DibRect* mask_rect) override {
    return BuildSelectionShapeMask(shape, rect, feather, static_cast<int>(doc.width),
                                   static_cast<int>(doc.height), points, mask, mask_rect);
  }
  Status DrawShape(HDIB& image, ViewPoint a, ViewPoint b, int width, int kind,
                   RgbColour colour) override {
    QtGreyRasteriser rasteriser;
    return DrawShapeIntoDIB(image, a.x, a.y, b.x, b.y, width, kind, colour, rasteriser);
  }

 private:
  QtToolDispatch& hook_;
  QrxAppState& state_;
};

// App and Engines read app_ in their constructors, and dispatch_ is given both objects. Members
// are initialised in the order of their declaration in the class, not of this list, so app_ must
// be declared before them and dispatch_ after them.
QtToolDispatch::QtToolDispatch(QrxAppState& app, QWidget* dialog_parent)
    : app_(&app),
      dialog_parent_(dialog_parent),
      tool_app_(std::make_unique<App>(*this)),
      engines_(std::make_unique<Engines>(*this)),
      dispatch_(*tool_app_, *engines_) {}

// Ends a running stroke while all members still exist, since its callback uses this object.
QtToolDispatch::~QtToolDispatch() { driver_.Finish(); }

// Returns the view's adapter, making one at first use, and clears out those of closed views on the
// way.
QtToolDispatch::ViewAdapter& QtToolDispatch::AdapterFor(CQRXView& view) {
  auto& slot = adapters_[&view];
  // The key is an address, and a new view may get that of a destroyed one. The entry found then
  // wraps a dead view and has to be replaced.
  if (!slot || !slot->alive()) slot = std::make_unique<ViewAdapter>(view);
  // Drop the adapters of views that have gone.
  for (auto it = adapters_.begin(); it != adapters_.end();)
    it = it->second && it->second->alive() ? std::next(it) : adapters_.erase(it);
  // The sweep cannot have removed this entry, as its view is alive.
  return *adapters_[&view];
}

// Only compares the address and never follows it, so the pointer may belong to a view that is
// already closed.
QtToolDispatch::ViewAdapter* QtToolDispatch::FindAdapter(const void* view) {
  auto it = adapters_.find(view);
  return it != adapters_.end() && it->second->alive() ? it->second.get() : nullptr;
}

namespace {
ToolKeys KeysOf(Qt::KeyboardModifiers m) {
  return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier)};
}
}  // namespace

bool QtToolDispatch::Press(CQRXView& view, ToolButton button, Qt::KeyboardModifiers keys,
                           ViewPoint client) {
  return dispatch_.ButtonDown(view.document(), AdapterFor(view), button, KeysOf(keys), client);
}

bool QtToolDispatch::OnImageLButtonDown(CQRXView& view, Qt::KeyboardModifiers keys, ViewPoint client) {
  return Press(view, ToolButton::kLeft, keys, client);
}

bool QtToolDispatch::OnImageRButtonDown(CQRXView& view, Qt::KeyboardModifiers keys, ViewPoint client) {
  return Press(view, ToolButton::kRight, keys, client);
}

bool QtToolDispatch::OnImageMouseMove(CQRXView& view, Qt::KeyboardModifiers keys, ViewPoint client) {
  CQRXDoc& doc = view.document();
  ViewAdapter& adapter = AdapterFor(view);
  // The hook is given the keys but not the buttons, so their state is read from the application.
  const Qt::MouseButtons buttons = QApplication::mouseButtons();
  dispatch_.MouseMove(&doc, &adapter, buttons.testFlag(Qt::LeftButton),
                      buttons.testFlag(Qt::RightButton), client);
  // After the move's display: Ctrl over the image shows the colour again.
  view.viewport()->setCursor(ToolCursor(dispatch_.CursorAt(doc, adapter, KeysOf(keys), client)));
  return true;
}

bool QtToolDispatch::SelectRange(CQRXView& view) {
  return dispatch_.SelectRange(view.document(), AdapterFor(view));
}

bool QtToolDispatch::OnImageDoubleClick(CQRXView& view, Qt::MouseButton button,
                                        Qt::KeyboardModifiers keys, ViewPoint client) {
  // A button other than the left counts as the right one here, the middle button included.
  return dispatch_.DoubleClick(view.document(), AdapterFor(view),
                               button == Qt::LeftButton ? ToolButton::kLeft : ToolButton::kRight,
                               KeysOf(keys), client);
}

}  // namespace imageeditor
