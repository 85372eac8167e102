// The edit menu's copy, cut, paste, clear and object selection through the
// real window: a line copied from its base point and pasted where a user
// clicks, another cut and pasted elsewhere, a paste left with Escape, the
// selection of embedded objects, and copy and paste through the keys Ctrl+C
// and Ctrl+V. The drawing is saved and read back after each
// command.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "document/paper.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"

namespace {

using journeys::At;
using journeys::Esc;
using journeys::ExpectLines;
using journeys::Idle;
using journeys::MenuItem;
using journeys::Prompt;
using journeys::Right;
using journeys::Running;
using journeys::Typed;

std::filesystem::path ClipboardDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("CLIP.MPX", [](document::COrvaneDoc& doc) {
    for (const auto& [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
             {5000, 5000, 10000, 5000}, {5000, 10000, 10000, 10000}, {5000, 15000, 10000, 15000}}) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
      doc.AddPrimitive(1, &r);
    }
  });
}

// A door as a plan's block holds it (a leaf and its swing) and one
// reference to it off the current look, turned and scaled, beside a line
// of the drawing's own.
constexpr double kDoorX = 10000.5, kDoorY = 10000.25, kDoorScale = 2.5, kDoorTurn = 30;

std::filesystem::path DoorDrawing(journeys::Journey& journey, const std::string& name) {
  return journey.WriteDrawing(name, [](document::COrvaneDoc& doc) {
    const int start = doc.used_count();
    doc.AddLine(0, 0, 950.5, 0, 0, 0);
    doc.AddArc(0, 0, 950.5, 0, 90, 0, 0);
    doc.DefineBlock(start, "DOOR", 0, 0, 0, 0);
    doc.set_used_count(start);
    doc.AddLine(3000.5, 30000.5, 9000.5, 30000.5, 0, 0);
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = 7, a.color = 4, a.group = 6, a.ltype = 3, a.width = 2;
    doc.AddBlockReference("DOOR", kDoorX, kDoorY, 0, kDoorScale, kDoorScale, kDoorTurn);
    a.layer = 1, a.color = 1, a.group = 0, a.ltype = 1, a.width = 1;
    doc.RebuildDerivedRecordsAfterOpen(false);
  });
}

// The middle of the door's leaf for a reference placed at `at`.
journeys::DrawingPoint LeafOf(journeys::DrawingPoint at) {
  const double leaf = 950.5 * kDoorScale / 2, turn = kDoorTurn * 3.14159265358979323846 / 180;
  return {at.x + leaf * std::cos(turn), at.y + leaf * std::sin(turn)};
}

// A drawing of one line of its own, at another entry-scale ratio when asked.
std::filesystem::path OneLineDrawing(journeys::Journey& journey, const std::string& name, double ratio = 1) {
  return journey.WriteDrawing(name, [ratio](document::COrvaneDoc& doc) {
    if (ratio != 1) document::SetAnnotationScale(doc, ratio);
    doc.AddLine(3000.5, 3000.5, 9000.5, 3000.5, 0, 0);
  });
}

// Ctrl+C on the figure at `pick`, its base point at `base`: true when the
// copy took both and ended; `landed` is the base point taken.
bool CopyWithTheKeys(journeys::Journey& journey, journeys::DrawingPoint pick, journeys::DrawingPoint base,
                     journeys::DrawingPoint* landed) {
  journey.Key(Qt::Key_C, Qt::ControlModifier);
  journey.Click(pick);
  EXPECT_EQ(journey.prompt(), QStringLiteral("コピーする基点を指示")) << "nothing was picked";
  journey.Click(base);
  *landed = journeys::Landed(base.x, base.y);
  return journeys::CommandEnds(journey);
}

// Ctrl+V placed at `at`: true when the paste ended; `landed` is the point
// taken.
bool PasteWithTheKeys(journeys::Journey& journey, journeys::DrawingPoint at, journeys::DrawingPoint* landed) {
  journey.Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(journey.prompt(), QStringLiteral("貼り付ける位置を指示")) << "Ctrl+V started no paste";
  journey.Click(at);
  *landed = journeys::Landed(at.x, at.y);
  return journeys::CommandEnds(journey);
}

// The look a saved figure shows: its layer, colour, line type and width.
void ExpectLook(const journeys::SavedAttributes& got, int layer, int color, int ltype, int width) {
  EXPECT_EQ(got.layer, layer);
  EXPECT_EQ(got.color, color);
  EXPECT_EQ(got.ltype, ltype);
  EXPECT_EQ(got.width, width);
}

