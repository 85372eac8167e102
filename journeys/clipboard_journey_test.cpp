// The edit menu's copy, cut, paste, clear and object selection through the
// real window: a line copied from its base point and pasted where a user
// clicks, another cut and pasted elsewhere, a paste left with Escape, the
// selection of embedded objects, and copy and paste through the keys Ctrl+C
// and Ctrl+V. The drawing is saved and read back after each
// command.
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <array>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "document/dimensions.h"
#include "document/tests/dimension_fixture.h"
#include "document/leaders.h"
#include "document/paper.h"
#include "document/references.h"
#include "exchange/raster/raster_image_loader.h"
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

// A drawing of that kind whose block `block` holds what `draw` adds about
// its base point.
std::filesystem::path BlockDrawing(journeys::Journey& journey, const std::string& name, const std::string& block,
                                   const std::function<void(document::COrvaneDoc&)>& draw) {
  return journey.WriteDrawing(name, [&block, &draw](document::COrvaneDoc& doc) {
    const int start = doc.used_count();
    draw(doc);
    // A block is boxed by the selection it is defined from, as a user
    // defines one.
    doc.SetPrimitiveFlagsFrom(start, geometry::kFlagSelected, 1);
    doc.DefineBlock(start, block, 0, 0, 0, 0);
    doc.set_used_count(start);
    doc.CountSelected();
    doc.AddLine(3000.5, 30000.5, 9000.5, 30000.5, 0, 0);
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = 7, a.color = 4, a.group = 6, a.ltype = 3, a.width = 2;
    doc.AddBlockReference(block, kDoorX, kDoorY, 0, kDoorScale, kDoorScale, kDoorTurn);
    a.layer = 1, a.color = 1, a.group = 0, a.ltype = 1, a.width = 1;
    doc.RebuildDerivedRecordsAfterOpen(false);
  });
}

