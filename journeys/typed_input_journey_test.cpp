// Typed points through the real window on a drawing at 1:100: what is typed
// is in real millimetres, as every length of the dialogs and the sheet
// are, so the plan comes out full size on its full-size sheet and keeps
// that size through save and reopen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "document/paper.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"
#include "view/qt/drawing_view.h"

namespace {

namespace line = geometry::fields::line;

TEST(TypedInputJourney, MillimetresTypedAtOneToHundredStayFullSize) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    document::PageSettings& page = doc.page_settings();
    page.drawing_scale = 0.01;
    page.paper_width = 420;
    page.paper_height = 297;
    document::UpdatePaperFrame(doc);
  }));

  journey.TypeLine(QStringLiteral("LINE"));
  journey.TypeLine(QStringLiteral("*0,0"));
  journey.TypeLine(QStringLiteral("*8000,0"));
  journey.TypeLine(QStringLiteral("0,6000"));
  journey.Escape();
  journey.Escape();
  EXPECT_EQ(journey.beeps(), 0);
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(geometry::Get(lines[0], line::x1), 0, 1e-6);
  EXPECT_NEAR(geometry::Get(lines[0], line::x2), 8000, 1e-6);
  EXPECT_NEAR(geometry::Get(lines[1], line::x2), 8000, 1e-6);
  EXPECT_NEAR(geometry::Get(lines[1], line::y2), 6000, 1e-6);
  // The sheet the plan lies on: A3 at 1:100 is 42000 wide.
  const document::PageSettings& page = back->page_settings();
  EXPECT_NEAR(page.paper_width / page.drawing_scale, 42000, 1e-6);
}

}  // namespace

namespace {

// A drawing with an arc on layer 2 that a line drawn in it must leave as it
// is, kept as it was written for the diff after the save.
std::filesystem::path DrawingWithAnArc(journeys::Journey& journey, const std::filesystem::path& before,
                                       const std::function<void(document::COrvaneDoc&)>& page = {}) {
  const std::filesystem::path drawing = journey.WriteDrawing("PLAN.MPX", [&page](document::COrvaneDoc& doc) {
    if (page) page(doc);
    journeys::GiveAttributes(doc, doc.AddArc(6000.5, 5000.25, 1500.75, 30, 210, 0, 0), {2, 4, 0, 2, 1});
  });
  std::filesystem::copy_file(drawing, before);
  return drawing;
}

// The program started on the drawing; the current layer 3 and colour 5
// typed, then LINE from the typed start point.
void StartALine(journeys::Journey& journey, const std::filesystem::path& drawing, const QString& start) {
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(drawing);
  journey.TypeLine(QStringLiteral("L3"));
  journey.TypeLine(QStringLiteral("C5"));
  journey.TypeLine(QStringLiteral("LINE"));
  journey.TypeLine(start);
}

// The independent reader's diff of the saved drawing against `before`: the
// arc kept, one line added, on layer 3 in colour 5, from `from` to `to`.
void ExpectOnlyTheLineAdded(const journeys::Journey& journey, const std::filesystem::path& before,
                            journeys::DrawingPoint from, journeys::DrawingPoint to) {
  const journeys::DrawingDiff diff = journeys::IndependentDiff(before, journey.DrawingPath());
  ASSERT_TRUE(diff.read) << diff.error;
  SCOPED_TRACE(diff.Describe());
  EXPECT_TRUE(diff.FigureChanges().empty()) << "the arc changed";
  EXPECT_TRUE(diff.OnlyBefore().empty()) << "a figure went";
  const auto added = diff.OnlyAfter();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0]->figure, "OBJ_LINE");
  const auto& v = added[0]->values;
  for (const auto& [field, wanted] : std::vector<std::pair<const char*, double>>{
           {"x1", from.x}, {"y1", from.y}, {"x2", to.x}, {"y2", to.y}, {"layer", 3}, {"color", 5}}) {
    const auto it = v.find(field);
    ASSERT_NE(it, v.end()) << "no " << field;
    EXPECT_NEAR(it->second.number, wanted, 1e-6) << field;
  }
}

}  // namespace

namespace {

// A typed answer whose values each evaluate but whose point lies beyond
// what a double holds once the entered unit scales it or the last point
// adds to it: refused with a beep, the line waits on for its end point, and
// the next good answer ends it exactly there.
struct OverflowCase {
  const char* name;
  const char* typed;
  int key;  // Qt::Key_Return, or the arrow that ends a typed distance
};

TEST(TypedInputJourney, APointBeyondTheNumbersIsRefusedAndTheLineWaits) {
  const OverflowCase cases[] = {
      {"absolute", "*1e306,0", Qt::Key_Return},
      {"relative", "0,-1e306", Qt::Key_Return},
      {"polar", "/1e306,30", Qt::Key_Return},
      {"distance and the right arrow", "1e306", Qt::Key_Right},
      {"distance and the down arrow", "1e306", Qt::Key_Down},
  };
  for (const OverflowCase& c : cases) {
    SCOPED_TRACE(c.name);
    journeys::Journey journey(std::chrono::seconds(60));
    // Lengths typed in metres: every typed value is a thousand drawing
    // millimetres.
    const std::filesystem::path before = journey.folder() / "before.mpx";
    const std::filesystem::path drawing = DrawingWithAnArc(journey, before, [](document::COrvaneDoc& doc) {
      document::PageSettings& page = doc.page_settings();
      page.drawing_scale = 0.01;
      page.length_unit_factor = 0.001;
      page.paper_width = 420;
      page.paper_height = 297;
      document::SetAnnotationScale(doc, 1.0);
      document::UpdatePaperFrame(doc);
    });
    StartALine(journey, drawing, QStringLiteral("*2.5,4"));
    const QString end_prompt = journey.prompt();
    const int beeps = journey.beeps();
    journey.Type(QString::fromLatin1(c.typed));
    journey.Key(c.key);
    EXPECT_TRUE(journey.WaitUntil([&] { return journey.beeps() > beeps; }, 5000)) << "no beep";
    EXPECT_EQ(journey.running_command(), QStringLiteral("LINE"));
    EXPECT_EQ(journey.prompt(), end_prompt);
    journey.TypeLine(QStringLiteral("1.25,-0.5"));
    journey.Escape();
    journey.Escape();
    journey.Save();
    ExpectOnlyTheLineAdded(journey, before, {2500, 4000}, {3750, 3500});
  }
}

}  // namespace