// Copied with Ctrl+C in the window of the drawing listed first (`pick`, its
// base point `base`) and pasted with Ctrl+V at `at` in the window of the
// one listed second (`second`, a drawing of OneLineDrawing), which is
// saved and read back by the independent reader; `base` and `at` become
// the points taken. The drawing's own line must stay.
journeys::IndependentDrawing CopyIntoTheOther(journeys::Journey& journey, const std::filesystem::path& first,
                                              const std::filesystem::path& second, journeys::DrawingPoint pick,
                                              journeys::DrawingPoint* base, journeys::DrawingPoint* at) {
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("1 ") + QString::fromStdString(first.filename().string())});
  EXPECT_TRUE(CopyWithTheKeys(journey, pick, *base, base));
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("2 ") + QString::fromStdString(second.filename().string())});
  EXPECT_EQ(journey.DrawingPath(), second);
  EXPECT_TRUE(PasteWithTheKeys(journey, *at, at));
  journey.Save();
  journeys::IndependentDrawing saved = journeys::ReadIndependently(second);
  EXPECT_TRUE(saved.read) << saved.error;
  EXPECT_TRUE(saved.HoldsLine({3000.5, 3000.5}, {9000.5, 3000.5})) << "the drawing's own line went";
  return saved;
}

const std::vector<journeys::StepRow> kClipboardRows = {
    // The line picked, its left end as the base point: nothing changes in
    // the drawing.
    {"コピー",
     {MenuItem("編集/コピー"), Running(), At(7000, 5000), Prompt("コピーする基点を指示"), At(5000, 5000)},
     {}},
    // Pasted with its base point at the click.
    {"貼り付け",
     {MenuItem("編集/貼り付け"), Prompt("貼り付ける位置を指示"), At(20000, 5000)},
     {{geometry::OBJ_LINE, 1}},
     ExpectLines({{{{20000, 5000}, {25000, 5000}}}, {{{5000, 5000}, {10000, 5000}}}})},
    // Cut: the picked line leaves the drawing.
    {"切り取り",
     {MenuItem("編集/切り取り"), At(7000, 10000), Prompt("コピーする基点を指示"), At(5000, 10000)},
     {{geometry::OBJ_LINE, -1}},
     ExpectLines({}, {{{{5000, 10000}, {10000, 10000}}}})},
    // Escape while the pasted line follows the cursor ends the paste.
    {"貼り付け left", {MenuItem("編集/貼り付け"), Prompt("貼り付ける位置を指示"), Esc()}, {}},
    // The cut line pasted elsewhere.
    {"貼り付け cut", {MenuItem("編集/貼り付け"), At(20000, 10000)},
     {{geometry::OBJ_LINE, 1}},
     ExpectLines({{{{20000, 10000}, {25000, 10000}}}})},
    // Clear redraws the embedded items and changes nothing.
    {"クリア", {MenuItem("編集/クリア")}, {}},
    // The selection of embedded objects: the clicks in the view pick
    // objects (there are none) and draw no idle lines; the next command
    // runs as ever.
    {"オブジェクトの選択", {MenuItem("編集/オブジェクトの選択"), Idle(), At(30000, 30000), At(35000, 30000)}, {}},
    {"POINT after", {Typed("POINT"), At(40000, 30000), Right()}, {{geometry::OBJ_POINT, 1}}},
};

TEST(ClipboardJourney, CopyCutPasteAndClearThroughTheEditMenu) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(ClipboardDrawing(journey));
  journeys::RunRows(journey, kClipboardRows);

  // Ctrl+C on the third line with its base point, Ctrl+V where the user
  // clicks.
  const auto before = journey.ReadBack();
  ASSERT_NE(before, nullptr);
  journey.Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(journey.running_command(), QStringLiteral("OCOPY")) << "Ctrl+C started no copy";
  journey.Click({7000, 15000});
  journey.Click({5000, 15000});
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs";
  journey.Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(journey.prompt(), QStringLiteral("貼り付ける位置を指示")) << "Ctrl+V started no paste";
  journey.Click({20000, 15000});
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs";
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_LINE).size(),
            journeys::LivePrimitives(*before, geometry::OBJ_LINE).size() + 1);
  journeys::ExpectLines({{{{20000, 15000}, {25000, 15000}}}})(*back);
}

