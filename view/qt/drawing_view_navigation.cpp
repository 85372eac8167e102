/*
 * Adapts one drawing view to the interfaces through which commands move it and read or store its
 * settings. Impl registers itself with the view's input side through a scoped binding and forwards
 * calls to the view, its host or its drawing. Display values and stored views go to the installed
 * access functions where these are set, and otherwise to copies inside Impl. Construction also
 * fills the view's draw_over and draw_under hooks if they are empty, which lets the running
 * command paint over and under the drawing.
 */
#include "view/qt/drawing_view_navigation.h"

#include <QtGui/QCursor>

#include "command/command.h"
#include "command/command_frame.h"
#include "view/color_pens.h"
#include "document/orvane_doc.h"
#include "view/input/view_host.h"
#include "view/navigation/navigation_target.h"
#include "view/navigation/view_settings_target.h"
#include "view/navigation/view_steps.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"
#include "view/qt/drawing_view_picking.h"
#include "view/render/view_furniture.h"

namespace view {

namespace {
// One set of functions shared by all views. As a static local it is built on first use, so
// installing the functions does not depend on the initialisation order of other globals.
DrawingValuesAccess& Access() {
  static DrawingValuesAccess access;
  return access;
}
}  // namespace

void SetDrawingValuesAccess(DrawingValuesAccess access) { Access() = std::move(access); }

struct DrawingViewNavigation::Impl : navigation::NavigationTarget, navigation::ViewSettingsTarget {
  explicit Impl(DrawingView& v) : view(v), binding(&v.input(), this) {}
  ViewTransform& Transform() override { return view.transform(); }
  ViewHistory& History() override { return view.history(); }
  void InvalidateView() override { view.InvalidateView(); }
  // repaint() paints at once, where update() would wait for the event loop, so the new picture is
  // on screen when this returns.
  void RedrawNow() override {
    view.RedrawNow(0, true);
    view.repaint();
  }
  void MoveCursor(command::Point2i at) override {
    QCursor::setPos(view.mapToGlobal(QPoint(at.x, at.y)));
  }
  // With a canvas the mark goes into the repaint under way; a null canvas means there is none, and
  // the mark is drawn over the finished picture.
  void DrawCentreMark(Canvas* canvas) override {
    const WindowSettings s = view.host().ViewWindowSettings();
    const ColorValue color = XorPaletteColor(s.CursorColor, s.BackColor);
    const int w = view.width(), h = view.height();
    auto draw = [&](Canvas& c) { navigation::DrawCentreMark(c, 0, 0, w, h, color); };
    if (canvas) draw(*canvas);
    else view.DrawOverPicture(draw);
  }
  bool DrawIntoPicture(const std::function<void(Canvas&, CancelSource*)>& draw) override {
    view.DrawOverPictureStoppable([&](Canvas& c, CancelSource* stop) {
      // Feedback on the picture has to go before anything is drawn on top of it. Clearing
      // xor_shown records that it is gone, since a second exclusive-or pass would bring it back;
      // restore_feedback runs once the drawing is done.
      if (view.xor_shown && view.erase_feedback) view.erase_feedback(c);
      view.xor_shown = false;
      draw(c, stop);
    });
    if (view.restore_feedback) view.restore_feedback();
    return true;
  }
  void SetLastReferencePoint(command::Point3d p) override {
    view.picking().SetLastReferencePoint(p);
  }
  Box3 DrawingExtent() override {
    document::COrvaneDoc& doc = view.document();
    // extents() hands out numbers kept in the document, so they are recalculated before being
    // read.
    doc.CalcExtents(1);
    const double* e = doc.extents();
    return {e[0], e[1], e[2], e[3], e[4], e[5]};
  }
  // The paper origin is the upper left corner, and the result runs left, bottom, right, top in
  // drawing units. Paper 420 by 297 at origin (0, 0) with scale 0.5 gives {0, -594, 840, 0}. A
  // scale of zero or less counts as 1, which keeps the division valid.
  std::array<double, 4> PaperWindow() override {
    const document::PageSettings& page = view.document().page_settings();
    const double scale = page.drawing_scale > 0 ? page.drawing_scale : 1.0;
    return {page.paper_origin_x, page.paper_origin_y - page.paper_height / scale,
            page.paper_origin_x + page.paper_width / scale, page.paper_origin_y};
  }
  void ReadClientRect() override {
    // A view without a size leaves the transform's last screen rectangle in place instead of
    // giving it an empty one.
    if (view.width() > 0 && view.height() > 0)
      view.transform().SetScreenRect(0, 0, view.width(), view.height());
  }
  // The transform must already hold the new kind, as only the old one is passed in. The menu is
  // touched just when the view crosses between plan and another kind, not between two kinds that
  // are both not plan.
  void ProjectionChanged(int old_kind) override {
    // With "nUse3d" 2 the menu follows the kind the active window shows.
    const int kind = view.transform().m_nProjection;
    ViewHost& host = view.host();
    if (host.ViewWindowSettings().nUse3d == 2 && (old_kind == kPlan2D) != (kind == kPlan2D)) {
      if (command::CommandFrame* frame = host.ViewFrame()) frame->ShowMenuForActiveWindow();
    }
  }
  navigation::Display3DServices* Display3D() override { return view.display3d_services; }

