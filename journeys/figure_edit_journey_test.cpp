// The single ways of the figure menu's move, copy and stretch (by points
// from the drawing, by the dialog's amounts) and the packages, through the
// real window, one row each on figures of their own: the typed name, the
// picks and windows, a step back on the way, how each is left, and the
// figures of the saved drawing afterwards. All rows run in one program
// start, saved and read back after every row.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::DrawingPoint;
using journeys::Esc;
using journeys::ExpectLines;
using journeys::Prompt;
using journeys::Right;
using journeys::Running;
using journeys::Typed;

namespace line = geometry::fields::line;

// The figures of the rows, each where no other row clicks (a new drawing is
// A2 at 1:100, its paper 0..59400 x 0..42000).
std::filesystem::path FigureDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("FIGURES.MPX", [](document::COrvaneDoc& doc) {
    const std::vector<std::array<double, 4>> lines = {
        {5000, 3000, 15000, 3000},                                 // moved by points
        {5000, 10000, 15000, 10000},                               // moved by the dialog's amounts
        {5000, 16000, 15000, 16000},                               // copied by points
        {25000, 3000, 32000, 3000},                                // copied in a series
        {45000, 3000, 55000, 3000},                                // stretched by the amounts
        {45000, 8000, 55000, 8000},                                // stretched by points
        {25000, 20000, 30000, 20000}, {25000, 22000, 30000, 22000},  // made a package, and back
    };
    for (const auto& [x1, y1, x2, y2] : lines) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      doc.AddPrimitive(1, &r);
    }
  });
}

const std::vector<journeys::StepRow> kFigureRows = {
    // Pick, base point, Escape back to the base point, base, destination;
    // the right button at the next pick brings the dialog back.
    {"MOVED",
     {Answer("OK"), Typed("MOVED"), At(8000, 3000), Prompt("移動の基点を指示"), At(5000, 3000),
      Prompt("移動の目的点を指示"), Esc(), Running(), Prompt("移動の基点を指示"), At(5000, 3000), At(5000, 6000),
      Answer("キャンセル"), Right()},
     {},
     ExpectLines({{{{5000, 6000}, {15000, 6000}}}}, {{{{5000, 3000}, {15000, 3000}}}})},
    // Moved by the dialog's amounts as soon as it is picked.
    {"MOVEXY", {Answer("OK"), Typed("MOVEXY"), At(8000, 10000), Answer("キャンセル"), Right()},
     {},
     ExpectLines({{{{8000, 12000}, {18000, 12000}}}}, {{{{5000, 10000}, {15000, 10000}}}})},
    // A copy at the destination; Escape goes back to the base point, then
    // to the pick, whose right button brings the dialog back.
    {"COPYD",
     {Answer("OK"), Typed("COPYD"), At(8000, 16000), Prompt("複写の基点を指示"), At(5000, 16000),
      Prompt("複写の目的点を指示"), At(5000, 19000), Esc(), Prompt("複写の基点を指示"), Esc(), Running(),
      Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 1}},
     ExpectLines({{{{5000, 19000}, {15000, 19000}}}, {{{5000, 16000}, {15000, 16000}}}})},
    // The dialog's number of copies, each the dialog's amounts further.
    {"COPYXY", {Answer("OK"), Typed("COPYXY"), At(28000, 3000), Answer("キャンセル"), Right()},
     {{geometry::OBJ_LINE, 2}},
     ExpectLines({{{{25000, 5000}, {32000, 5000}}}, {{{25000, 7000}, {32000, 7000}}}})},
    // A window over the right end, stretched there by the dialog's amounts.
    {"STRETCHXY",
     {Answer("OK"), Typed("STRETCHXY"), Prompt("ストレッチの範囲始点を指示"), At(53000, 1000),
      Prompt("ストレッチの範囲終点を指示"), At(57000, 5000), Answer("キャンセル"), Right()},
     {},
     ExpectLines({{{{45000, 3000}, {57000, 3000}}}})},
    // A window over the right end, a base point (again after Escape), the
    // second point.
    {"STRETCHD",
     {Answer("OK"), Typed("STRETCHD"), At(53000, 6000), At(57000, 10000), Prompt("ストレッチの第１点を指示"),
      At(55000, 8000), Prompt("ストレッチの第２点を指示"), Esc(), Prompt("ストレッチの第１点を指示"),
      At(55000, 8000), At(57000, 8000), Answer("キャンセル"), Right()},
     {},
     ExpectLines({{{{45000, 8000}, {57000, 8000}}}})},
};