// The door's own drawing.
std::filesystem::path DoorDrawing(journeys::Journey& journey, const std::string& name) {
  return BlockDrawing(journey, name, "DOOR", [](document::COrvaneDoc& doc) {
    doc.AddLine(0, 0, 950.5, 0, 0, 0);
    doc.AddArc(0, 0, 950.5, 0, 90, 0, 0);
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

// The scales, turn and look of a reference placed as the door drawings
// place theirs, as they must stay through a paste.
void ExpectPlacedAsTheDoor(const journeys::SavedReference& got) {
  EXPECT_NEAR(got.xscale, kDoorScale, 1e-9);
  EXPECT_NEAR(got.yscale, kDoorScale, 1e-9);
  EXPECT_TRUE(journeys::SameAngle(got.rotate, kDoorTurn)) << got.rotate;
  ExpectLook(got, 7, 4, 3, 2);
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

// Saved and compared by the independent reader with the drawing kept as
// `before`: the paste added one figure of kind `figure`, no figure went
// and none changed. The added figure's values, empty when that is not so.
std::map<std::string, journeys::DiffValue> TheOnePastedFigure(journeys::Journey& journey,
                                                              const std::filesystem::path& before,
                                                              const std::string& figure) {
  journey.Save();
  const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, before);
  EXPECT_TRUE(diff.read) << diff.error;
  SCOPED_TRACE(diff.Describe());
  // The source moves to the end of the drawing's records (the copy
  // exports them in one run), none of its values changed.
  journeys::ExpectFiguresKept(diff);
  EXPECT_TRUE(diff.OnlyBefore().empty()) << "a figure went";
  const auto added = diff.OnlyAfter();
  EXPECT_EQ(added.size(), 1u);
  if (added.size() != 1) return {};
  EXPECT_EQ(added[0]->figure, figure);
  return added[0]->values;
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
    const auto v = TheOnePastedFigure(journey, before, paste.figure);
    ASSERT_FALSE(v.empty());
    // The source as the drawing after the paste still holds it.
    const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
    ASSERT_TRUE(saved.read) << saved.error;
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
  ExpectPlacedAsTheDoor(door);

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


// Annotations between drawings: a dimension (its generated drawing with
// it), a line and the value text linked to it, a hatch's lines in a group
// of their own, a leader with a Japanese text and a spline, on the layer
// "DIMS" (6) in colours, line types, widths and groups off the defaults.
// The drawing pasted into holds its own figures of the same kinds under
// the same group and link numbers.
constexpr int kLinked = 7, kDimensionGroup = 4, kHatchGroup = 5;

void DrawAnnotations(document::COrvaneDoc& doc, double dy, int layer) {
  // The straight dimension of the tests, drawn at the size of a plan.
  document::DimensionValues v = document::StraightDimensionValues();
  v.x1 = 5000.5, v.y1 = 12000.25 + dy, v.x2 = 9000.75, v.y2 = 12000.25 + dy;
  v.ex1 = 5000.5, v.ey1 = 10000.5 + dy, v.ex2 = 9000.75, v.ey2 = 10000.5 + dy;
  v.offset1 = v.offset2 = 200.5;
  v.extlen1 = v.extlen2 = 100.25;
  v.s1arr1 = v.s1arr2 = 200.5;
  v.s2arr1 = v.s2arr2 = 300.25;
  v.textgap = 200.5;
  v.value = 4000.25;
  geometry::RecordBuffer made;
  const int count = document::MakeDimension(doc, v, &made);
  ASSERT_GT(count, 0);
  journeys::GiveAttributes(doc, doc.AddPrimitive(count, &made[0]), {layer, 3, kDimensionGroup, 2, 3});
  const int line = doc.AddLine(5000.5, 20000.25 + dy, 11000.75, 20000.25 + dy, 0, 0);
  journeys::GiveAttributes(doc, line, {layer, 3, kDimensionGroup, 3, 2});
  doc.records()[line].set_linkno(kLinked);
  const int text = doc.AddText("6000.25", 8000.5, 20300.25 + dy, 0);
  journeys::GiveAttributes(doc, text, {layer, 3, kDimensionGroup, 1, 1});
  doc.records()[text].set_linkno(kLinked);
  for (int i = 0; i < 4; ++i)
    journeys::GiveAttributes(doc, doc.AddLine(14000.5, 10000.25 + 500.5 * i + dy, 18000.5, 11000.25 + 500.5 * i + dy, 0, 0),
                             {layer, 4, kHatchGroup, 2, 1});
  document::CurrentAttributes& a = doc.current_attributes();
  a.layer = layer, a.color = 5, a.group = kDimensionGroup, a.ltype = 2, a.width = 2;
  document::LeaderValues lead;
  lead.xs = {22000.5, 24000.25, 26000.75};
  lead.ys = {3000.25 + dy, 5000.5 + dy, 5000.5 + dy};
  lead.text = "\x8f\xb0\x82\xcc\x8d\x82\x82\xb3";  // 床の高さ
  lead.text_x = 26000.75, lead.text_y = 5000.5 + dy;
  geometry::RecordBuffer leader;
  const int n = document::MakeLeader(doc, lead, &leader);
  ASSERT_GT(n, 0);
  doc.AddPrimitive(n, leader.data());
  const int spline = doc.used_count();
  journeys::AddPolyline(doc, {{3000.5, 3000.25 + dy}, {6000.5, 7000.25 + dy}, {9000.75, 3000.5 + dy}, {12000.25, 7000.75 + dy}});
  geometry::Set(&doc.records()[spline], geometry::fields::polyline::polyid, std::uint8_t{3});
  geometry::Set(&doc.records()[spline], geometry::fields::polyline::ndivide, std::uint8_t{8});
  a.layer = 1, a.color = 1, a.group = 0, a.ltype = 1, a.width = 1;
  doc.RebuildDerivedRecordsAfterOpen(false);
}

// Copied by a window with Ctrl+C from the origin and pasted at the origin
// of the other drawing, read back by the independent reader: every figure
// arrives value for value (its layer by number, its colour, line type,
// width and group as they were, so the hatch joins the drawing's group 5),
// the drawing's own figures, links and groups stay; the pasted value text
// and its line, the dimension and its generated drawing, the leader and
// its own pair under numbers the drawing's own do not use. Ctrl+Z takes the
// paste back whole; a second paste elsewhere takes numbers apart from the
// first. The layer's name stays the drawing's: the paste carries figures.
TEST(ClipboardJourney, AnnotationsPastedIntoAnotherDrawingArriveWithTheirLinks) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path first = journey.WriteDrawing("NOTES.MPX", [](document::COrvaneDoc& doc) {
    doc.layer_table()[6].set_name("DIMS");
    DrawAnnotations(doc, 0, 6);
  });
  const std::filesystem::path second = journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    DrawAnnotations(doc, -30000, 2);
  });
  journey.Start(std::vector<std::filesystem::path>{first, second});
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("1 NOTES.MPX")});
  journey.Save();
  const std::filesystem::path notes = journeys::KeepSavedDrawing(journey, "notes.mpx");
  // Everything by a window, its base point typed at the origin.
  journey.Key(Qt::Key_C, Qt::ControlModifier);
  journeys::RunSteps(journey, {journeys::Window({1000, 1000}, {40000, 25000}), Prompt("コピーする基点を指示"), Typed("*0,0")});
  ASSERT_TRUE(journeys::CommandEnds(journey));
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("2 PLAN.MPX")});
  journey.Save();
  const std::filesystem::path plan = journeys::KeepSavedDrawing(journey, "plan.mpx");
  journeys::RunSteps(journey, {MenuItem("編集/貼り付け"), Prompt("貼り付ける位置を指示"), Typed("*0,0")});
  ASSERT_TRUE(journeys::CommandEnds(journey));
  journey.Save();
  const journeys::DrawingDiff pasted = journeys::DiffSinceKept(journey, plan);
  ASSERT_TRUE(pasted.read) << pasted.error;
  SCOPED_TRACE(pasted.Describe());
  // The drawing's own figures are as they were, their links and groups too.
  EXPECT_TRUE(pasted.FigureChanges().empty()) << "the paste changed the drawing's own figures";
  EXPECT_TRUE(pasted.OnlyBefore().empty());

  // Each pasted figure is one copied, value for value (the copy's base
  // point and the paste's point both at the origin); only the link and
  // reference numbers are the drawing's own.
  const journeys::DrawingDiff copied = journeys::IndependentDiff(journey.WriteDrawing("EMPTY.MPX"), notes, {"creundo", "delundo"});
  ASSERT_TRUE(copied.read) << copied.error;
  std::vector<const journeys::DrawingDifference*> sources = copied.OnlyAfter();
  const std::vector<const journeys::DrawingDifference*> added = pasted.OnlyAfter();
  ASSERT_EQ(added.size(), sources.size()) << copied.Describe();
  const auto numbering = [](const std::string& field) {
    const std::string last = field.substr(field.rfind('.') == std::string::npos ? 0 : field.rfind('.') + 1);
    return last == "linkno" || last == "refno";
  };
  const auto same = [&](const journeys::DrawingDifference& a, const journeys::DrawingDifference& b) {
    if (a.figure != b.figure || a.values.size() != b.values.size()) return false;
    for (const auto& [field, value] : a.values) {
      if (numbering(field)) continue;
      const auto other = b.values.find(field);
      if (other == b.values.end() || other->second.Describe() != value.Describe()) return false;
    }
    return true;
  };
  for (const journeys::DrawingDifference* figure : added) {
    const auto source = std::find_if(sources.begin(), sources.end(), [&](const auto* s) { return same(*figure, *s); });
    EXPECT_NE(source, sources.end()) << figure->line << " is no figure copied";
    if (source != sources.end()) sources.erase(source);
  }
  // The linked line and text share a number of their own; the dimension
  // and its generated drawing share a reference number, and the leader and
  // its own, none the drawing's own figures hold.
  std::map<std::string, std::vector<const journeys::DrawingDifference*>> kinds;
  for (const journeys::DrawingDifference* figure : added) kinds[figure->figure].push_back(figure);
  const auto number = [](const journeys::DrawingDifference* figure, const char* field) {
    const auto it = figure->values.find(field);
    return it == figure->values.end() ? -1.0 : it->second.number;
  };
  ASSERT_EQ(kinds["OBJ_TEXT"].size(), 1u);
  const double link = number(kinds["OBJ_TEXT"][0], "linkno");
  EXPECT_NE(link, 0);
  EXPECT_NE(link, kLinked);
  int partners = 0;
  for (const journeys::DrawingDifference* line : kinds["OBJ_LINE"]) partners += number(line, "linkno") == link;
  EXPECT_EQ(partners, 1) << "the pasted value text has no line of its own";
  ASSERT_EQ(kinds["OBJ_DIM"].size(), 1u);
  ASSERT_EQ(kinds["OBJ_LEADER"].size(), 1u);
  ASSERT_EQ(kinds["OBJ_PACKAGE"].size(), 2u);
  const double dimension = number(kinds["OBJ_DIM"][0], "refno"), leader = number(kinds["OBJ_LEADER"][0], "refno");
  EXPECT_EQ(number(kinds["OBJ_DIM"][0], "label.linkno"), number(kinds["OBJ_DIM"][0], "linkno"));
  for (const journeys::DrawingDifference* package : kinds["OBJ_PACKAGE"])
    EXPECT_EQ(number(package, "refno"), number(package, "packageid") == 3 ? dimension : leader);
  const journeys::DrawingDiff own = journeys::IndependentDiff(journey.folder() / "EMPTY.MPX", plan, {"creundo", "delundo"});
  ASSERT_TRUE(own.read) << own.error;
  for (const journeys::DrawingDifference* figure : own.OnlyAfter()) {
    if (figure->figure == "OBJ_DIM") EXPECT_NE(number(figure, "refno"), dimension) << "the dimensions share a number";
    if (figure->figure == "OBJ_LEADER") EXPECT_NE(number(figure, "refno"), leader) << "the leaders share a number";
  }

  // Taken back, the drawing is as it was; brought back and pasted again
  // elsewhere, the second paste numbers its pairs apart from the first.
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Save();
  EXPECT_TRUE(journeys::DiffSinceKept(journey, plan).same()) << journeys::DiffSinceKept(journey, plan).Describe();
  journey.Key(Qt::Key_A, Qt::ControlModifier);
  journey.Save();
  const std::filesystem::path once = journeys::KeepSavedDrawing(journey, "once.mpx");
  journeys::RunSteps(journey, {MenuItem("編集/貼り付け"), Prompt("貼り付ける位置を指示"), Typed("*10000.5,-5000.25")});
  ASSERT_TRUE(journeys::CommandEnds(journey));
  journey.Save();
  const journeys::DrawingDiff again = journeys::DiffSinceKept(journey, once);
  ASSERT_TRUE(again.read) << again.error;
  EXPECT_TRUE(again.FigureChanges().empty()) << again.Describe();
  std::map<std::string, std::vector<const journeys::DrawingDifference*>> later;
  for (const journeys::DrawingDifference* figure : again.OnlyAfter()) later[figure->figure].push_back(figure);
  ASSERT_EQ(later["OBJ_DIM"].size(), 1u) << again.Describe();
  EXPECT_DOUBLE_EQ(number(later["OBJ_DIM"][0], "diml.xdim1"), 5000.5 + 10000.5);
  EXPECT_DOUBLE_EQ(number(later["OBJ_DIM"][0], "diml.ydim2"), 12000.25 - 5000.25);
  EXPECT_NE(number(later["OBJ_DIM"][0], "refno"), dimension);
  ASSERT_EQ(later["OBJ_TEXT"].size(), 1u);
  const double link2 = number(later["OBJ_TEXT"][0], "linkno");
  EXPECT_TRUE(link2 != 0 && link2 != link && link2 != kLinked) << link2;
  int partners2 = 0;
  for (const journeys::DrawingDifference* line : later["OBJ_LINE"]) {
    partners2 += number(line, "linkno") == link2;
    EXPECT_EQ(number(line, "group"), number(line, "color") == 4 ? kHatchGroup : kDimensionGroup);
  }
  EXPECT_EQ(partners2, 1);
  EXPECT_EQ(later["OBJ_LINE"].size(), 5u);
}


