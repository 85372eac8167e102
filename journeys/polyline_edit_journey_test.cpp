// The polyline editing of the line menu through the real window: the
// polyline editing palette (PEDIT) with the operations it starts and comes
// back from, the operations by their typed names, the conversions between
// polylines and lines, and the explosion of compound figures (EXPLODE).
// Each row works on figures of its own; the drawing is saved and read back
// after every row.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>

#include <array>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::AddPolyline;
using journeys::Answer;
using journeys::At;
using journeys::DrawingPoint;
using journeys::Esc;
using journeys::ExpectAll;
using journeys::ExpectLines;
using journeys::Nowhere;
using journeys::Prompt;
using journeys::Right;
using journeys::Running;
using journeys::Typed;

namespace line = geometry::fields::line;
namespace polyline = geometry::fields::polyline;


bool Near(DrawingPoint a, DrawingPoint b, double tolerance = journeys::kClickTolerance) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

// The drawing holds a polyline through these corners, open or closed.
auto HasPolyline(std::vector<DrawingPoint> corners, bool closed) {
  return [corners, closed](const document::COrvaneDoc& doc) {
    bool found = false;
    for (const geometry::PrimitiveRecord* head : journeys::LivePrimitives(doc, geometry::OBJ_POLYLINE)) {
      const std::vector<DrawingPoint> has = journeys::PolylineCorners(head);
      if (has.size() != corners.size()) continue;
      bool same = true;
      for (std::size_t k = 0; k < has.size(); ++k) same = same && Near(has[k], corners[k]);
      const bool is_closed = (geometry::Get(head, polyline::polyflag) & polyline::kClosed) != 0;
      found = found || (same && is_closed == closed);
    }
    std::string wanted;
    for (const DrawingPoint& p : corners) wanted += " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    EXPECT_TRUE(found) << "no " << (closed ? "closed" : "open") << " polyline through" << wanted;
  };
}

// The figures of the rows, each where no other row clicks (a new drawing is
// A2 at 1:100, its paper 0..59400 x 0..42000).
std::filesystem::path PolylineDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("POLY.MPX", [](document::COrvaneDoc& doc) {
    AddPolyline(doc, {{5000, 5000}, {15000, 5000}, {15000, 10000}});     // a corner to move
    AddPolyline(doc, {{5000, 15000}, {10000, 18000}, {15000, 15000}});   // a corner to delete
    AddPolyline(doc, {{25000, 5000}, {35000, 5000}, {35000, 12000}});    // to close and open again
    AddPolyline(doc, {{5000, 25000}, {15000, 25000}});                   // a corner to add
    AddPolyline(doc, {{25000, 20000}, {35000, 20000}, {35000, 25000}});  // into lines
    AddPolyline(doc, {{40000, 5000}, {50000, 5000}, {50000, 10000}});    // exploded
    AddPolyline(doc, {{40000, 15000}, {50000, 15000}});                  // passed over
    for (const auto& [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
             {25000, 32000, 32000, 32000}, {32000, 32000, 32000, 38000}}) {  // chained into a polyline
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      doc.AddPrimitive(1, &r);
    }
  });
}