const std::vector<journeys::StepRow> kUnpackRows = {
    // A click on a member selects the package; it becomes its lines again.
    {"UNPACKAGE", {Typed("UNPACKAGE"), At(27000, 20000), Right()},
     {{geometry::OBJ_PACKAGE, -1}, {geometry::OBJ_LINE, 2}},
     ExpectLines({{{{25000, 20000}, {30000, 20000}}}, {{{25000, 22000}, {30000, 22000}}}})},
};

TEST(FigureEditJourney, EveryWayOfMovingCopyingAndStretchingEndsStepsBackAndIsSaved) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  // The amounts of the dialogs, as a user left them: the move's and the
  // stretch's, and two copies 2 m apart.
  journey.SetSetting("Move", "OffsetX", std::string("3000"));
  journey.SetSetting("Move", "OffsetY", std::string("2000"));
  journey.SetSetting("Copy", "OffsetX", std::string("0"));
  journey.SetSetting("Copy", "OffsetY", std::string("2000"));
  journey.SetSetting("Copy", "Number", 2u);
  journey.SetSetting("Stretch", "OffsetX", std::string("2000"));
  journey.SetSetting("Stretch", "OffsetY", std::string("0"));
  journey.Start(FigureDrawing(journey));
  journeys::RunRows(journey, kFigureRows);

  // PACKAGE: two lines in a window (a drag, which the rows do not take)
  // become one package; the right button at the next selection ends.
  const auto before = journey.ReadBack();
  ASSERT_NE(before, nullptr);
  journey.TypeLine(QStringLiteral("PACKAGE"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("PACKAGE"));
  journey.Drag({24000, 19000}, {31000, 23000});
  journeys::RunSteps(journey, {Running(), Right()});
  EXPECT_TRUE(journey.running_command().isEmpty()) << "PACKAGE runs on after the right button";
  journey.Save();
  const auto packed = journey.ReadBack();
  ASSERT_NE(packed, nullptr);
  auto was = journeys::CountByType(*before), now = journeys::CountByType(*packed);
  EXPECT_EQ(now[geometry::OBJ_PACKAGE], was[geometry::OBJ_PACKAGE] + 1);
  EXPECT_EQ(now[geometry::OBJ_LINE], was[geometry::OBJ_LINE] - 2);
  const auto packages = journeys::LivePrimitives(*packed, geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(packages[0]->nrec(), 3) << "the package holds its head and the two lines";

  journeys::RunRows(journey, kUnpackRows);
}

namespace tweezers {

using journeys::Answer;
using journeys::ExpectLines;
using journeys::At;
using journeys::Esc;
using journeys::Prompt;
using journeys::Right;
using journeys::Running;
using journeys::Typed;

// The controls of the tweezers' dialog that choose how it edits.
constexpr int kCopyWay = 1012, kStretchWay = 1013;

// TWEEZERS through its dialog's three ways: a line moved by the grab and
// the destination (Escape at the destination lets go of it first); a line
// stretched at the end nearer the grab; a line copied twice, each copy the
// same way further. The right button at the next pick brings the dialog
// back, and its Cancel ends.
TEST(FigureEditJourney, TweezersMovesStretchesAndCopiesTheGrabbedLine) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("TWEEZERS.MPX", [](document::COrvaneDoc& doc) {
    for (const auto& [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
             {5000, 20000, 15000, 20000}, {25000, 20000, 35000, 20000}, {40000, 20000, 50000, 20000}}) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      doc.AddPrimitive(1, &r);
    }
  }));

  journeys::RunRows(journey, {{"TWEEZERS move",
                               {Answer("OK"), Typed("TWEEZERS"), Prompt("編集する図形を指示"), At(10000, 20000),
                                Prompt("移動先を指示"), Esc(), Running(), Prompt("編集する図形を指示"),
                                At(10000, 20000), At(10000, 23000), Answer("キャンセル"), Right()},
                               {},
                               ExpectLines({{{{5000, 23000}, {15000, 23000}}}}, {{{{5000, 20000}, {15000, 20000}}}})}});

  // The way chosen in the dialog as a user does: its radio button, then OK.
  auto start_with = [&journey](int way) {
    journey.TypeLine(QStringLiteral("TWEEZERS"));
    ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("ピンセット"));
    auto* button = qobject_cast<QAbstractButton*>(journeys::DialogControl(journey, way));
    ASSERT_NE(button, nullptr) << "no button " << way;
    // On its round mark, where a hand clicks a radio button (its box is
    // wider than the mark and its text).
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->height() / 2, button->height() / 2));
    EXPECT_TRUE(button->isChecked()) << button->text().toStdString();
    journey.ClickDialogButton(QStringLiteral("OK"));
  };
  start_with(kStretchWay);
  journeys::RunRows(journey, {{"TWEEZERS stretch",
                               {At(34000, 20000), Prompt("移動先を指示"), At(37000, 23000),
                                Answer("キャンセル"), Right()},
                               {},
                               ExpectLines({{{{25000, 20000}, {37000, 23000}}}}, {{{{25000, 20000}, {35000, 20000}}}})}});
  start_with(kCopyWay);
  journeys::RunRows(journey, {{"TWEEZERS copy",
                               {At(45000, 20000), At(45000, 23000), Prompt("移動先を指示"), At(45000, 26000),
                                Esc(), Prompt("編集する図形を指示"), Answer("キャンセル"), Right()},
                               {{geometry::OBJ_LINE, 2}},
                               ExpectLines({{{{40000, 20000}, {50000, 20000}}},
                                      {{{40000, 23000}, {50000, 23000}}},
                                      {{{40000, 26000}, {50000, 26000}}}})}});
}

}  // namespace tweezers

}  // namespace