// Without "bBasePointCopy" the copy ends at the pick and the paste puts the
// upper-left corner of what it pastes at the click. A turned ellipse and a
// quarter of another, copied each into a drawing of their own lines, land
// with the corner of the curves themselves at the point typed, their axes,
// turn, angles and look as they were.
TEST(ClipboardJourney, WithoutABasePointAPastedEllipseHasItsUpperLeftCornerAtTheClick) {
  constexpr double kA = 3000.5, kB = 1000.25, kTurn = 30;
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "bBasePointCopy", 0u);
  const std::filesystem::path first = journey.WriteDrawing("CURVES.MPX", [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddEllipse(25000.5, 10000.25, kA, kB, kTurn, 0, 0), {5, 3, 3, 2, 3});
    journeys::GiveAttributes(doc, doc.AddEllipticArc(10000.5, 20000.25, kA, kB, 0, 0, 90, 0, 0), {6, 4, 2, 3, 2});
  });
  struct Pasted {
    const char* what;
    journeys::DrawingPoint pick;  // on the curve
    const char* drawing;
  };
  const double turn = kTurn * 3.14159265358979323846 / 180;
  const Pasted pastes[] = {
      {"the turned ellipse", {25000.5 + kA * std::cos(turn), 10000.25 + kA * std::sin(turn)}, "TURNED.MPX"},
      {"the quarter", {10000.5 + kA * std::cos(0.7), 20000.25 + kB * std::sin(0.7)}, "QUARTER.MPX"},
  };
  std::vector<std::filesystem::path> drawings{first};
  for (const Pasted& p : pastes) drawings.push_back(OneLineDrawing(journey, p.drawing));
  journey.Start(drawings);
  int k = 1;
  for (const Pasted& p : pastes) {
    SCOPED_TRACE(p.what);
    ++k;
    journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("1 CURVES.MPX")});
    journey.Key(Qt::Key_C, Qt::ControlModifier);
    journey.Click(p.pick);
    ASSERT_TRUE(journeys::CommandEnds(journey)) << "the copy waits: " << journey.prompt().toStdString();
    journey.Menu({QStringLiteral("ウィンドウ"), QString::number(k) + QStringLiteral(" ") + QString::fromUtf8(p.drawing)});
    journeys::RunSteps(journey, {MenuItem("編集/貼り付け"), Prompt("貼り付ける位置を指示"), Typed("*30000.25,20000.75")});
    ASSERT_TRUE(journeys::CommandEnds(journey));
    journey.Save();
    const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
    ASSERT_TRUE(saved.read) << saved.error;
    SCOPED_TRACE(saved.Describe());
    EXPECT_TRUE(saved.HoldsLine({3000.5, 3000.5}, {9000.5, 3000.5})) << "the drawing's own line went";
    ASSERT_EQ(saved.ellipses.size(), 1u);
    const journeys::SavedEllipse& e = saved.ellipses[0];
    EXPECT_NEAR(e.xr, kA, 1e-9);
    EXPECT_NEAR(e.yr, kB, 1e-9);
    double left, top;
    if (!e.arc) {
      EXPECT_TRUE(journeys::SameAngle(e.rotate, kTurn)) << e.rotate;
      ExpectLook(e, 5, 3, 2, 3);
      left = e.x - std::hypot(kA * std::cos(turn), kB * std::sin(turn));
      top = e.y + std::hypot(kA * std::sin(turn), kB * std::cos(turn));
    } else {
      EXPECT_TRUE(journeys::SameAngle(e.start, 0) && journeys::SameAngle(e.end, 90)) << e.start << " " << e.end;
      ExpectLook(e, 6, 4, 3, 2);
      left = e.x;
      top = e.y + kB;
    }
    // Within the polyline the curve is drawn by.
    EXPECT_NEAR(left, 30000.25, 0.005 * kA) << "the curve's left side is not at the click";
    EXPECT_NEAR(top, 20000.75, 0.005 * kA) << "the curve's top is not at the click";
  }
}