// What a paste keeps: an arc and a text that stand off the current
// attributes (layer 5, colour 3, group 3, line type 2, width 3 against the
// drawing's layer 2, colour 5), at fractional places, copied each from a
// base point of their own and pasted where the user clicks. As the
// independent reader's diff of the drawings before and after lists them,
// each paste adds one figure that is its source moved by the click's
// distance from the base point, its look, radius, angles, string and
// height kept; nothing else changes.
TEST(ClipboardJourney, APasteKeepsTheLookAndTheValuesOfWhatWasCopied) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("LOOK.MPX", [](document::COrvaneDoc& doc) {
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = 5, a.color = 3, a.group = 3, a.ltype = 2, a.width = 3;
    doc.AddArc(10000.5, 10000.25, 2000.75, 20, 160, 0, 0);
    doc.AddText("PASTE 1", 5000.25, 20000.5, 0);
    a.layer = 2, a.color = 5, a.group = 1, a.ltype = 1, a.width = 1;
  }));
  struct Paste {
    const char* name;
    journeys::DrawingPoint pick, base, to;
    const char* figure;
    // The fields that move with the paste.
    const char* x;
    const char* y;
  };
  const Paste pastes[] = {
      {"the arc", {10000.5, 12001}, {10000, 10000}, {30000, 20000}, "OBJ_ARC", "x", "y"},
      {"the text", {5300, 20100}, {5000, 20000}, {30000, 30000}, "OBJ_TEXT", "x", "y"},
  };
  int k = 0;
  for (const Paste& paste : pastes) {
    SCOPED_TRACE(paste.name);
    const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before-" + std::to_string(++k) + ".mpx");
    journeys::RunSteps(journey, {MenuItem("編集/コピー"), At(paste.pick.x, paste.pick.y),
                                 Prompt("コピーする基点を指示"), At(paste.base.x, paste.base.y)});
    const journeys::DrawingPoint base = journeys::Landed(paste.base.x, paste.base.y);
    journeys::RunSteps(journey, {MenuItem("編集/貼り付け"), Prompt("貼り付ける位置を指示"), At(paste.to.x, paste.to.y)});
    const journeys::DrawingPoint to = journeys::Landed(paste.to.x, paste.to.y);
    EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
    journey.Save();
    const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, before);
    ASSERT_TRUE(diff.read) << diff.error;
    SCOPED_TRACE(diff.Describe());
    // The source moves to the end of the drawing's records (the copy
    // exports them in one run), none of its values changed.
    journeys::ExpectFiguresKept(diff);
    EXPECT_TRUE(diff.OnlyBefore().empty()) << "a figure went";
    const auto added = diff.OnlyAfter();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->figure, paste.figure);
    // The source as the drawing after the paste still holds it.
    const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
    ASSERT_TRUE(saved.read) << saved.error;
    const auto& v = added[0]->values;
    const auto value = [&v](const std::string& field) {
      const auto it = v.find(field);
      EXPECT_NE(it, v.end()) << "no " << field;
      return it == v.end() ? std::nan("") : it->second.number;
    };
    for (const auto& [field, wanted] : std::vector<std::pair<const char*, double>>{
             {"layer", 5}, {"color", 3}, {"group", 3}, {"ltype", 2}, {"width", 3}})
      EXPECT_EQ(value(field), wanted) << field;
    if (std::string(paste.figure) == "OBJ_ARC") {
      EXPECT_NEAR(value("x"), 10000.5 + to.x - base.x, 1e-6);
      EXPECT_NEAR(value("y"), 10000.25 + to.y - base.y, 1e-6);
      EXPECT_NEAR(value("r"), 2000.75, 1e-6);
      EXPECT_TRUE(journeys::SameAngle(value("sdeg"), 20)) << value("sdeg");
      EXPECT_TRUE(journeys::SameAngle(value("edeg"), 160)) << value("edeg");
    } else {
      ASSERT_EQ(saved.texts.size(), 2u);
      const journeys::SavedText& source = saved.texts[0];
      EXPECT_NEAR(value("x"), source.x + to.x - base.x, 1e-6);
      EXPECT_NEAR(value("y"), source.y + to.y - base.y, 1e-6);
      EXPECT_NEAR(value("takasa"), source.char_height, 1e-6);
      EXPECT_NEAR(value("haba"), source.char_width, 1e-6);
      EXPECT_NEAR(value("kaiten"), source.angle, 1e-6);
      const auto text = v.find("text");
      ASSERT_NE(text, v.end());
      EXPECT_EQ(text->second.text, "PASTE 1");
    }
  }
}