const std::vector<journeys::StepRow> kPolylineRows = {
    // The palette's vertex move: the corner nearest the click, its base
    // point (given twice, Escape stepping back to it), the destination. At
    // the next pick Escape ends the move and brings the palette back, whose
    // Cancel ends the editing.
    {"PEDIT vertex move",
     {Answer("頂点移動"), Typed("PEDIT"), Prompt("頂点移動するポリラインの頂点を指示"), At(14000, 5000),
      Prompt("移動の基点を指示"), At(15000, 5000), Prompt("移動の目的点を指示"), Esc(), Running(),
      Prompt("移動の基点を指示"), At(15000, 5000), At(18000, 5000), Prompt("頂点移動するポリラインの頂点を指示"),
      Answer("キャンセル"), Esc()},
     {},
     HasPolyline({{5000, 5000}, {18000, 5000}, {15000, 10000}}, false)},
    // The palette's vertex delete: the polyline, then the corner; its two
    // segments become one line. The right button at the next pick ends the
    // delete and brings the palette back.
    {"PEDIT vertex delete",
     {Answer("頂点削除"), Typed("PEDIT"), Prompt("頂点削除するポリラインを指示"), At(7500, 16500),
      Prompt("削除する頂点を指示"), Right(), Prompt("頂点削除するポリラインを指示"), At(7500, 16500),
      At(10000, 18000), Answer("キャンセル"), Right()},
     {},
     HasPolyline({{5000, 15000}, {15000, 15000}}, false)},
    // The palette's close: the polyline picked, the confirming click; a line
    // from its end to its start closes it.
    {"PEDIT close",
     {Answer("閉じる"), Typed("PEDIT"), At(30000, 5000), Prompt("ポリラインを閉じてもよろしいですか？"), Nowhere(),
      Answer("キャンセル"), Right()},
     {},
     HasPolyline({{25000, 5000}, {35000, 5000}, {35000, 12000}, {25000, 5000}}, true)},
    // Opened again by its typed name; the right button at the question
    // drops the selection and asks for another, the next right button ends.
    {"POPEN",
     {Typed("POPEN"), At(30000, 5000), Prompt("ポリラインを開いてもよろしいですか？"), Right(), Running(),
      At(30000, 5000), Nowhere(), Right()},
     {},
     HasPolyline({{25000, 5000}, {35000, 5000}, {35000, 12000}, {25000, 5000}}, false)},
    // A corner added beyond the end nearer the click; Escape at the new
    // corner steps back to the choice of the end.
    {"PADD",
     {Typed("PADD"), Prompt("頂点追加するポリラインを指示"), At(8000, 25000),
      Prompt("頂点追加するポリラインの端部を指示"), At(14000, 25000), Prompt("頂点の移動先を指示"), Esc(),
      Prompt("頂点追加するポリラインの端部を指示"), At(14000, 25000), At(15000, 30000), Right()},
     {},
     HasPolyline({{5000, 25000}, {15000, 25000}, {15000, 30000}}, false)},
    // Into its lines, after the question.
    {"P2LINE",
     {Typed("P2LINE"), At(30000, 20000), Prompt("線分化してよろしいですか？"), Right(), Running(), At(30000, 20000),
      Nowhere(), Right()},
     {{geometry::OBJ_POLYLINE, -1}, {geometry::OBJ_LINE, 2}},
     ExpectLines({{{{25000, 20000}, {35000, 20000}}}, {{{35000, 20000}, {35000, 25000}}}})},
    // The two lines that meet, chained from the one clicked into a polyline
    // (the lines stay, as the dialog's default keeps them); the right
    // button at the next selection brings the dialog back.
    {"MAKEPLINE",
     {Answer("OK"), Typed("MAKEPLINE"), At(28000, 32000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_POLYLINE, 1}},
     HasPolyline({{25000, 32000}, {32000, 32000}, {32000, 38000}}, false)},
};

TEST(PolylineEditJourney, EveryPolylineEditEndsStepsBackAndIsSaved) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(PolylineDrawing(journey));
  journeys::RunRows(journey, kPolylineRows);
}

// The figures of the palette's other operations, by their typed names.
std::filesystem::path PolylineOperationsDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("POLYOPS.MPX", [](document::COrvaneDoc& doc) {
    AddPolyline(doc, {{5000, 5000}, {15000, 5000}});                                   // a corner inserted
    AddPolyline(doc, {{25000, 5000}, {30000, 5000}, {30000, 10000}, {35000, 10000}});  // a segment moved
    AddPolyline(doc, {{40000, 5000}, {45000, 5000}});                                  // its end extended
    AddPolyline(doc, {{5000, 15000}, {10000, 15000}, {15000, 15000}});                 // divided at a corner
    AddPolyline(doc, {{20000, 15000}, {30000, 15000}});                                // divided in a segment
    AddPolyline(doc, {{35000, 15000}, {40000, 15000}});                                // two joined into one
    AddPolyline(doc, {{41000, 15000}, {46000, 15000}});
  });
}