// Without "bBasePointCopy" a block reference copied in one drawing and
// pasted into another that lacks its block lands with the upper-left
// corner of the block's box, as turned and scaled, at the point typed;
// its scales, turn and look are kept and the block comes with it.
TEST(ClipboardJourney, WithoutABasePointAPastedBlockReferenceHasItsUpperLeftCornerAtTheClick) {
  constexpr double kWide = 950.5, kHigh = 600.25;
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "bBasePointCopy", 0u);
  // A frame of two sides instead of the door.
  const std::filesystem::path first = BlockDrawing(journey, "FRAME.MPX", "FRAME", [](document::COrvaneDoc& doc) {
    doc.AddLine(0, 0, kWide, 0, 0, 0);
    doc.AddLine(0, 0, 0, kHigh, 0, 0);
  });
  const std::filesystem::path second = OneLineDrawing(journey, "SECOND.MPX");
  journey.Start(std::vector<std::filesystem::path>{first, second});
  const double turn = kDoorTurn * 3.14159265358979323846 / 180;
  const double wide = kWide * kDoorScale, high = kHigh * kDoorScale;
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("1 FRAME.MPX")});
  ASSERT_EQ(journey.DrawingPath(), first);
  journey.Key(Qt::Key_C, Qt::ControlModifier);
  journey.Click({kDoorX + wide / 2 * std::cos(turn), kDoorY + wide / 2 * std::sin(turn)});
  ASSERT_TRUE(journeys::CommandEnds(journey)) << "the copy waits: " << journey.prompt().toStdString();
  // Pasted at the point typed in the window of the drawing listed as
  // `window`, which is saved and read back.
  const auto paste_into = [&journey](const char* window, const std::filesystem::path& drawing) {
    journey.Menu({QStringLiteral("ウィンドウ"), QString::fromUtf8(window)});
    EXPECT_EQ(journey.DrawingPath(), drawing);
    journeys::RunSteps(journey, {MenuItem("編集/貼り付け"), Prompt("貼り付ける位置を指示"), Typed("*30000.25,20000.75")});
    EXPECT_TRUE(journeys::CommandEnds(journey));
    journey.Save();
    return journeys::ReadIndependently(drawing);
  };
  const journeys::IndependentDrawing saved = paste_into("2 SECOND.MPX", second);
  ASSERT_TRUE(saved.read) << saved.error;
  SCOPED_TRACE(saved.Describe());
  EXPECT_TRUE(saved.HoldsLine({3000.5, 3000.5}, {9000.5, 3000.5})) << "the drawing's own line went";
  ASSERT_EQ(saved.references.size(), 1u) << "the pasted reference is not in the drawing";
  const journeys::SavedReference& frame = saved.references[0];
  EXPECT_EQ(frame.name, "FRAME");
  // The box's corners turned about the base point: the left one is the
  // top of the upright side, the highest the far corner.
  EXPECT_NEAR(frame.x - high * std::sin(turn), 30000.25, 1e-6) << "the box's left side is not at the click";
  EXPECT_NEAR(frame.y + wide * std::sin(turn) + high * std::cos(turn), 20000.75, 1e-6)
      << "the box's top is not at the click";
  ExpectPlacedAsTheDoor(frame);
  const auto back = journey.ReadBack(second);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->HasBlock("FRAME")) << "the block the reference places is not in the drawing";

  // Pasted into the drawing it came from, which has the block, it lands
  // at the same place.
  const journeys::IndependentDrawing own = paste_into("1 FRAME.MPX", first);
  ASSERT_TRUE(own.read) << own.error;
  SCOPED_TRACE(own.Describe());
  ASSERT_EQ(own.references.size(), 2u);
  const auto at_the_click = std::find_if(own.references.begin(), own.references.end(),
                                         [](const journeys::SavedReference& r) { return r.x > 20000; });
  ASSERT_NE(at_the_click, own.references.end()) << "the paste into its own drawing is not there";
  EXPECT_NEAR(at_the_click->x, frame.x, 1e-6);
  EXPECT_NEAR(at_the_click->y, frame.y, 1e-6);
}