// A block reference copied in one drawing and pasted into another that has
// no such block: the pasted reference is there where the user clicked,
// with the block it places, its scales, turn and look, in the drawing
// saved and read back by the independent reader; the drawing it came from
// is unchanged.
TEST(ClipboardJourney, ABlockReferencePastedIntoAnotherDrawingBringsItsBlock) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path first = DoorDrawing(journey, "FIRST.MPX");
  const std::filesystem::path second = OneLineDrawing(journey, "SECOND.MPX");
  journey.Start(std::vector<std::filesystem::path>{first, second});

  // Ctrl+C on the leaf of the door, its base point the reference's own;
  // Ctrl+V in the other drawing, placed where the user clicks.
  journeys::DrawingPoint base{kDoorX, kDoorY}, to{30000.25, 20000.75};
  const journeys::IndependentDrawing saved = CopyIntoTheOther(journey, first, second, LeafOf(base), &base, &to);
  ASSERT_TRUE(saved.read);
  SCOPED_TRACE(saved.Describe());
  ASSERT_EQ(saved.references.size(), 1u) << "the pasted door is not in the drawing";
  const journeys::SavedReference& door = saved.references[0];
  EXPECT_EQ(door.name, "DOOR");
  EXPECT_NEAR(door.x, kDoorX + to.x - base.x, 1e-6);
  EXPECT_NEAR(door.y, kDoorY + to.y - base.y, 1e-6);
  EXPECT_NEAR(door.xscale, kDoorScale, 1e-9);
  EXPECT_NEAR(door.yscale, kDoorScale, 1e-9);
  EXPECT_TRUE(journeys::SameAngle(door.rotate, kDoorTurn)) << door.rotate;
  ExpectLook(door, 7, 4, 3, 2);

  // Reopened, the drawing shows the door: its block came with it.
  const auto back = journey.ReadBack(second);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->HasBlock("DOOR")) << "the block the door places is not in the drawing";
  // Closed and opened again from the recent files, the window shows the
  // door's leaf where it was pasted.
  const journeys::DrawingPoint pasted_leaf = LeafOf({door.x, door.y});
  EXPECT_TRUE(journey.ShowsFigureAt(pasted_leaf, 3)) << "the pasted door is not shown";
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("1 ") + QString::fromStdString(second.string())});
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == second; })) << "the drawing did not open again";
  journey.Settle();
  EXPECT_TRUE(journey.ShowsFigureAt(pasted_leaf, 3)) << "the reopened drawing does not show the pasted door";
}


// Between drawings of different entry scales: figures copied in a drawing
// whose entry-scale ratio is 2 and pasted into one whose ratio is 4 arrive
// twice their size about the paste point (halved by the copy, multiplied
// by the paste), their look kept; the drawing's own figure stays.
TEST(ClipboardJourney, APasteIntoADrawingOfAnotherEntryScaleTakesItsScale) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path first = journey.WriteDrawing("HALF.MPX", [](document::COrvaneDoc& doc) {
    document::SetAnnotationScale(doc, 2);
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = 6, a.color = 2, a.group = 9, a.ltype = 4, a.width = 5;
    doc.AddLine(10000.5, 10000.25, 14000.5, 12000.25, 0, 0);
    a.layer = 1, a.color = 1, a.group = 0, a.ltype = 1, a.width = 1;
  });
  const std::filesystem::path second = OneLineDrawing(journey, "QUARTER.MPX", 4);
  journey.Start(std::vector<std::filesystem::path>{first, second});
  journeys::DrawingPoint base{10000.5, 10000.25}, to{30000.25, 20000.75};
  const journeys::IndependentDrawing saved = CopyIntoTheOther(journey, first, second, {12000.5, 11000.25}, &base, &to);
  ASSERT_TRUE(saved.read);
  SCOPED_TRACE(saved.Describe());
  const double s = 4.0 / 2.0;
  EXPECT_TRUE(saved.HoldsLine({to.x + (10000.5 - base.x) * s, to.y + (10000.25 - base.y) * s},
                              {to.x + (14000.5 - base.x) * s, to.y + (12000.25 - base.y) * s}, 1e-6))
      << "the pasted line is not twice its size at the click";
  ASSERT_EQ(saved.lines.size(), 2u);
  for (const journeys::SavedLine& l : saved.lines) {
    if (std::abs(l.y1 - 3000.5) < 1e-6) continue;
    ExpectLook(l, 6, 2, 4, 5);
  }
}


