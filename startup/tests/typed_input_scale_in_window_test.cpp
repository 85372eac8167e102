// Typed points through the real window at every paper scale, entry scale
// and length unit: what is typed is in the unit the dialogs use (real size
// at the entry scale, in the drawing's length unit), so a plan typed in
// millimetres at 1:100 is stored full size on its full-size sheet, and the
// status bar shows a clicked point back in the same unit.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>

#include <cmath>
#include <string>
#include <vector>

#include "app/orvane_app.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "app/qt/status_panes_bar.h"
#include "app/status_panes.h"
#include "startup/tests/qt/window_test_support.h"
#include "command/testing/command_harness.h"
#include "commands/draw/draw_commands.h"
#include "document/orvane_doc.h"
#include "document/paper.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"

namespace {

namespace line_f = geometry::fields::line;

class TypedInputScaleTest : public ::testing::Test {
 protected:
  TypedInputScaleTest() {
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    commands::draw::RegisterDrawCommands();
    harness.app().CreateCommands();
    harness.app().settings.SnapMode = 0;
    harness.app().settings.IdleSel = 1;
    harness.app().settings.PolylineMode = 1;
  }
  ~TypedInputScaleTest() override {
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
  }

  static void Key(QWidget* w, int key, const QString& text = QString()) { KeyInWidget(w, key, text); }
  static void Type(QWidget* w, const std::string& text) { TypeInWidget(w, text); }
  static void TypeLine(QWidget* w, const std::string& text) {
    Type(w, text);
    Key(w, Qt::Key_Return, QStringLiteral("\r"));
  }
  static void Escape(QWidget* w) { Key(w, Qt::Key_Escape, QString(QChar(27))); }

  // The last live line of the drawing.
  static std::vector<double> LastLine(document::COrvaneDoc& doc) {
    std::vector<double> last;
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
      const geometry::PrimitiveRecord* r = doc.records() + p.index;
      if (r->type() != geometry::OBJ_LINE) continue;
      last = {geometry::Get(r, line_f::x1), geometry::Get(r, line_f::y1),
              geometry::Get(r, line_f::x2), geometry::Get(r, line_f::y2)};
    }
    return last;
  }

  command::testing::CommandHarness harness;
};

struct Page {
  double paper_scale;   // 0.01 for 1:100
  double entry_factor;  // on top of the paper scale
  double unit_factor;   // the length unit per millimetre
  const char* name;
};

const Page kPages[] = {
    {1.0, 1.0, 1.0, "1:1 mm"},         {0.02, 1.0, 1.0, "1:50 mm"},
    {0.01, 1.0, 1.0, "1:100 mm"},      {0.01, 2.0, 1.0, "1:100 entry 1:50 mm"},
    {0.01, 1.0, 0.001, "1:100 metre"}, {0.02, 1.0, 0.1, "1:50 centimetre"},
};

// Each typed answer after "*0,0", the key that ends it, and where the point
// lands in entered units (times the coordinate divisor in the drawing).
struct Typed {
  const char* text;
  int key;
  double x, y;
};

const Typed kTyped[] = {
    {"*8000,6000", Qt::Key_Return, 8000, 6000},  // from the drawing origin
    {"500,300", Qt::Key_Return, 500, 300},       // from the last point
    {"/1000,90", Qt::Key_Return, 0, 1000},       // polar: distance, angle
    {"700", Qt::Key_Right, 700, 0},              // along an axis by the arrow
    {"700", Qt::Key_Up, 0, 700},
};

TEST_F(TypedInputScaleTest, TypedPointsAndTheStatusBarAreInEnteredUnitsAtEveryScale) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  for (const Page& page : kPages) {
    document::PageSettings& p = doc.page_settings();
    p.drawing_scale = page.paper_scale;
    p.length_unit_factor = page.unit_factor;
    document::SetAnnotationScale(doc, page.entry_factor);
    document::UpdatePaperFrame(doc);
    const double divisor = page.entry_factor / page.unit_factor;
    for (const Typed& typed : kTyped) {
      TypeLine(view, "LINE");
      TypeLine(view, "*0,0");
      Type(view, typed.text);
      Key(view, typed.key, typed.key == Qt::Key_Return ? QStringLiteral("\r") : QString());
      const std::vector<double> line = LastLine(doc);
      ASSERT_EQ(line.size(), 4u) << page.name << " " << typed.text;
      EXPECT_NEAR(line[0], 0, 1e-6) << page.name << " " << typed.text;
      EXPECT_NEAR(line[1], 0, 1e-6) << page.name << " " << typed.text;
      EXPECT_NEAR(line[2], typed.x * divisor, 1e-6) << page.name << " " << typed.text;
      EXPECT_NEAR(line[3], typed.y * divisor, 1e-6) << page.name << " " << typed.text;
      // A click shows its point in entered units again.
      const QPoint at(200, 150);
      ClickInWidget(view, at);
      const command::Point2d world = view->input().ScreenToWorld(at.x(), at.y());
      double x = world.x / divisor, y = world.y / divisor, z = 0;
      const std::string shown = app::CoordinatePaneText(&x, &y, &z, harness.app().settings.nDigit,
                                                        harness.app().settings.Mode3D != 0);
      EXPECT_EQ(frame.status_panes()->PaneText(app::kCoordinatePane).toStdString(), shown)
          << page.name << " " << typed.text;
      Escape(view);
      Escape(view);
      ASSERT_EQ(harness.app().CurrentCommand(), nullptr) << page.name << " " << typed.text;
    }
  }
  // The reviewer's sheet: an 8000 mm line typed at 1:100 on A3, 42000 wide.
  document::PageSettings& p = doc.page_settings();
  p.drawing_scale = 0.01;
  p.length_unit_factor = 1.0;
  p.paper_width = 420;
  p.paper_height = 297;
  document::SetAnnotationScale(doc, 1.0);
  document::UpdatePaperFrame(doc);
  TypeLine(view, "LINE");
  TypeLine(view, "*0,0");
  TypeLine(view, "*8000,0");
  Escape(view);
  Escape(view);
  const std::vector<double> line = LastLine(doc);
  ASSERT_EQ(line.size(), 4u);
  EXPECT_NEAR(line[2] - line[0], 8000, 1e-6);
  const geometry::PrimitiveRecord& bottom = p.paper_frame[0];
  EXPECT_NEAR(std::abs(geometry::Get(&bottom, line_f::x2) - geometry::Get(&bottom, line_f::x1)),
              42000, 1e-6);
}

}  // namespace
