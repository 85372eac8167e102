// The snap modes as a user reaches them (the function keys, typed names
// and "M" numbers, the snap tool bar), each checked by where the clicks of
// a line drawn next really land: the saved file, read back by the
// independent reader, gives the line's end points, which must be the
// snapped points exactly, not the clicked ones.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "ui/qt/dialog_widget.h"

namespace {

using journeys::DrawingPoint;
using journeys::Journey;

// A long horizontal line H crossed by a vertical one V, a circle C and a
// short line T whose left end lies straight above C's centre, all apart
// by more than the search radius (30 pixels, some 1800 drawing units on a
// new A2 drawing at 1:100).
constexpr double kHy = 10000, kHx1 = 10000, kHx2 = 40000;
constexpr double kVx = 20000, kVy1 = 4000, kVy2 = 26000;
constexpr DrawingPoint kCentre{48000, 20000};
constexpr double kRadius = 5000;
constexpr DrawingPoint kTStart{48000, 30000};

std::filesystem::path SnapDrawing(Journey& journey) {
  return journey.WriteDrawing("SNAPS.MPX", [](document::COrvaneDoc& doc) {
    for (const auto& [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
             {kHx1, kHy, kHx2, kHy}, {kVx, kVy1, kVx, kVy2}, {kTStart.x, kTStart.y, 56000, kTStart.y}}) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      doc.AddPrimitive(1, &r);
    }
    doc.AddCircle(kCentre.x, kCentre.y, kRadius, 0, 0);
  });
}

// One row: the steps of a line drawn with LINE (the mode chosen before
// or between its clicks), then the end points the saved line must have.
struct SnapRow {
  std::string name;
  std::function<void(Journey&)> steps;
  std::function<std::array<DrawingPoint, 2>()> expected;
};

// Chooses a mode while LINE waits for a point: the input goes on with
// the prompt it showed.
void Switch(Journey& journey, const std::function<void()>& choose) {
  const QString before = journey.prompt();
  EXPECT_FALSE(before.isEmpty()) << "LINE shows no prompt";
  choose();
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.prompt() == before; }, 3000))
      << "the prompt went from \"" << before.toStdString() << "\" to \"" << journey.prompt().toStdString() << "\"";
}

void RunSnapRows(Journey& journey, const std::vector<SnapRow>& rows) {
  for (const SnapRow& row : rows) {
    SCOPED_TRACE(row.name);
    row.steps(journey);
    journey.RightClick({57000, 40000});
    journey.Escape();
    EXPECT_TRUE(journeys::CommandEnds(journey, 3000)) << journey.running_command().toStdString() << " runs";
    journey.Save();
    const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
    ASSERT_TRUE(saved.read) << saved.error;
    const auto [p, q] = row.expected();
    EXPECT_TRUE(saved.HoldsLine({p.x, p.y}, {q.x, q.y}))
        << "no line from " << p.x << "," << p.y << " to " << q.x << "," << q.y << ":\n"
        << saved.Describe();
  }
}