// A cut in one drawing and its paste into another, each taken back in its
// own drawing: Ctrl+Z in the drawing pasted into takes the pasted arc away
// and leaves the other drawing's cut alone; Ctrl+Z in the drawing cut from
// brings the arc back where it was, with its look; Ctrl+A there cuts it
// again. Both drawings saved and read back by the independent reader.
TEST(ClipboardJourney, ACutAndItsPasteInAnotherDrawingAreTakenBackEachInItsOwn) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path first = journey.WriteDrawing("CUTFROM.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(3000.5, 30000.5, 9000.5, 30000.5, 0, 0);
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = 8, a.color = 6, a.group = 2, a.ltype = 2, a.width = 4;
    doc.AddArc(10000.5, 10000.25, 2000.75, 20, 160, 0, 0);
    a.layer = 1, a.color = 1, a.group = 0, a.ltype = 1, a.width = 1;
  });
  const std::filesystem::path second = OneLineDrawing(journey, "PASTETO.MPX");
  journey.Start(std::vector<std::filesystem::path>{first, second});
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("1 CUTFROM.MPX")});
  journeys::RunSteps(journey, {MenuItem("編集/切り取り"), At(10000.5, 12001), Prompt("コピーする基点を指示"),
                               At(10000.5, 10000.25)});
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("2 PASTETO.MPX")});
  journeys::RunSteps(journey, {MenuItem("編集/貼り付け"), Prompt("貼り付ける位置を指示"), At(30000.25, 20000.75)});
  const journeys::DrawingPoint base = journeys::Landed(10000.5, 10000.25), to = journeys::Landed(30000.25, 20000.75);
  const std::array<double, 2> pasted{10000.5 + to.x - base.x, 10000.25 + to.y - base.y};
  journey.Save();
  {
    const journeys::IndependentDrawing saved = journeys::ReadIndependently(second);
    ASSERT_TRUE(saved.read) << saved.error;
    ASSERT_TRUE(saved.HoldsArc(pasted, 2000.75, 20, 160)) << saved.Describe();
  }
  // Taken back where it was pasted.
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Key(Qt::Key_Z, Qt::ControlModifier);  // nothing more to take back there
  journey.Save();
  {
    const journeys::IndependentDrawing saved = journeys::ReadIndependently(second);
    ASSERT_TRUE(saved.read) << saved.error;
    EXPECT_FALSE(saved.HoldsArc(pasted, 2000.75, 20, 160)) << saved.Describe();
    EXPECT_TRUE(saved.HoldsLine({3000.5, 3000.5}, {9000.5, 3000.5})) << saved.Describe();
    EXPECT_EQ(saved.arcs.size(), 0u) << saved.Describe();
  }
  // The cut taken back where it was cut, then done again and taken back.
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("1 CUTFROM.MPX")});
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Key(Qt::Key_A, Qt::ControlModifier);
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(first);
  ASSERT_TRUE(saved.read) << saved.error;
  SCOPED_TRACE(saved.Describe());
  ASSERT_EQ(saved.arcs.size(), 1u);
  EXPECT_TRUE(saved.HoldsArc({10000.5, 10000.25}, 2000.75, 20, 160));
  const journeys::SavedRound& arc = saved.arcs[0];
  ExpectLook(arc, 8, 6, 2, 4);
  EXPECT_TRUE(saved.HoldsLine({3000.5, 30000.5}, {9000.5, 30000.5}));
}


