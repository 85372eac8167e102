// A DXF plan opened through the real window: the import sheet proposes the
// page of a new drawing, and the plan opens on that paper, centred on it,
// to scale.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>

#include <fstream>
#include <functional>
#include <string>

#include "journeys/journey_harness.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::DrawingPoint;

// A 24 m by 16 m plan drawn in millimetres ($INSUNITS 4), far from the
// origin, as a building's survey plan is: its outline and five grid lines.
constexpr double kLeft = 100000, kBottom = 50000, kWidth = 24000, kHeight = 16000;

void WritePlan(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  auto pair = [&](int code, const std::string& value) { out << code << "\r\n" << value << "\r\n"; };
  auto line = [&](double x1, double y1, double x2, double y2) {
    pair(0, "LINE");
    pair(8, "0");
    pair(10, std::to_string(x1));
    pair(20, std::to_string(y1));
    pair(30, "0.0");
    pair(11, std::to_string(x2));
    pair(21, std::to_string(y2));
    pair(31, "0.0");
  };
  pair(0, "SECTION");
  pair(2, "HEADER");
  pair(9, "$ACADVER");
  pair(1, "AC1009");
  pair(9, "$INSUNITS");
  pair(70, "4");
  pair(0, "ENDSEC");
  pair(0, "SECTION");
  pair(2, "ENTITIES");
  const double right = kLeft + kWidth, top = kBottom + kHeight;
  line(kLeft, kBottom, right, kBottom);
  line(right, kBottom, right, top);
  line(right, top, kLeft, top);
  line(kLeft, top, kLeft, kBottom);
  for (int i = 1; i < 6; ++i) line(kLeft + i * 4000, kBottom, kLeft + i * 4000, top);
  pair(0, "ENDSEC");
  pair(0, "EOF");
}

TEST(DxfImportJourney, PlanInMillimetresOpensToScaleOnTheProposedPaper) {
  journeys::Journey journey;
  WritePlan(journey.folder() / "PLAN24.DXF");
  // The import sheet is answered with OK as it stands: its combos hold what
  // it proposes. The reading's progress window that may come first is left
  // to go by itself.
  QStringList proposed;
  QString title;
  std::function<void(QWidget*)> answer = [&](QWidget* dialog) {
    QAbstractButton* ok = nullptr;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
      if (button->text() == QStringLiteral("OK")) ok = button;
    if (!ok) return journey.AnswerNextDialog(answer);
    title = dialog->windowTitle();
    for (QComboBox* combo : dialog->findChildren<QComboBox*>())
      if (combo->isVisibleTo(dialog)) proposed << combo->currentText();
    QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
  };
  journey.AnswerNextDialog(answer);
  journey.Start(journey.folder() / "PLAN24.DXF");
  ASSERT_TRUE(journey.answers_used()) << "the import sheet did not show";
  EXPECT_TRUE(title.contains(QStringLiteral("PLAN24.DXF"))) << title.toStdString();
  // A new drawing's page: A2 at 1/100.
  EXPECT_TRUE(proposed.contains(QStringLiteral("A2"))) << proposed.join(" | ").toStdString();
  EXPECT_TRUE(proposed.contains(QStringLiteral("100"))) << proposed.join(" | ").toStdString();

  // The view shows the whole plan: its corners and its middle grid line lie
  // inside the view, and the lines are drawn there.
  const QRect area = journey.view()->rect();
  const double right = kLeft + kWidth, top = kBottom + kHeight;
  const DrawingPoint points[] = {{kLeft, kBottom}, {right, kBottom}, {right, top}, {kLeft, top},
                                 {kLeft + 12000, kBottom + 8000}};
  for (const DrawingPoint& at : points) {
    SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
    int px = 0, py = 0;
    journey.ViewPixel(at, &px, &py);
    EXPECT_TRUE(area.contains(px, py)) << "at pixel " << px << ", " << py;
    EXPECT_TRUE(journey.ShowsFigureAt(at, 3));
  }
  // To scale: the plan's width is a 240 mm part of the 594 mm paper, not
  // the whole view.
  int left_px = 0, right_px = 0, y = 0;
  journey.ViewPixel({kLeft, kBottom}, &left_px, &y);
  journey.ViewPixel({right, kBottom}, &right_px, &y);
  EXPECT_LT(right_px - left_px, area.width() * 0.6);
  EXPECT_GT(right_px - left_px, area.width() * 0.2);
}

}  // namespace