// Each mode is chosen while LINE waits for a point, as a user switches
// modes between clicks: the command goes on with its prompt, and the
// next click lands on the point that mode seeks.
TEST(SnapModeJourney, EachModeMovesTheClickToItsPoint) {
  Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  // One line for two clicks, so that no row chains on from the last.
  journey.SetSetting("General", "PolylineMode", 0u);
  journey.Start(SnapDrawing(journey));
  // The tangent points on C seen from T's left end: 60 degrees either side
  // of the direction up from the centre (cos = r / d = 5000 / 10000).
  const DrawingPoint tangent{kCentre.x + kRadius * std::cos(M_PI / 6), kCentre.y + kRadius * std::sin(M_PI / 6)};

  RunSnapRows(journey, {
      {"SNE by F2: two clicks beside end points land on them",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("LINE"));
         Switch(j, [&j] { j.Key(Qt::Key_F2); });
         j.Click({kHx1 + 400, kHy + 300});
         j.Click({kVx - 300, kVy2 - 400});
       },
       [] { return std::array<DrawingPoint, 2>{{{kHx1, kHy}, {kVx, kVy2}}}; }},
      {"SNI by F5, then SNM typed between the clicks: the crossing, then H's mid point",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("LINE"));
         j.Key(Qt::Key_F5);
         j.Click({kVx + 300, kHy + 300});
         Switch(j, [&j] { j.TypeLine(QStringLiteral("SNM")); });
         j.Click({26000, kHy + 300});
       },
       [] { return std::array<DrawingPoint, 2>{{{kVx, kHy}, {(kHx1 + kHx2) / 2, kHy}}}; }},
      {"SNC by its tool bar button, then SNP typed as M2: C's centre, then the foot on V",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("LINE"));
         Switch(j, [&j] { journeys::ClickToolButton(j, 32859); });
         j.Click({kCentre.x + kRadius - 200, kCentre.y + 400});
         Switch(j, [&j] { j.Key(Qt::Key_F3); });
         j.Click({kVx + 300, 17000});
       },
       [] { return std::array<DrawingPoint, 2>{{{kCentre.x, kCentre.y}, {kVx, kCentre.y}}}; }},
      {"SNE typed as M1, then SNT by its tool bar button: T's end, then the tangent point on C",
       [tangent](Journey& j) {
         j.TypeLine(QStringLiteral("LINE"));
         j.TypeLine(QStringLiteral("M1"));
         j.Click({kTStart.x + 300, kTStart.y + 300});
         Switch(j, [&j] { journeys::ClickToolButton(j, 32860); });
         j.Click({tangent.x + 300, tangent.y + 200});
       },
       [tangent] { return std::array<DrawingPoint, 2>{{{kTStart.x, kTStart.y}, tangent}}; }},
      {"SNL by F4, then SNN by F8: the foot of the click on H, then H's right end",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("LINE"));
         j.Key(Qt::Key_F4);
         j.Click({15000, kHy + 300});
         Switch(j, [&j] { j.Key(Qt::Key_F8); });
         j.Click({kHx2 - 400, kHy + 400});
       },
       [] { return std::array<DrawingPoint, 2>{{{journeys::Landed(15000, kHy + 300).x, kHy}, {kHx2, kHy}}}; }},
      {"SNO by its tool bar button, then SNH typed: the nearer end of H clicked far from it, then level with it",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("LINE"));
         journeys::ClickToolButton(j, 33272);
         j.Click({35500, kHy + 200});
         Switch(j, [&j] { j.TypeLine(QStringLiteral("SNH")); });
         j.Click({30000, kHy + 3000});
       },
       [] { return std::array<DrawingPoint, 2>{{{kHx2, kHy}, {journeys::Landed(30000, kHy + 3000).x, kHy}}}; }},
      {"SNA typed (the custom set: end points among them), then SNF by F1: V's lower end, then the click itself",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("LINE"));
         j.TypeLine(QStringLiteral("SNA"));
         j.Click({kVx + 300, kVy1 + 300});
         Switch(j, [&j] { j.Key(Qt::Key_F1); });
         j.Click({30000, 30000});
       },
       [] { return std::array<DrawingPoint, 2>{{{kVx, kVy1}, journeys::Landed(30000, 30000)}}; }},
      {"CHANGELP typed, its click taken by SNC: then SNP by F3 drops the foot from C's centre onto V; SNE by F2",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("SNC"));
         j.TypeLine(QStringLiteral("CHANGELP"));
         ASSERT_TRUE(journeys::CommandRuns(j, QStringLiteral("CHANGELP"), 3000));
         j.Click({kCentre.x + kRadius - 200, kCentre.y - 400});
         EXPECT_TRUE(journeys::CommandEnds(j, 3000)) << "CHANGELP runs on";
         j.TypeLine(QStringLiteral("LINE"));
         Switch(j, [&j] { j.Key(Qt::Key_F3); });
         j.Click({kVx - 300, 19000});
         Switch(j, [&j] { j.Key(Qt::Key_F2); });
         j.Click({kHx1 + 400, kHy + 300});
       },
       [] { return std::array<DrawingPoint, 2>{{{kVx, kCentre.y}, {kHx1, kHy}}}; }},
      {"SNF typed as M0: both clicks land where they were made, beside end points",
       [](Journey& j) {
         j.TypeLine(QStringLiteral("SNE"));
         j.TypeLine(QStringLiteral("M0"));
         j.TypeLine(QStringLiteral("LINE"));
         j.Click({kHx1 + 400, kHy + 300});
         j.Click({kVx - 300, kVy2 - 400});
       },
       [] {
         return std::array<DrawingPoint, 2>{
             {journeys::Landed(kHx1 + 400, kHy + 300), journeys::Landed(kVx - 300, kVy2 - 400)}};
       }},
  });
}