const std::vector<journeys::StepRow> kPolylineOperationRows = {
    // A corner inserted where the segment is clicked, moved to its place;
    // Escape at the place goes back to the position.
    {"PINSERT",
     {Typed("PINSERT"), Prompt("頂点挿入するポリラインを指示"), At(8000, 5000), Prompt("頂点挿入する位置を指示"),
      At(10000, 5000), Prompt("頂点の移動先を指示"), Esc(), Prompt("頂点挿入する位置を指示"), At(10000, 5000),
      At(10000, 8000), Right()},
     {},
     HasPolyline({{5000, 5000}, {10000, 8000}, {15000, 5000}}, false)},
    // The middle segment moved 2 m to the right, its neighbours following;
    // the right button at the base point goes back to the pick.
    {"PMOVEL",
     {Typed("PMOVEL"), Prompt("線分移動するポリラインの線分を指示"), At(30000, 7500), Prompt("移動の基点を指示"),
      Right(), Prompt("線分移動するポリラインの線分を指示"), At(30000, 7500), At(30000, 7500),
      Prompt("移動の目的点を指示"), At(32000, 7500), Right()},
     {},
     HasPolyline({{25000, 5000}, {32000, 5000}, {32000, 10000}, {35000, 10000}}, false)},
    // The end segment lengthened to the point beyond it.
    {"PEXTEND",
     {Typed("PEXTEND"), Prompt("線分延長するポリラインを指示"), At(42000, 5000),
      Prompt("線分延長するポリラインの端部を指示"), At(44500, 5000), Prompt("延長先の位置を指示"), Esc(),
      Prompt("線分延長するポリラインを指示"), At(42000, 5000), At(44500, 5000), At(48000, 5000), Right()},
     {},
     HasPolyline({{40000, 5000}, {48000, 5000}}, false)},
    // Divided at the corner nearest the click: two polylines.
    {"PDIVIDE",
     {Typed("PDIVIDE"), Prompt("頂点分割するポリラインを指示"), At(7000, 15000), Prompt("分割位置を指示"),
      At(9800, 15000), Right()},
     {{geometry::OBJ_POLYLINE, 1}},
     ExpectAll({HasPolyline({{5000, 15000}, {10000, 15000}}, false), HasPolyline({{10000, 15000}, {15000, 15000}}, false)})},
    // Divided inside its segment at the click; the right button at the
    // position drops the polyline.
    {"PDIVIDEL",
     {Typed("PDIVIDEL"), Prompt("線分分割するポリラインを指示"), At(22000, 15000), Right(),
      Prompt("線分分割するポリラインを指示"), At(22000, 15000), At(25000, 15000), Right()},
     {{geometry::OBJ_POLYLINE, 1}},
     ExpectAll({HasPolyline({{20000, 15000}, {25000, 15000}}, false), HasPolyline({{25000, 15000}, {30000, 15000}}, false)})},
    // The end of the first and the start of the second: one polyline, the
    // gap bridged by a segment.
    {"PJOIN",
     {Typed("PJOIN"), Prompt("連結するポリラインの端部を指示"), At(39500, 15000), Right(), At(39500, 15000),
      At(41500, 15000), Right()},
     {{geometry::OBJ_POLYLINE, -1}},
     HasPolyline({{35000, 15000}, {40000, 15000}, {41000, 15000}, {46000, 15000}}, false)},
};

TEST(PolylineEditJourney, EveryOperationOfThePaletteByItsTypedNameEndsStepsBackAndIsSaved) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(PolylineOperationsDrawing(journey));
  journeys::RunRows(journey, kPolylineOperationRows);
}