// In the window listed as `window` (its drawing saved by the program
// first, which writes stored paths in its own form, and kept): pasted at
// the point typed, *30000.25,20000.75, and read back as TheOnePastedFigure.
std::map<std::string, journeys::DiffValue> PastedAtTheTypedPoint(journeys::Journey& journey, const char* window,
                                                                 const std::string& figure) {
  journey.Menu({QStringLiteral("ウィンドウ"), QString::fromUtf8(window)});
  journey.Save();
  const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before.mpx");
  journeys::RunSteps(journey, {MenuItem("編集/貼り付け"), Prompt("貼り付ける位置を指示"), Typed("*30000.25,20000.75")});
  EXPECT_TRUE(journeys::CommandEnds(journey));
  return TheOnePastedFigure(journey, before, figure);
}

// PLAN.MPX started with a symbol placed through SINSERT at (20000.5,
// 20000.25): a cross of two lines of CROSS.MPX, reaching `left`, `right`,
// `below` and `above` its base point. The saved drawing is kept as
// before.mpx, which is given. The drawings `others` are opened after it;
// `plan` gives PLAN.MPX figures of its own first.
std::filesystem::path PlanWithACrossSymbol(journeys::Journey& journey, double left, double right, double below,
                                           double above, const std::vector<std::filesystem::path>& others = {},
                                           const std::function<void(document::COrvaneDoc&)>& plan = {}) {
  journey.WriteDrawing("CROSS.MPX", [=](document::COrvaneDoc& doc) {
    doc.AddLine(-left, 0, right, 0, 0, 0);
    doc.AddLine(0, -below, 0, above, 0, 0);
  });
  journey.SetSetting("SymbolInsert", "Directory", journey.folder().string());
  journey.SetSetting("SymbolInsert", "FileName", std::string("CROSS.MPX"));
  std::vector<std::filesystem::path> drawings{journey.WriteDrawing("PLAN.MPX", plan)};
  drawings.insert(drawings.end(), others.begin(), others.end());
  journey.Start(drawings);
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("1 PLAN.MPX")});
  journeys::RunSteps(journey, {journeys::Answer("OK"), Typed("SINSERT"), Prompt("シンボルの挿入位置を指示"),
                               Typed("*20000.5,20000.25"), journeys::Answer("キャンセル"), Right()});
  EXPECT_TRUE(journeys::CommandEnds(journey));
  journey.Save();
  return journeys::KeepSavedDrawing(journey, "before.mpx");
}