// The paste turned by Ctrl-clicks before it is placed: six Ctrl-clicks of
// 45 degrees and one Ctrl-right-click turn an arc by 225 degrees about the
// paste point; it keeps its radius, sweep and look, and the copied arc
// stays.
TEST(ClipboardJourney, CtrlClicksTurnThePasteAboutItsPoint) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("TURN.MPX", [](document::COrvaneDoc& doc) {
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = 3, a.color = 5, a.group = 7, a.ltype = 3, a.width = 2;
    doc.AddArc(10000.5, 10000.25, 2000.75, 20, 160, 0, 0);
    a.layer = 1, a.color = 1, a.group = 0, a.ltype = 1, a.width = 1;
  }));
  journeys::DrawingPoint base;
  ASSERT_TRUE(CopyWithTheKeys(journey, {10000.5, 12001}, {10000.5, 10000.25}, &base));
  journey.Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(journey.prompt(), QStringLiteral("貼り付ける位置を指示")) << "Ctrl+V started no paste";
  const journeys::DrawingPoint at{30000.25, 20000.75};
  for (int i = 0; i < 6; ++i) journey.Click(at, 1, Qt::ControlModifier);
  journey.Click(at, 2, Qt::ControlModifier);
  journey.Click(at);
  const journeys::DrawingPoint to = journeys::Landed(at.x, at.y);
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  SCOPED_TRACE(saved.Describe());
  const double turn = 225 * 3.14159265358979323846 / 180;
  const double dx = 10000.5 - base.x, dy = 10000.25 - base.y;
  const std::array<double, 2> centre{to.x + dx * std::cos(turn) - dy * std::sin(turn),
                                     to.y + dx * std::sin(turn) + dy * std::cos(turn)};
  EXPECT_TRUE(saved.HoldsArc(centre, 2000.75, 20 + 225, 160 + 225, 1e-6)) << "the turned arc is not there";
  EXPECT_TRUE(saved.HoldsArc({10000.5, 10000.25}, 2000.75, 20, 160)) << "the copied arc moved";
  ASSERT_EQ(saved.arcs.size(), 2u);
  for (const journeys::SavedRound& arc : saved.arcs)
    ExpectLook(arc, 3, 5, 3, 2);
}


// A block reference pasted into its own drawing twice: each paste places
// the same block where the user clicked, the first reference stays; the
// window shows all three doors, also after the second paste is taken back
// and done again, and the saved drawing holds the three of them.
TEST(ClipboardJourney, ABlockReferencePastedIntoItsOwnDrawingPlacesTheSameBlock) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(DoorDrawing(journey, "DOORS.MPX"));
  journeys::DrawingPoint base;
  ASSERT_TRUE(CopyWithTheKeys(journey, LeafOf({kDoorX, kDoorY}), {kDoorX, kDoorY}, &base));
  std::vector<journeys::DrawingPoint> places{{kDoorX, kDoorY}};
  for (const journeys::DrawingPoint at : {journeys::DrawingPoint{30000.25, 20000.75}, journeys::DrawingPoint{40000.25, 10000.75}}) {
    journeys::DrawingPoint to;
    ASSERT_TRUE(PasteWithTheKeys(journey, at, &to));
    places.push_back({kDoorX + to.x - base.x, kDoorY + to.y - base.y});
  }
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Settle();
  EXPECT_FALSE(journey.ShowsFigureAt(LeafOf(places[2]), 3)) << "the paste taken back is still shown";
  journey.Key(Qt::Key_A, Qt::ControlModifier);
  journey.Settle();
  for (const journeys::DrawingPoint& p : places)
    EXPECT_TRUE(journey.ShowsFigureAt(LeafOf(p), 3)) << "no door shown at " << p.x << ", " << p.y;
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  SCOPED_TRACE(saved.Describe());
  ASSERT_EQ(saved.references.size(), 3u);
  for (const journeys::DrawingPoint& p : places) {
    int found = 0;
    for (const journeys::SavedReference& door : saved.references)
      found += door.name == "DOOR" && std::abs(door.x - p.x) < 1e-6 && std::abs(door.y - p.y) < 1e-6 &&
               std::abs(door.xscale - kDoorScale) < 1e-9 && journeys::SameAngle(door.rotate, kDoorTurn) &&
               door.layer == 7;
    EXPECT_EQ(found, 1) << "door at " << p.x << ", " << p.y;
  }
}


// A block reference cut from a drawing that is then closed unsaved: pasted
// into another drawing it still brings its block, and the drawing cut
// from is as it was on disk.
TEST(ClipboardJourney, ABlockReferenceCutFromADrawingClosedSinceStillBringsItsBlock) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path first = DoorDrawing(journey, "GONE.MPX");
  const std::filesystem::path second = OneLineDrawing(journey, "KEPT.MPX");
  std::string first_bytes;
  ASSERT_TRUE(platform::ReadWholeFile(first, &first_bytes));
  journey.Start(std::vector<std::filesystem::path>{first, second});
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("1 GONE.MPX")});
  const journeys::DrawingPoint leaf = LeafOf({kDoorX, kDoorY});
  journeys::RunSteps(journey, {MenuItem("編集/切り取り"), At(leaf.x, leaf.y), Prompt("コピーする基点を指示"), At(kDoorX, kDoorY)});
  journey.AnswerNextDialogWith(QStringLiteral("いいえ"));
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  EXPECT_TRUE(journey.answers_used()) << "closing the changed drawing asked nothing";
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == second; })) << "the other drawing is not in front";
  journeys::RunSteps(journey, {MenuItem("編集/貼り付け"), Prompt("貼り付ける位置を指示"), At(30000.25, 20000.75)});
  journey.Save();
  std::string after;
  ASSERT_TRUE(platform::ReadWholeFile(first, &after));
  EXPECT_TRUE(after == first_bytes) << "the drawing closed unsaved changed on disk";
  const auto back = journey.ReadBack(second);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->HasBlock("DOOR")) << "the block the door places is not in the drawing";
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(second);
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.references.size(), 1u) << saved.Describe();
  EXPECT_EQ(saved.references[0].name, "DOOR");
}

}  // namespace