namespace keeps {

using journeys::Answer;
using journeys::At;
using journeys::Esc;
using journeys::MenuItem;
using journeys::Prompt;
using journeys::Right;
using journeys::Running;

// COPY's option dialog: its boxes that switch the copies to another layer
// or group, and its list of layers.
constexpr int kLayerChange = 172, kGroupChange = 176, kLayerList = 1098;

// A line, an arc and a text on layer 5, group 3, colour 3, line type 2 and
// width 2, at places and of sizes that are no whole numbers; the drawing's
// current attributes stay the new drawing's (layer 1, group 1), which the
// copies must not take.
void AddFiguresOffTheCurrentAttributes(document::COrvaneDoc& doc) {
  document::CurrentAttributes& current = doc.current_attributes();
  const document::CurrentAttributes kept = current;
  current.layer = 5, current.group = 3, current.color = 3, current.ltype = 2, current.width = 2;
  doc.AddLine(5000.25, 30000.75, 12000.5, 31500.25, 0, 0);
  doc.AddArc(17000.5, 31000.25, 1500.75, 20.5, 160.25, 0, 0);
  const int text = doc.AddText("AB", 22000.5, 30500.25, 0);
  if (text >= 0) {
    geometry::Set(doc.RecordAt(text), geometry::fields::text::takasa, 350.5);
    geometry::Set(doc.RecordAt(text), geometry::fields::text::kaiten, 30.5);
  }
  current = kept;
}

// The differences the independent reader finds between what the copy must
// have given and what was saved (moved_copies.py): none, or one line each.
std::string CopyDifferences(const std::filesystem::path& source, const std::filesystem::path& before,
                            const std::filesystem::path& after, journeys::DrawingPoint moved_by,
                            const QStringList& heads = {}) {
  QProcess reader;
  QStringList arguments = {QStringLiteral(ORV_MOVED_COPIES), QStringLiteral(ORV_SHARED_TOOLS_DIR),
                           QString::fromStdString(source.string()), QString::fromStdString(before.string()),
                           QString::fromStdString(after.string()), QString::number(moved_by.x, 'g', 17),
                           QString::number(moved_by.y, 'g', 17)};
  reader.start(QStringLiteral("/usr/bin/python3"), arguments + heads);
  if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit) {
    reader.kill();
    return "the independent reader did not run";
  }
  const std::string out = QString::fromUtf8(reader.readAllStandardOutput() + reader.readAllStandardError()).toStdString();
  return reader.exitCode() == 0 ? std::string() : out.empty() ? "the reader failed without a word" : out;
}

