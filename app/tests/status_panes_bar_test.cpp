/*
 * Drives a CStatusPanes on a real QStatusBar with one drawing and reads the pane texts back by
 * number. Refresh fills panes from the drawing, SetCoordinate builds up the coordinate pane one
 * axis at a time, and simulated presses on the pane labels change the drawing once
 * set_document_for_clicks has named it.
 */
#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStatusBar>

#include "app/qt/status_panes_bar.h"
#include "document/orvane_doc.h"

namespace {

void Press(QWidget* widget, Qt::MouseButton button) {
  const QPointF at(2, 2);
  QMouseEvent event(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

TEST(StatusPanesBar, ShowsTheDrawingAndTakesClicks) {
  QStatusBar bar;
  CStatusPanes panes(&bar);
  document::COrvaneDoc doc;
  doc.InitDrawingData(100);
  doc.page_settings().drawing_scale = 0.01;
  doc.page_settings().paper_size_index = 4;
  doc.page_settings().paper_orientation = 0;
  doc.page_settings().annotation_ratio = 0.5;
  doc.current_attributes().layer = 7;
  doc.current_attributes().group = 5;

  panes.Refresh(nullptr, 3, false);  // nothing active: texts stay
  EXPECT_EQ(panes.PaneText(2), QString());
  panes.Refresh(&doc, 3, false);
  EXPECT_EQ(panes.PaneText(2), QStringLiteral("A3横"));
  EXPECT_EQ(panes.PaneText(3), QStringLiteral("1:100"));
  EXPECT_EQ(panes.PaneText(4), QStringLiteral("1:200"));
  EXPECT_EQ(panes.PaneText(8), QStringLiteral("7"));
  EXPECT_EQ(panes.PaneText(12), QStringLiteral("5"));

  panes.SetCoordinate(1, 12.34567, 3, false);
  panes.SetCoordinate(2, -1, 3, false);
  EXPECT_EQ(panes.PaneText(6), QStringLiteral("12.346,-1.000"));
  // Going to 0 digits and three axes formats again the x and y kept from the earlier calls, so -1
  // now reads "-1.".
  panes.SetCoordinate(3, 2, 0, true);
  EXPECT_EQ(panes.PaneText(6), QStringLiteral("12.,-1.,2."));

  auto* scale = bar.findChild<QLabel*>(QStringLiteral("StatusPane3"));
  auto* group = bar.findChild<QLabel*>(QStringLiteral("StatusPane12"));
  ASSERT_TRUE(scale && group);
  Press(scale, Qt::RightButton);  // no drawing for clicks yet: nothing
  EXPECT_EQ(panes.PaneText(4), QStringLiteral("1:200"));
  panes.set_document_for_clicks(&doc);
  // The press takes the annotation ratio from 0.5 to 1.0, and the pane follows without a Refresh:
  // 1 / (0.01 * 1.0) gives 1:100.
  Press(scale, Qt::RightButton);
  EXPECT_DOUBLE_EQ(doc.page_settings().annotation_ratio, 1.0);
  EXPECT_EQ(panes.PaneText(4), QStringLiteral("1:100"));
  Press(group, Qt::LeftButton);
  EXPECT_EQ(doc.current_attributes().group, doc.GetFreeGroup(5));
}

}  // namespace