// With the drafter turned by 30.5° through its dialog, figures of every
// kind off the current look (an arc, a turned text, a turned ellipse, a
// polyline ending in an arc, all on layer 3 in colour 5) copied one by one
// from a base point and pasted at a point land turned by the drafter's
// angle about that point, each keeping its size, its look and its string;
// the copied figures stay as they were.
TEST(ClipboardJourney, APasteFollowsTheDrafter) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "bBasePointCopy", 1u);
  constexpr double kPi = 3.14159265358979323846;
  const std::string kString = platform::Utf8ToCp932("貼付 1");
  journey.Start(journey.WriteDrawing("DRAFTER.MPX", [&kString](document::COrvaneDoc& doc) {
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = 3, a.color = 5, a.group = 7, a.ltype = 3, a.width = 2;
    doc.AddArc(10000.5, 10000.25, 2000.75, 20, 160, 0, 0);
    std::vector<geometry::PrimitiveRecord> text(geometry::fields::text::kBytesPerRecord + 6);
    const int n = doc.MakeText(text.data(), kString, 5000.25, 20000.5, 0);
    ASSERT_GT(n, 0);
    geometry::Set(text.data(), geometry::fields::text::kaiten, 15.5);
    doc.AddPrimitive(n, text.data());
    doc.AddEllipse(20000.5, 10000.25, 3000.5, 1500.25, 10, 0, 0);
    // A polyline of two straight segments and a half circle up from its
    // last corner.
    const double xs[] = {5000.5, 12000.5, 12000.5}, ys[] = {30000.25, 30000.25, 34000.75};
    std::vector<geometry::PrimitiveRecord> run(5);
    ASSERT_EQ(doc.MakePolyline(run.data(), 3, xs, ys, 0, 0, 0, 0, 0), 3);
    doc.MakeArc(run.data() + 3, 12000.5, 36000.75, 2000, 270, 90, 0, 0);
    run[3].set_flag(geometry::kFlagMember);
    run[0].set_nrec(5);
    doc.AddPrimitive(5, run.data());
    a.layer = 1, a.color = 1, a.group = 0, a.ltype = 1, a.width = 1;
  }));
  // The cursor turned, the drawing not.
  journeys::SetDrafterThroughItsDialog(journey, journeys::kDrafterTurnsTheCursor, "30.5");
  const double turn = 30.5 * kPi / 180;
  struct Copy {
    const char* name;
    journeys::DrawingPoint pick, base, to;
  };
  const double e_pick = 10 * kPi / 180;
  const Copy copies[] = {
      {"the arc", {10000.5, 12001}, {10000.5, 10000.25}, {40000.25, 20000.75}},
      {"the turned text", {5300, 20100}, {5000.25, 20000.5}, {40000.25, 30000.75}},
      {"the ellipse",
       {20000.5 - 1500.25 * std::sin(e_pick), 10000.25 + 1500.25 * std::cos(e_pick)},
       {20000.5, 10000.25},
       {50000.25, 20000.75}},
      {"the polyline", {8500.5, 30000.25}, {5000.5, 30000.25}, {50000.25, 30000.75}},
  };
  for (const Copy& copy : copies) {
    SCOPED_TRACE(copy.name);
    journeys::DrawingPoint base, to;
    ASSERT_TRUE(CopyWithTheKeys(journey, copy.pick, copy.base, &base));
    ASSERT_TRUE(PasteWithTheKeys(journey, copy.to, &to));
    journey.Save();
    const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
    ASSERT_TRUE(saved.read) << saved.error;
    SCOPED_TRACE(saved.Describe());
    // Where a point of the copy lands: turned by the drafter about the
    // base point, which lies on the click.
    const auto landed = [&](double x, double y) {
      const double dx = x - base.x, dy = y - base.y;
      return std::array<double, 2>{to.x + dx * std::cos(turn) - dy * std::sin(turn),
                                   to.y + dx * std::sin(turn) + dy * std::cos(turn)};
    };
    const auto near = [](std::array<double, 2> p, double x, double y) {
      return std::abs(p[0] - x) < 1e-6 && std::abs(p[1] - y) < 1e-6;
    };
    const std::string name = copy.name;
    if (name == "the arc") {
      EXPECT_TRUE(saved.HoldsArc(landed(10000.5, 10000.25), 2000.75, 50.5, 190.5)) << "no turned arc";
      EXPECT_TRUE(saved.HoldsArc({10000.5, 10000.25}, 2000.75, 20, 160)) << "the copied arc moved";
      ASSERT_EQ(saved.arcs.size(), 2u);
      for (const journeys::SavedRound& arc : saved.arcs) ExpectLook(arc, 3, 5, 3, 2);
    } else if (name == "the turned text") {
      ASSERT_EQ(saved.texts.size(), 2u);
      const journeys::SavedText& source = saved.texts[0];
      const journeys::SavedText& pasted = saved.texts[1];
      EXPECT_NEAR(source.x, 5000.25, 1e-6);
      EXPECT_NEAR(source.y, 20000.5, 1e-6);
      EXPECT_NEAR(source.angle, 15.5, 1e-9);
      const std::array<double, 2> at = landed(5000.25, 20000.5);
      EXPECT_NEAR(pasted.x, at[0], 1e-6);
      EXPECT_NEAR(pasted.y, at[1], 1e-6);
      EXPECT_TRUE(journeys::SameAngle(pasted.angle, 46)) << pasted.angle;
      EXPECT_EQ(pasted.string, "貼付 1");
      EXPECT_NEAR(pasted.char_height, source.char_height, 1e-9);
      EXPECT_NEAR(pasted.char_width, source.char_width, 1e-9);
      for (const journeys::SavedText& text : saved.texts) ExpectLook(text, 3, 5, 3, 2);
    } else if (name == "the ellipse") {
      ASSERT_EQ(saved.ellipses.size(), 2u);
      const journeys::SavedEllipse& source = saved.ellipses[0];
      const journeys::SavedEllipse& pasted = saved.ellipses[1];
      EXPECT_NEAR(source.x, 20000.5, 1e-6);
      EXPECT_TRUE(journeys::SameAngle(source.rotate, 10)) << source.rotate;
      const std::array<double, 2> at = landed(20000.5, 10000.25);
      EXPECT_NEAR(pasted.x, at[0], 1e-6);
      EXPECT_NEAR(pasted.y, at[1], 1e-6);
      EXPECT_NEAR(pasted.xr, 3000.5, 1e-6);
      EXPECT_NEAR(pasted.yr, 1500.25, 1e-6);
      EXPECT_TRUE(journeys::SameAngle(pasted.rotate, 40.5)) << pasted.rotate;
      for (const journeys::SavedEllipse& ellipse : saved.ellipses) ExpectLook(ellipse, 3, 5, 3, 2);
    } else {
      ASSERT_EQ(saved.polylines.size(), 2u);
      const journeys::SavedPolyline& source = saved.polylines[0];
      const journeys::SavedPolyline& pasted = saved.polylines[1];
      ASSERT_EQ(source.straight.size(), 2u);
      EXPECT_TRUE(near({source.straight[0][0], source.straight[0][1]}, 5000.5, 30000.25));
      ASSERT_EQ(pasted.straight.size(), 2u);
      EXPECT_EQ(pasted.segments, 3);
      const std::array<double, 2> corners[] = {landed(5000.5, 30000.25), landed(12000.5, 30000.25),
                                               landed(12000.5, 34000.75)};
      for (int s = 0; s < 2; ++s) {
        EXPECT_TRUE(near({pasted.straight[s][0], pasted.straight[s][1]}, corners[s][0], corners[s][1]))
            << "segment " << s << " starts at " << pasted.straight[s][0] << ", " << pasted.straight[s][1];
        EXPECT_TRUE(near({pasted.straight[s][2], pasted.straight[s][3]}, corners[s + 1][0], corners[s + 1][1]))
            << "segment " << s << " ends at " << pasted.straight[s][2] << ", " << pasted.straight[s][3];
      }
      for (const journeys::SavedPolyline& polyline : saved.polylines) ExpectLook(polyline, 3, 5, 3, 2);
    }
  }
}