// A placed symbol (a cross of two lines, 1 m each way, from a drawing of
// its own) copied alone with Ctrl+C from a base point and pasted with
// Ctrl+V: the copy has the cross's region, so the paste places the symbol
// with its base point at the click, its file and look kept, the placement
// copied from as it was.
TEST(ClipboardJourney, APlacedSymbolAloneIsCopiedAndPasted) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  std::filesystem::path before;
  ASSERT_NO_FATAL_FAILURE(before = PlanWithACrossSymbol(journey, 500, 500, 500, 500));
  journeys::DrawingPoint base{20000.5, 20000.25}, to{30000.25, 20000.75};
  ASSERT_TRUE(CopyWithTheKeys(journey, {20300.5, 20000.25}, base, &base));
  ASSERT_TRUE(PasteWithTheKeys(journey, to, &to)) << "nothing was copied to paste";
  const auto v = TheOnePastedFigure(journey, before, "OBJ_SYMBOL");
  ASSERT_TRUE(v.count("x") && v.count("y") && v.count("layer") && v.count("color"));
  EXPECT_NEAR(v.at("x").number, 20000.5 + to.x - base.x, 1e-6);
  EXPECT_NEAR(v.at("y").number, 20000.25 + to.y - base.y, 1e-6);
  EXPECT_EQ(v.at("layer").number, 1);
  EXPECT_EQ(v.at("color").number, 1);
}

