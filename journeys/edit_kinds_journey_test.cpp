// Which kinds of figures may be edited and are shown, chosen on the ３次元
// page of ファイル > 環境設定, decide what the plan's picks take: with
// ３次元図形を編集する or ３次元図形を表示する cleared a 3D line is no longer
// picked by a click nor taken by a window, while the 2D line beside it is;
// ２次元図形を編集する cleared changes nothing in 2D editing, where 2D
// figures always stay editable; in 3D editing the same holds the other way
// round. Each row sets the boxes through the real
// sheet, picks, deletes with the Delete key, saves and reads the drawing
// back independently; Ctrl+Z brings the figures back for the next row.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QTabBar>

#include <string>
#include <vector>

#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::DrawingPoint;
using journeys::Journey;

// The boxes of the ３次元 page.
constexpr int kView3D = 1660, kEdit3D = 1662, kEdit2D = 1663;

constexpr DrawingPoint kOn3DLine{20000, 10000};

std::string Kept(const journeys::IndependentDrawing& saved) {
  std::string out;
  if (saved.HoldsLine({10000, 20000}, {30000, 20000})) out += " 2D";
  for (const journeys::SavedLine3d& l : saved.lines3d)
    if (l.p1 == std::array<double, 3>{10000, 10000, 0} && l.p2 == std::array<double, 3>{30000, 10000, 2000})
      out += " 3D";
  return out.empty() ? " none" : out;
}

std::string SavedKept(Journey& journey) {
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  EXPECT_TRUE(saved.read) << saved.error;
  return Kept(saved);
}

// Sets the page's boxes (each one clicked only when it is not as wanted)
// and closes the sheet with OK.
void SetBoxes(Journey& journey, const std::vector<std::pair<int, bool>>& boxes) {
  bool answered = false;
  journey.AnswerNextDialog([&](QWidget* sheet) {
    auto* tabs = sheet->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr) << "the sheet has no tabs";
    int page = -1;
    for (int tab = 0; tab < tabs->count(); ++tab)
      if (tabs->tabText(tab).remove(QLatin1Char('&')) == QStringLiteral("３次元")) page = tab;
    ASSERT_GE(page, 0) << "no ３次元 page";
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(page).center());
    for (const auto& [id, checked] : boxes) {
      QWidget* box = journeys::DialogControl(journey, id);
      ASSERT_NE(box, nullptr) << "no box " << id;
      if (box->property("checked").toBool() != checked) journeys::ClickControl(journey, id);
      ASSERT_EQ(box->property("checked").toBool(), checked) << "box " << id << " did not follow the click";
    }
    journey.ClickDialogButton(QStringLiteral("OK"));
    answered = true;
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("環境設定")});
  ASSERT_TRUE(journey.answers_used()) << "環境設定 showed no sheet";
  ASSERT_TRUE(answered);
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialog() == nullptr; }, 5000)) << "the sheet stays";
}

// A window around both lines, from its corners beyond them.
const std::vector<DrawingPoint> kWindow{{6000, 6000}, {34000, 24000}};
constexpr DrawingPoint kOn2DLine{20000, 20000};

struct KindRow {
  const char* name;
  bool view3d, edit3d, edit2d;
  std::vector<DrawingPoint> clicks;  // one point: a click; two: a window's corners
  const char* kept;
};