// EXPLODE: the kinds to explode and the confirmation are ticked in its
// dialog; a window over two polylines, the first exploded by the left
// button, the second passed over by the right; the right button at the next
// selection brings the dialog back, and its Cancel ends.
TEST(PolylineEditJourney, ExplodeAsksForEachFigureAndExplodesTheConfirmedOne) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(PolylineDrawing(journey));
  const auto before = journey.ReadBack();
  ASSERT_NE(before, nullptr);

  journey.TypeLine(QStringLiteral("EXPLODE"));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("分解"));
  constexpr int kPolylineBox = 1018, kConfirmBox = 1514;
  for (int id : {kPolylineBox, kConfirmBox}) {
    auto* box = qobject_cast<QAbstractButton*>(journeys::DialogControl(journey, id));
    ASSERT_NE(box, nullptr) << "no check box " << id;
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
  }
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.ActiveDialog(), nullptr);
  EXPECT_EQ(journey.running_command(), QStringLiteral("EXPLODE"));

  journey.Drag({38000, 3000}, {52000, 17000});
  EXPECT_EQ(journey.prompt(), QStringLiteral("この図形を分解しますか？[ESC]キーで中断"));
  journeys::RunSteps(journey, {Nowhere(), Prompt("この図形を分解しますか？[ESC]キーで中断"), Right(),
                               Answer("キャンセル"), Right()});
  EXPECT_TRUE(journey.running_command().isEmpty()) << "EXPLODE runs on after キャンセル";
  EXPECT_EQ(journey.ActiveDialog(), nullptr);

  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  auto counts = journeys::CountByType(*back);
  auto was = journeys::CountByType(*before);
  EXPECT_EQ(counts[geometry::OBJ_POLYLINE], was[geometry::OBJ_POLYLINE] - 1);
  EXPECT_EQ(counts[geometry::OBJ_LINE], was[geometry::OBJ_LINE] + 2);
  ExpectLines({{{{40000, 5000}, {50000, 5000}}}, {{{50000, 5000}, {50000, 10000}}}})(*back);
  HasPolyline({{40000, 15000}, {50000, 15000}}, false)(*back);
}

// EXPLODE frees the segments of a polyline that stands off the current
// attributes (layer 5, colour 3, group 3, line type 2, width 3 against the
// drawing's layer 2, colour 5) at fractional corners: as the independent
// reader's diff of the drawings before and after lists it, the polyline
// goes, and each segment comes back as a line of its own with the
// polyline's look and its corners; the text beside it is untouched.
TEST(PolylineEditJourney, ExplodedSegmentsKeepThePolylinesLook) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("LOOK.MPX", [](document::COrvaneDoc& doc) {
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = 5, a.color = 3, a.group = 3, a.ltype = 2, a.width = 3;
    AddPolyline(doc, {{10000.25, 10000.5}, {15000.75, 10000.5}, {15000.75, 14000.25}});
    doc.AddText("KEEP 2", 10000.5, 20000.25, 0);
    a.layer = 2, a.color = 5, a.group = 1, a.ltype = 1, a.width = 1;
  }));
  const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before.mpx");

  journey.TypeLine(QStringLiteral("EXPLODE"));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("分解"));
  constexpr int kPolylineBox = 1018;
  journeys::ClickControl(journey, kPolylineBox);
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Drag({8000, 8000}, {17000, 16000});
  journeys::RunSteps(journey, {Answer("キャンセル"), Right()});
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  journey.Save();

  const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, before);
  ASSERT_TRUE(diff.read) << diff.error;
  SCOPED_TRACE(diff.Describe());
  journeys::ExpectFiguresKept(diff);
  const auto removed = diff.OnlyBefore();
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0]->figure, "OBJ_POLYLINE");
  const auto added = diff.OnlyAfter();
  ASSERT_EQ(added.size(), 2u);
  const std::array<std::array<double, 4>, 2> segments = {{{10000.25, 10000.5, 15000.75, 10000.5},
                                                          {15000.75, 10000.5, 15000.75, 14000.25}}};
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(added[k]->line);
    EXPECT_EQ(added[k]->figure, "OBJ_LINE");
    const auto& v = added[k]->values;
    const std::pair<const char*, double> wanted[] = {
        {"layer", 5}, {"color", 3}, {"group", 3}, {"ltype", 2}, {"width", 3},
        {"x1", segments[k][0]}, {"y1", segments[k][1]}, {"x2", segments[k][2]}, {"y2", segments[k][3]}};
    for (const auto& [field, value] : wanted) {
      const auto it = v.find(field);
      ASSERT_NE(it, v.end()) << "no " << field;
      EXPECT_NEAR(it->second.number, value, 1e-6) << field;
    }
  }
}

}  // namespace