// Without "bBasePointCopy" a placed symbol (two lines of its own drawing,
// off centre and at fractional lengths) copied with Ctrl+C and pasted
// lands with the upper-left corner of its drawing's box at the point
// typed, not its insertion point: the box is the drawing it names, which
// the copy on the clipboard does not hold. So it does pasted into a
// drawing of four times the entry scale, where it is four times the size.
// Its file and look are kept and the placed one stays.
TEST(ClipboardJourney, WithoutABasePointAPastedSymbolHasItsUpperLeftCornerAtTheClick) {
  constexpr double kLeft = 400.5, kRight = 600.25, kBelow = 300.75, kAbove = 700.5;
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "bBasePointCopy", 0u);
  const std::filesystem::path quarter = OneLineDrawing(journey, "QUARTER.MPX", 4);
  ASSERT_NO_FATAL_FAILURE(PlanWithACrossSymbol(journey, kLeft, kRight, kBelow, kAbove, {quarter}));
  journey.Key(Qt::Key_C, Qt::ControlModifier);
  journey.Click({20300.5, 20000.25});
  ASSERT_TRUE(journeys::CommandEnds(journey)) << "the copy waits: " << journey.prompt().toStdString();
  struct Paste {
    const char* window;
    double scale;  // the drawing's entry-scale ratio to the one copied from
  };
  for (const Paste& paste : {Paste{"1 PLAN.MPX", 1}, Paste{"2 QUARTER.MPX", 4}}) {
    SCOPED_TRACE(paste.window);
    const auto v = PastedAtTheTypedPoint(journey, paste.window, "OBJ_SYMBOL");
    ASSERT_TRUE(v.count("x") && v.count("y") && v.count("xscale") && v.count("layer") && v.count("color"));
    EXPECT_NEAR(v.at("xscale").number, paste.scale, 1e-9);
    // Typed coordinates are entered at the drawing's entry scale.
    const journeys::DrawingPoint taken{30000.25 * paste.scale, 20000.75 * paste.scale};
    EXPECT_NEAR(v.at("x").number - kLeft * paste.scale, taken.x, 1e-6) << "the symbol's left side is not at the click";
    EXPECT_NEAR(v.at("y").number + kAbove * paste.scale, taken.y, 1e-6) << "the symbol's top is not at the click";
    EXPECT_EQ(v.at("layer").number, 1);
    EXPECT_EQ(v.at("color").number, 1);
  }
}

// Without "bBasePointCopy" a group of a placed symbol (a cross of its own
// drawing reaching fractional lengths off its base point) and a slanted
// line on layer 3 in colour 5, copied with Ctrl+C, lands with the
// upper-left corner of the group at the point typed: the symbol's side of
// it comes from the drawing it names, which the group on the clipboard
// does not hold, the rest from the line. The symbol's file and the line's
// look are kept.
TEST(ClipboardJourney, WithoutABasePointAPastedGroupHoldingASymbolHasItsUpperLeftCornerAtTheClick) {
  constexpr double kLeft = 400.5, kRight = 600.25, kBelow = 300.75, kAbove = 700.5;
  constexpr journeys::DrawingPoint kInsertion{20000.5, 20000.25}, kFrom{19700.5, 20600.25}, kTo{21200.75, 19400.5};
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "bBasePointCopy", 0u);
  ASSERT_NO_FATAL_FAILURE(PlanWithACrossSymbol(journey, kLeft, kRight, kBelow, kAbove, {}, [&](document::COrvaneDoc& doc) {
    const int line = doc.AddLine(kFrom.x, kFrom.y, kTo.x, kTo.y, 0, 0);
    ASSERT_GE(line, 0);
    journeys::GiveAttributes(doc, line, {3, 5, 2, 1, 1});
  }));
  // PACKAGE over both, a window dragged downwards round them.
  journey.TypeLine(QStringLiteral("PACKAGE"));
  ASSERT_TRUE(journeys::CommandRuns(journey, QStringLiteral("PACKAGE")));
  journey.Drag({19000, 21500}, {22000, 18500});
  journeys::RunSteps(journey, {Right()});
  ASSERT_TRUE(journeys::CommandEnds(journey));
  // The group picked on its line, well off the cross.
  journey.Key(Qt::Key_C, Qt::ControlModifier);
  journey.Click({kFrom.x + 0.9 * (kTo.x - kFrom.x), kFrom.y + 0.9 * (kTo.y - kFrom.y)});
  ASSERT_TRUE(journeys::CommandEnds(journey)) << "the copy waits: " << journey.prompt().toStdString();
  const auto v = PastedAtTheTypedPoint(journey, "1 PLAN.MPX", "OBJ_PACKAGE");
  ASSERT_FALSE(v.empty());
  // The group's upper-left corner: the cross's left arm, the cross's top.
  const journeys::DrawingPoint corner{kInsertion.x - kLeft, kInsertion.y + kAbove};
  const journeys::DrawingPoint typed{30000.25, 20000.75};
  int symbol = -1, line = -1;
  for (int k = 0; k < 2; ++k) {
    const std::string member = "members[" + std::to_string(k) + "].";
    if (v.count(member + "xscale")) symbol = k;
    if (v.count(member + "x1")) line = k;
  }
  ASSERT_TRUE(symbol >= 0 && line >= 0) << "the group does not hold the symbol and the line";
  const auto value = [&v](int k, const std::string& field) {
    const auto it = v.find("members[" + std::to_string(k) + "]." + field);
    EXPECT_NE(it, v.end()) << "no " << field;
    return it == v.end() ? std::nan("") : it->second.number;
  };
  EXPECT_NEAR(value(symbol, "x"), typed.x + kInsertion.x - corner.x, 1e-6) << "the group's left side is not at the click";
  EXPECT_NEAR(value(symbol, "y"), typed.y + kInsertion.y - corner.y, 1e-6) << "the group's top is not at the click";
  EXPECT_NEAR(value(line, "x1"), typed.x + kFrom.x - corner.x, 1e-6);
  EXPECT_NEAR(value(line, "y1"), typed.y + kFrom.y - corner.y, 1e-6);
  EXPECT_NEAR(value(line, "x2"), typed.x + kTo.x - corner.x, 1e-6);
  EXPECT_NEAR(value(line, "y2"), typed.y + kTo.y - corner.y, 1e-6);
  EXPECT_EQ(value(line, "layer"), 3);
  EXPECT_EQ(value(line, "color"), 5);
  EXPECT_EQ(value(symbol, "xscale"), 1);
}

