/*
 * Drives a shown view's navigation target, directly and through the view menu, and checks what
 * reaches the pixels, the picking and the transform. The fixture paints once before each test, so
 * pixel checks start from a finished image. Calls that start a new paint need another drain.
 */
#include "view/qt/drawing_view_navigation.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include "view/navigation/navigation_target.h"
#include "view/navigation/view_menu.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"
#include "view/qt/drawing_view_picking.h"
#include "view/tests/app_view_fixture.h"

namespace view {
namespace {

class DrawingViewNavigationTest : public AppViewFixture {
 protected:
  void SetUp() override {
    // White and black fall on either side of the red threshold of 128 in Dark.
    app.settings.BackColor = MakePaletteColor(Rgb(255, 255, 255));
    app.settings.CursorColor = MakePaletteColor(Rgb(0, 0, 0));
    view = std::make_unique<DrawingView>(app, doc);
    view->resize(400, 300);
    view->show();
    Drain();
  }
  void TearDown() override { view.reset(); }
  bool Dark(int x, int y) const { return qRed(view->backing_image().pixel(x, y)) < 128; }
  // Paint passes advance through the event loop; the bound of 10000 rounds ends the wait without
  // failing the test.
  void Drain() {
    for (int i = 0; i < 10000 && view->IsPassRunning(); ++i) QCoreApplication::processEvents();
  }
  navigation::NavigationTarget& target() { return view->navigation().target(); }
  std::unique_ptr<DrawingView> view;
};

TEST_F(DrawingViewNavigationTest, CentreMarkIsDrawnWithExclusiveOrAndRemovedByASecondDrawing) {
  ASSERT_EQ(navigation::NavigationOf(&view->input()), &target());
  target().DrawCentreMark(nullptr);
  // Centre (200, 150), arm min(400, 300) / 10 = 30 pixels.
  EXPECT_TRUE(Dark(200 + 20, 150));
  EXPECT_TRUE(Dark(200, 150 - 20));
  EXPECT_FALSE(Dark(200 + 35, 150));
  // Off both arms, so a filled box would fail here.
  EXPECT_FALSE(Dark(210, 160));
  target().DrawCentreMark(nullptr);
  EXPECT_FALSE(Dark(200 + 20, 150));
  EXPECT_FALSE(Dark(200, 150 - 20));
}

TEST_F(DrawingViewNavigationTest, LastReferencePointReachesTheSnapping) {
  // Three different values expose swapped coordinates.
  target().SetLastReferencePoint({1, 2, 3});
  const command::Point3d p = view->picking().LastReferencePoint();
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 2);
  EXPECT_EQ(p.z, 3);
}

TEST_F(DrawingViewNavigationTest, ViewMenuZoomsToTheDrawingAndThePaper) {
  doc.AddLine(1000, 2000, 5000, 4000, 0, 0);
  document::PageSettings& page = doc.page_settings();
  page.drawing_scale = 0.01;
  page.paper_width = 420;
  page.paper_height = 297;
  page.paper_origin_x = 0;
  page.paper_origin_y = 29700;
  ASSERT_TRUE(navigation::HandleViewMenu(navigation::kViewAll, target(), {}));
  const ViewTransform& t = view->transform();
  // The line spans x 1000 to 5000 and y 2000 to 4000; its width of 4000 grows by 1.1 to 4400.
  EXPECT_NEAR(t.m_WinCenterX, 3000, 1e-6);
  EXPECT_NEAR(t.m_WinCenterY, 3000, 1e-6);
  EXPECT_NEAR(t.m_WinWidth, 4400, 1e-6);
  ASSERT_TRUE(navigation::HandleViewMenu(navigation::kViewPaper, target(), {}));
  // At scale 0.01 the sheet is 42000 by 29700, its origin the top left corner: 29700 - 14850 =
  // 14850.
  EXPECT_NEAR(t.m_WinCenterX, 21000, 1e-6);
  EXPECT_NEAR(t.m_WinCenterY, 14850, 1e-6);
  Drain();
}

}  // namespace
}  // namespace view