namespace {

// Points typed full-width, as the input method gives them in its full-width
// mode: the form letter, the comma, the digits, the point and the minus
// read as their ASCII forms, so each line ends where the same text typed
// half-width ends it.
struct FullWidthCase {
  const char* name;
  QString typed;
  int key;  // Qt::Key_Return, or the arrow that ends a typed distance
  journeys::DrawingPoint end;
};

TEST(TypedInputJourney, PointsTypedFullWidthEndTheLineWhereTheySay) {
  const FullWidthCase cases[] = {
      {"absolute", QStringLiteral("＊１２５００．５，７２５０．２５"), Qt::Key_Return, {12500.5, 7250.25}},
      {"relative", QStringLiteral("１５００．５，−２５０"), Qt::Key_Return, {11500.5, 9750}},
      {"polar", QStringLiteral("／２０００，９０"), Qt::Key_Return, {10000, 12000}},
      {"distance and the left arrow", QStringLiteral("１２５０．５"), Qt::Key_Left, {8749.5, 10000}},
      // An arrow's distance runs up to the first comma.
      {"distance before the comma and the right arrow", QStringLiteral("１２５０．５，３"), Qt::Key_Right,
       {11250.5, 10000}},
      {"negative distance before the comma and the down arrow", QStringLiteral("−１２５０．２５，３"),
       Qt::Key_Down, {10000, 11250.25}},
  };
  for (const FullWidthCase& c : cases) {
    SCOPED_TRACE(c.name);
    journeys::Journey journey(std::chrono::seconds(60));
    const std::filesystem::path before = journey.folder() / "before.mpx";
    StartALine(journey, DrawingWithAnArc(journey, before), QStringLiteral("*10000,10000"));
    journey.Type(c.typed);
    journey.Key(c.key);
    journey.Escape();
    journey.Escape();
    EXPECT_EQ(journey.beeps(), 0);
    journey.Save();
    ExpectOnlyTheLineAdded(journey, before, {10000, 10000}, c.end);
  }
}

}  // namespace

namespace {

// F9 types "L*": the first layer no figure uses. The figure on layer 4
// deleted with the Delete key uses none, though its records wait in the
// drawing until it is compacted: the line drawn next goes on layer 4.
TEST(TypedInputJourney, FirstFreeLayerPassesOverADeletedFigure) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "SelectType", 1u);
  const std::filesystem::path before = journey.folder() / "before.mpx";
  const std::filesystem::path drawing = journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    for (int n = 1; n <= 3; ++n) {
      const geometry::PrimitiveRecord r = journeys::LineRecord(doc, 1000.5, 1000.0 * n, 9000.25, 1000.0 * n + 500.5);
      journeys::GiveAttributes(doc, doc.AddPrimitive(1, &r), {n, n + 1, n, n, 1});
    }
    journeys::GiveAttributes(doc, doc.AddArc(20000.5, 20000.25, 3000.75, 0, 180, 0, 0), {4, 6, 2, 2, 1});
  });
  std::filesystem::copy_file(drawing, before);
  journey.Start(drawing);

  // The arc's top, then Delete.
  journey.Click({20000.5, 23001});
  ASSERT_EQ(journey.view()->document().selected_count(), 1) << "a click on the arc did not select it";
  journey.Key(Qt::Key_Delete);
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.view()->document().selected_count() == 0; }, 5000));
  journey.Key(Qt::Key_F9);
  journey.TypeLine(QStringLiteral("LINE"));
  journey.TypeLine(QStringLiteral("*500.5,250.25"));
  journey.TypeLine(QStringLiteral("*7500.75,-1250.5"));
  journey.Escape();
  journey.Escape();
  EXPECT_EQ(journey.beeps(), 0);
  journey.Save();

  const journeys::DrawingDiff diff = journeys::IndependentDiff(before, journey.DrawingPath());
  ASSERT_TRUE(diff.read) << diff.error;
  SCOPED_TRACE(diff.Describe());
  EXPECT_TRUE(diff.FigureChanges().empty()) << "a line on layers 1-3 changed";
  const auto gone = diff.OnlyBefore();
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0]->figure, "OBJ_ARC");
  const auto added = diff.OnlyAfter();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0]->figure, "OBJ_LINE");
  for (const auto& [field, wanted] : std::vector<std::pair<const char*, double>>{
           {"x1", 500.5}, {"y1", 250.25}, {"x2", 7500.75}, {"y2", -1250.5}, {"layer", 4}}) {
    const auto it = added[0]->values.find(field);
    ASSERT_NE(it, added[0]->values.end()) << "no " << field;
    EXPECT_NEAR(it->second.number, wanted, 1e-6) << field;
  }
}

}  // namespace