  document::COrvaneDoc* Doc() { return view.input().Document(); }

  DrawingViewValues DrawingValues() override {
    if (Access().load) return Access().load(Doc());
    return own_values;
  }
  // Saving and loading test their own function, so load and save have to be installed as a pair;
  // otherwise values are written to one place and read from another. The same holds for the stored
  // views.
  void SetDrawingValues(const DrawingViewValues& values) override {
    if (Access().save) Access().save(Doc(), values);
    else own_values = values;
  }
  navigation::StoredViews LoadStoredViews() override {
    if (Access().load_views) return Access().load_views(Doc());
    return own_views;
  }
  void SaveStoredViews(const navigation::StoredViews& views) override {
    if (Access().save_views) Access().save_views(Doc(), views);
    else own_views = views;
  }
  void DrawGrid(bool show) override {
    if (!view.draw_grid) {
      view.InvalidateView();
      return;
    }
    const WindowSettings s = view.host().ViewWindowSettings();
    // Hiding draws the same grid again in the background colour, which spares a full repaint.
    view.DrawGrid(show ? s.GridColor : s.BackColor);
  }

  // Drawn with exclusive-or so that drawing it again at the same place
  // removes it.
  void DrawPointMark(command::Point3d p) override {
    const WindowSettings s = view.host().ViewWindowSettings();
    constexpr int kRopXor = 7;
    const ColorValue ring = XorPaletteColor(Rgb(255, 0, 0), s.BackColor);
    const ColorValue cross = XorPaletteColor(s.CursorColor, s.BackColor);
    view.DrawOverPicture([&](Canvas& c) {
      // The qualifier is needed because the plain name would find this member function. Before the
      // double colon, view means the namespace even though the class has a data member of that
      // name.
      view::DrawPointMark(c, view.transform(), p.x, p.y, p.z, ring, cross, kRopXor);
    });
  }
  void SetGridButtonChecked(bool on) override {
    if (command::CommandFrame* frame = view.host().ViewFrame())
      frame->CheckToolButton(kGridButton, on);
  }
  static constexpr int kGridButton = 32781;

  void MoveDrawingOrigin(command::Point3d p) override {
    document::COrvaneDoc* doc = Doc();
    if (!doc) return;
    document::PageSettings& page = doc->page_settings();
    // An unchanged origin returns early and so causes no repaint. Only x and y count; z is neither
    // compared nor stored.
    if (page.origin_x == p.x && page.origin_y == p.y) return;
    page.origin_x = p.x;
    page.origin_y = p.y;
    // The origin mark moves with it.
    if (page.origin_mark) view.InvalidateView();
  }

  DrawingView& view;
  navigation::ScopedNavigationBinding binding;
  DrawingViewValues own_values;
  navigation::StoredViews own_views{};
};

DrawingViewNavigation::DrawingViewNavigation(DrawingView& view)
    : impl_(std::make_unique<Impl>(view)) {
  // The running command draws over each repaint (the centre mark of the
  // zoom commands); its DrawOver receives the repaint's canvas.
  if (!view.draw_over) {
    // The hook captures the view, which holds it, and not this object. It asks for the running
    // command at the time of painting, so it stays valid as commands start and end and draws
    // nothing when none runs.
    view.draw_over = [&view](Canvas& c) {
      if (command::CCommand* command = view.host().RunningCommand())
        command->DrawOver(&c, &view.input());
    };
  }
  // And under the drawing (an option command's under bank).
  if (!view.draw_under) {
    view.draw_under = [&view](Canvas& c) {
      if (command::CCommand* command = view.host().RunningCommand())
        command->DrawUnder(&c, &view.input());
    };
  }
}

// Defined here because unique_ptr can delete Impl only where the type is complete.
DrawingViewNavigation::~DrawingViewNavigation() = default;

navigation::NavigationTarget& DrawingViewNavigation::target() { return *impl_; }

}  // namespace view