// What a row does in COPY's dialog before its OK, and what the copies hold.
struct CopyRow {
  const char* what;
  const char* layer_chosen;  // the start of the layer list's entry the user chooses; null: none
  journeys::DrawingPoint base, to;
  QStringList heads;  // the attributes the copies hold in place of their figures'
};

const CopyRow kCopyRows[] = {
    {"the dialog as it opens", nullptr, {4000, 27000}, {8100, 35950}, {}},
    {"layer 7 chosen by the user", "7:", {4000, 27000}, {26300, 25050}, {QStringLiteral("layer=7")}},
};

}  // namespace keeps

TEST(FigureEditJourney, CopyKeepsTheAttributesOfItsFiguresUnlessTheUserChangesThem) {
  using namespace keeps;
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path drawing = journey.WriteDrawing("KEEPS.MPX", AddFiguresOffTheCurrentAttributes);
  const std::filesystem::path source = journey.folder() / "SOURCE.MPX";
  std::filesystem::copy_file(drawing, source);
  journey.Start(drawing);

  for (const CopyRow& row : kCopyRows) {
    SCOPED_TRACE(row.what);
    const std::filesystem::path before = journey.folder() / "BEFORE.MPX";
    std::filesystem::copy_file(drawing, before, std::filesystem::copy_options::overwrite_existing);
    bool layer_ticked = row.layer_chosen == nullptr, group_ticked = true;
    journey.AnswerNextDialog([&](QWidget*) {
      if (row.layer_chosen != nullptr)
        journeys::ChooseWithKeys(journeys::DialogControl(journey, kLayerList), QString::fromUtf8(row.layer_chosen));
      layer_ticked = journeys::BoxTicked(journey, kLayerChange);
      group_ticked = journeys::BoxTicked(journey, kGroupChange);
      journey.ClickDialogButton(QStringLiteral("OK"));
    });
    // The three figures chosen in a window, a base point and the
    // destination, then Escape twice and the dialog again, cancelled.
    journeys::RunSteps(journey, {MenuItem("図形操作/複写")});
    EXPECT_TRUE(journey.answers_used()) << "COPY's dialog did not come up";
    journey.Drag({3000, 28000}, {26000, 34500});
    journeys::RunSteps(journey, {Prompt("複写の基点を指示"), At(row.base.x, row.base.y), Prompt("複写の目的点を指示"),
                                 At(row.to.x, row.to.y), Esc(), Prompt("複写の基点を指示"), Esc(), Running(),
                                 Answer("キャンセル"), Right()});
    EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs on";
    journey.Save();
    EXPECT_EQ(layer_ticked, row.layer_chosen != nullptr) << "レイヤ変更 as the user saw it at OK";
    EXPECT_FALSE(group_ticked) << "グループ変更 is ticked, which the user did not touch";
    const journeys::DrawingPoint a = journey.Landed(row.base), b = journey.Landed(row.to);
    const journeys::DrawingPoint moved{b.x - a.x, b.y - a.y};
    const std::string differences = CopyDifferences(source, before, drawing, moved, row.heads);
    EXPECT_TRUE(differences.empty()) << "moved by " << moved.x << ", " << moved.y << ":\n" << differences;
  }
}