// Without "bBasePointCopy" a placed picture (200 x 100 pixels of 2834
// pixels a metre) copied with Ctrl+C lands with its upper-left corner at
// the point typed, at its size, pasted into its own drawing; pasted into
// one of twice the scale it takes the size its file gives there, half the
// size in drawing units, and that corner lies at the point. Its file and
// scales are kept.
TEST(ClipboardJourney, WithoutABasePointAPastedPictureHasItsUpperLeftCornerAtTheClick) {
  constexpr double kX = 10000.5, kY = 10000.25;
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "bBasePointCopy", 0u);
  const std::filesystem::path picture = journey.folder() / "green.bmp";
  QImage green(200, 100, QImage::Format_RGB32);
  green.fill(qRgb(0, 180, 0));
  green.setDotsPerMeterX(2834);
  green.setDotsPerMeterY(2834);
  ASSERT_TRUE(green.save(QString::fromStdString(picture.string()), "BMP"));
  const std::filesystem::path first = journey.WriteDrawing("PICTURE.MPX", [&picture](document::COrvaneDoc& doc) {
    exchange::raster::RasterImageLoader loader;
    document::DocumentReferences refs(doc, nullptr, &loader);
    document::ImagePlacement p;
    p.x = kX, p.y = kY;
    ASSERT_GE(refs.AddImageReference(nullptr, platform::Utf8ToCp932(picture.string()), p), 0);
  });
  const std::filesystem::path second = journey.WriteDrawing("HALF.MPX", [](document::COrvaneDoc& doc) {
    doc.page_settings().drawing_scale = 0.02;
    doc.AddLine(3000.5, 3000.5, 9000.5, 3000.5, 0, 0);
  });
  journey.Start(std::vector<std::filesystem::path>{first, second});
  // The size on paper at the drawing's scale.
  const auto wide = [](double scale) { return 200 * 1000.0 / 2834 / scale; };
  const auto high = [](double scale) { return 100 * 1000.0 / 2834 / scale; };
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("1 PICTURE.MPX")});
  journey.Key(Qt::Key_C, Qt::ControlModifier);
  journey.Click({kX, kY + high(0.01) / 2});
  ASSERT_TRUE(journeys::CommandEnds(journey)) << "the copy waits: " << journey.prompt().toStdString();
  struct Paste {
    const char* window;
    double scale;  // the drawing's
  };
  for (const Paste& paste : {Paste{"1 PICTURE.MPX", 0.01}, Paste{"2 HALF.MPX", 0.02}}) {
    SCOPED_TRACE(paste.window);
    const auto v = PastedAtTheTypedPoint(journey, paste.window, "OBJ_IMAGE");
    ASSERT_TRUE(v.count("x") && v.count("y") && v.count("xsize") && v.count("ysize") && v.count("xscale"));
    EXPECT_NEAR(v.at("xsize").number, wide(paste.scale), 1e-6);
    EXPECT_NEAR(v.at("ysize").number, high(paste.scale), 1e-6);
    EXPECT_NEAR(v.at("x").number, 30000.25, 1e-6) << "the picture's left side is not at the click";
    EXPECT_NEAR(v.at("y").number + v.at("ysize").number, 20000.75, 1e-6) << "the picture's top is not at the click";
    EXPECT_EQ(v.at("xscale").number, 1);
  }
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