// The snap settings dialog (SNAS) chooses the kinds of the custom mode:
// キャンセル keeps them, OK takes the boxes as they are.
TEST(SnapModeJourney, SettingsDialogChoosesTheCustomKinds) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 9u);
  journey.SetSetting("General", "PolylineMode", 0u);
  // End points, perpendicular feet, crossings and the grid.
  journey.SetSetting("Snap", "nMultiSnapMode", 139u);
  journey.Start(SnapDrawing(journey));
  auto set_boxes = [](std::initializer_list<std::pair<int, bool>> boxes, const char* button) {
    return [boxes = std::vector<std::pair<int, bool>>(boxes), button](QWidget* dialog) {
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("スナップの設定"));
      for (const auto& [id, on] : boxes) {
        auto* form = qobject_cast<ui::DialogWidget*>(dialog);
        auto* box = form ? qobject_cast<QAbstractButton*>(form->ControlWidget(id)) : nullptr;
        if (!box) {
          ADD_FAILURE() << "no box " << id;
          continue;
        }
        if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        EXPECT_EQ(box->isChecked(), on) << "box " << id;
      }
      for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (journeys::PlainText(b->text()) == journeys::PlainText(QString::fromUtf8(button))) {
          QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
          return;
        }
      ADD_FAILURE() << "no button " << button;
    };
  };
  RunSnapRows(journey, {
      {"SNAS typed: end points and crossings off, キャンセル: LINE's clicks still land on a crossing and an end",
       [&](Journey& j) {
         j.AnswerNextDialog(set_boxes({{1519, false}, {1522, false}}, "キャンセル"));
         j.TypeLine(QStringLiteral("SNAS"));
         EXPECT_TRUE(j.answers_used(5000)) << "no dialog";
         EXPECT_TRUE(journeys::DialogsClosed(j, 3000));
         j.TypeLine(QStringLiteral("LINE"));
         j.Click({kVx + 300, kHy + 300});
         j.Click({kHx2 - 400, kHy + 400});
       },
       [] { return std::array<DrawingPoint, 2>{{{kVx, kHy}, {kHx2, kHy}}}; }},
      {"SNAS by its tool bar button: end points, feet and crossings off, mid points on, OK: the clicks land on mid points",
       [&](Journey& j) {
         j.AnswerNextDialog(set_boxes({{1519, false}, {1520, false}, {1522, false}, {1523, true}}, "OK"));
         journeys::ClickToolButton(j, 33058);
         EXPECT_TRUE(j.answers_used(5000)) << "no dialog";
         EXPECT_TRUE(journeys::DialogsClosed(j, 3000));
         j.TypeLine(QStringLiteral("LINE"));
         j.Click({24000, kHy + 300});
         j.Click({kVx + 300, 16000});
       },
       [] { return std::array<DrawingPoint, 2>{{{(kHx1 + kHx2) / 2, kHy}, {kVx, (kVy1 + kVy2) / 2}}}; }},
  });
}

// The face modes need 3D editing: with it off their buttons are greyed,
// and the mode in force stays.
TEST(SnapModeJourney, FaceModesAreGreyedIn2D) {
  Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 1u);
  journey.SetSetting("General", "PolylineMode", 0u);
  journey.Start(SnapDrawing(journey));
  for (int id : {33270, 33271}) {
    QToolButton* button = journeys::ShownToolButton(journey, id);
    ASSERT_NE(button, nullptr) << "no shown tool bar button for " << id;
    EXPECT_TRUE(journey.WaitUntil([button] { return !button->isEnabled(); }, 3000)) << id << " is not greyed";
  }
  journeys::RunSteps(journey, {journeys::Typed("LINE"), journeys::At(kHx1 + 400, kHy + 300),
                               journeys::At(kVx - 300, kVy2 - 400), journeys::Right(), journeys::Esc()});
  EXPECT_TRUE(journeys::CommandEnds(journey, 3000));
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_TRUE(saved.HoldsLine({kHx1, kHy}, {kVx, kVy2})) << "the end point mode was lost:\n" << saved.Describe();
}

}  // namespace