// Starts on the two lines, "3D Mode" as given, and runs the rows.
void RunKindRows(Journey& journey, unsigned mode3d, const std::vector<KindRow>& rows) {
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  // The 3D functions in use without the mode following the view, so that
  // the plan keeps the editing mode it starts with.
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.SetSetting("3D", "3D Mode", mode3d);
  journey.Start(journey.WriteDrawing("KINDS.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord flat = journeys::LineRecord(doc, 10000, 20000, 30000, 20000);
    doc.AddPrimitive(1, &flat);
    geometry::PrimitiveRecord solid{};
    doc.GetCurrentAttributes(&solid);
    solid.set_type(geometry::OBJ_3DLINE);
    solid.set_nrec(1);
    namespace l3 = geometry::fields::line3d;
    geometry::Set(&solid, l3::x1, 10000.0);
    geometry::Set(&solid, l3::y1, 10000.0);
    geometry::Set(&solid, l3::z1, 0.0);
    geometry::Set(&solid, l3::x2, 30000.0);
    geometry::Set(&solid, l3::y2, 10000.0);
    geometry::Set(&solid, l3::z2, 2000.0);
    doc.AddPrimitive(1, &solid);
  }));
  ASSERT_EQ(SavedKept(journey), " 2D 3D") << "the drawing does not start with both lines";

  for (const KindRow& row : rows) {
    SCOPED_TRACE(row.name);
    SetBoxes(journey, {{kView3D, row.view3d}, {kEdit3D, row.edit3d}, {kEdit2D, row.edit2d}});
    if (row.clicks.size() == 1)
      journey.Click(row.clicks[0]);
    else
      journey.Drag(row.clicks[0], row.clicks[1]);
    journey.Key(Qt::Key_Delete);
    // With nothing picked the Delete key starts DEL, which asks for a
    // selection: the right button with none made leaves it, the drawing
    // untouched.
    if (std::string(row.kept) == " 2D 3D" && journeys::CommandRuns(journey, QStringLiteral("DEL"), 3000)) {
      journey.RightClick(journey.ViewPoint(0.9, 0.9));
      EXPECT_TRUE(journeys::CommandEnds(journey, 3000)) << "DEL runs on, prompt " << journey.prompt().toStdString();
    }
    EXPECT_TRUE(journeys::CommandEnds(journey, 3000)) << journey.running_command().toStdString() << " runs";
    const std::string kept = SavedKept(journey);
    EXPECT_EQ(kept, row.kept) << "the figures kept";
    if (kept != " 2D 3D") {
      journey.Key(Qt::Key_Z, Qt::ControlModifier);
      ASSERT_EQ(SavedKept(journey), " 2D 3D") << "Ctrl+Z did not bring the figures back";
    }
    // Nothing stays selected for the next row.
    journey.Escape();
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.view()->document().selected_count() == 0; }, 3000));
  }
}

TEST(EditKindsJourney, TheSheetsKindsDecideWhatThePlansPicksTakeIn2DEditing) {
  journeys::Journey journey(std::chrono::seconds(120));
  RunKindRows(journey, 0, {
      {"every kind on: a click takes the 3D line", true, true, true, {kOn3DLine}, " 2D"},
      {"every kind on: the window takes both", true, true, true, kWindow, " none"},
      {"3D editing off: a click leaves the 3D line", true, false, true, {kOn3DLine}, " 2D 3D"},
      {"3D editing off: the window takes the 2D line only", true, false, true, kWindow, " 3D"},
      {"3D hidden: a click leaves the 3D line", false, true, true, {kOn3DLine}, " 2D 3D"},
      {"3D hidden: the window takes the 2D line only", false, true, true, kWindow, " 3D"},
      {"2D editing off stays on in 2D editing", true, true, false, kWindow, " none"},
  });
}

// In 3D editing the 3D kinds stay editable and the 2D ones follow the
// boxes.
TEST(EditKindsJourney, TheSheetsKindsDecideWhatThePlansPicksTakeIn3DEditing) {
  journeys::Journey journey(std::chrono::seconds(120));
  RunKindRows(journey, 1, {
      {"every kind on: a click takes the 2D line", true, true, true, {kOn2DLine}, " 3D"},
      {"2D editing off: a click leaves the 2D line", true, true, false, {kOn2DLine}, " 2D 3D"},
      {"2D editing off: the window takes the 3D line only", true, true, false, kWindow, " 2D"},
      {"3D editing off stays on in 3D editing", true, false, true, kWindow, " none"},
  });
}

}  // namespace
