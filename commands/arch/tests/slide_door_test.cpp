#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "commands/arch/arch_commands.h"
#include "commands/arch/slide_door_command.h"
#include "commands/arch/slide_door_dialog.h"
#include "commands/arch/slide_door_geometry.h"
#include "commands/arch/tests/door_test_support.h"
#include "commands/draw/tests/draw_test_support.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"

namespace commands::arch {
namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;

using testing_support::ExpectLine;
using testing_support::kWall;
using testing_support::Seg;

// In the tests' wall (testing_support::kWall) the opening is 900 wide:
// jambs at x = ±450.

SlideDoorSettings Kind(int type, double pitch = 40) {
  SlideDoorSettings s;
  s.Type = type;
  s.Pitch = pitch;
  return s;
}

DoorRecords Build(const SlideDoorSettings& s, Point2d cursor, bool ctrl = false) {
  DoorRecords door;
  EXPECT_TRUE(LayOutDoor(s, nullptr, &door));
  EXPECT_TRUE(BuildGeometry(s, SizesOf(s, 1.0), kWall, cursor, ctrl, &door));
  return door;
}

// ----- Geometry

TEST(SlideDoorGeometry, PanelsOfEveryKindOnTheirTracks) {
  // The cursor above the wall in the right half (0 <= phi < 90).
  struct Case {
    const char* what;
    int type;
    double pitch;
    std::vector<Seg> panels;
  } cases[] = {
      // Outside the face at the pitch, the trace the same length again.
      {"kind 0", kSlideOutside, 40, {{-450, 240, 450, 240}, {450, 240, 1350, 240}}},
      // Tracks P/2 either side of the centre, overlapping by P.
      {"kind 1", kSlideTwo, 40, {{-450, 120, 40, 120}, {-40, 80, 450, 80}}},
      {"kind 1, negative pitch", kSlideTwo, -40, {{-450, 80, 40, 80}, {-40, 120, 450, 120}}},
      {"kind 1, pitch 0", kSlideTwo, 0, {{-450, 100, 450, 100}}},
      // Three tracks from P, the middle panel overlapping at both ends.
      {"kind 2",
       kSlideThreeTracks,
       40,
       {{-450, 140, -110, 140}, {-190, 100, 190, 100}, {110, 60, 450, 60}}},
      // The side turned over; the third panel back on the first track.
      {"kind 3",
       kSlideThreeMiddleInside,
       40,
       {{-450, 80, -110, 80}, {-190, 120, 190, 120}, {110, 80, 450, 80}}},
      // Two pairs: the inner panels meet at the middle without overlap.
      {"kind 4",
       kSlideFour,
       40,
       {{-450, 80, -185, 80}, {-265, 120, 0, 120}, {0, 120, 265, 120}, {185, 80, 450, 80}}},
      // The bare opening: its line, shown only.
      {"kind 5", kSlideOpening, 40, {{-450, 100, 450, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DoorRecords door = Build(Kind(c.type, c.pitch), {100, 300});
    const int n = static_cast<int>(c.panels.size());
    ASSERT_EQ(door.count, n + 2);  // panels, then the jamb lines
    for (int i = 0; i < n; ++i) ExpectLine(door.records[i], c.panels[i], "panel");
    EXPECT_EQ(door.jamb_copy[0], n);
    // The jambs run from the side the door was turned to (C0) across.
    const bool turned = c.type == kSlideThreeMiddleInside || c.type == kSlideFour;
    const double from = turned ? 0 : 200, to = 200 - from;
    ExpectLine(door.records[n], {-450, from, -450, to}, "J0 record");
    ExpectLine(door.records[n + 1], {450, from, 450, to}, "J1 record");
    ExpectLine(door.j0, {-450, from, -450, to}, "J0");
  }
}

TEST(SlideDoorGeometry, OutsidePanelFollowsTheCursorAndControlTurnsItBack) {
  const SlideDoorSettings s = Kind(kSlideOutside);
  struct Case {
    Point2d cursor;
    bool ctrl;
    Seg trace;
  } cases[] = {
      {{100, 300}, false, {450, 240, 1350, 240}},
      // The other half of the opening: the trace turns to that side ...
      {{-100, 300}, false, {-450, 240, -1350, 240}},
      // ... and the control key turns it back.
      {{-100, 300}, true, {450, 240, 1350, 240}},
      // Below the wall the panel runs outside the other face.
      {{100, -100}, false, {450, -40, 1350, -40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cursor.x << "," << c.cursor.y << " ctrl " << c.ctrl);
    const DoorRecords door = Build(s, c.cursor, c.ctrl);
    ExpectLine(door.records[1], c.trace, "trace");
  }
  // Control changes nothing visible for the panels on tracks.
  const DoorRecords plain = Build(Kind(kSlideFour), {100, 300});
  const DoorRecords held = Build(Kind(kSlideFour), {100, 300}, true);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(std::memcmp(&plain.records[i], &held.records[i], sizeof(PrimitiveRecord)), 0) << i;
}

TEST(SlideDoorGeometry, CentreLinesAtTheJointsOrTheMiddle) {
  struct Case {
    const char* what;
    int type;
    double pitch, centre;
    std::vector<Seg> lines;
  } cases[] = {
      {"kind 1", kSlideTwo, 40, 1.5, {{0, 250, 0, -50}}},
      {"kind 1, pitch 0: one at the middle", kSlideTwo, 0, 1.5, {{0, 250, 0, -50}}},
      {"kind 2: at both joints", kSlideThreeTracks, 40, 1.0,
       {{-150, 200, -150, 0}, {150, 200, 150, 0}}},
      // Only the middle one reaches a wall thickness beyond the faces.
      // (kind 4 turns its side over: the lines run upward.)
      {"kind 4, scale 2", kSlideFour, 40, 2.0,
       {{-225, 0, -225, 200}, {0, -100, 0, 300}, {225, 0, 225, 200}}},
      {"kind 4, scale 0.5", kSlideFour, 40, 0.5,
       {{-225, 50, -225, 150}, {0, 50, 0, 150}, {225, 50, 225, 150}}},
      {"kind 5", kSlideOpening, 40, 1.5, {{0, 250, 0, -50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlideDoorSettings s = Kind(c.type, c.pitch);
    s.CenterFlag = 1;
    s.Center = c.centre;
    const DoorRecords door = Build(s, {100, 300});
    const int n = static_cast<int>(c.lines.size());
    const int first = door.jamb_copy[0] - n;
    for (int i = 0; i < n; ++i) ExpectLine(door.records[first + i], c.lines[i], "centre line");
  }
}

TEST(SlideDoorGeometry, PositionOffsetAndSills) {
  SlideDoorSettings s = Kind(kSlideTwo, 0);
  s.Position = 1;
  s.OffsetFlag = 1;
  s.Offset = 100;
  s.Sill = 1;
  const DoorRecords door = Build(s, {100, 300});
  // The clicked centre is the door-stop end, then 100 further along.
  ExpectLine(door.j0, {100, 200, 100, 0}, "J0");
  ExpectLine(door.j1, {1000, 200, 1000, 0}, "J1");
  ASSERT_EQ(door.count, 5);
  ExpectLine(door.records[0], {100, 100, 1000, 100}, "panel");
  ExpectLine(door.records[3], {100, 200, 1000, 200}, "sill 1");
  ExpectLine(door.records[4], {100, 0, 1000, 0}, "sill 2");
  // No side at the middle.
  DoorRecords none;
  ASSERT_TRUE(LayOutDoor(s, nullptr, &none));
  EXPECT_FALSE(BuildGeometry(s, SizesOf(s, 1.0), kWall, {0, 100}, false, &none));
}

TEST(SlideDoorGeometry, TraceIsDashedUnlessItsGroupSaysOtherwise) {
  SlideDoorSettings s = Kind(kSlideOutside);
  s.Ltype[kGroupTrace] = 1;  // ignored while the group is off
  DoorRecords door;
  ASSERT_TRUE(LayOutDoor(s, nullptr, &door));
  EXPECT_EQ(door.records[0].ltype(), 0);
  EXPECT_EQ(door.records[1].ltype(), kTraceLineType);
  s.Atrib[kGroupTrace] = 1;
  s.Ltype[kGroupTrace] = 5;
  s.Color[kGroupTrace] = 4;
  ASSERT_TRUE(LayOutDoor(s, nullptr, &door));
  EXPECT_EQ(door.records[1].ltype(), 5);
  EXPECT_EQ(door.records[1].color(), 4);
  // A fresh installation's trace group has the dashed line type too.
  EXPECT_EQ(SlideDoorSettings{}.Ltype[kGroupTrace], kTraceLineType);
  EXPECT_EQ(SlideDoorSettings{}.Center, 1.5);
}

TEST(SlideDoorDialogValues, ValidationTable) {
  struct Case {
    void (*change)(SlideDoorSettings&);
    int message;
  } cases[] = {
      {[](SlideDoorSettings&) {}, 0},
      {[](SlideDoorSettings& s) { s.Pitch = 0; }, 0},
      {[](SlideDoorSettings& s) { s.Pitch = -30; }, 0},
      {[](SlideDoorSettings& s) { s.Door = 0; }, 43404},
      {[](SlideDoorSettings& s) { s.Door = INFINITY; }, 43404},
      {[](SlideDoorSettings& s) { s.Pitch = NAN; }, 43405},
      {[](SlideDoorSettings& s) { s.OffsetFlag = 1, s.Offset = -INFINITY; }, 43406},
      {[](SlideDoorSettings& s) { s.Offset = NAN; }, 0},
      {[](SlideDoorSettings& s) { s.CenterFlag = 1, s.Center = 0; }, 43407},
      {[](SlideDoorSettings& s) { s.Group = 1, s.GroupNo = -1; }, 43408},
      {[](SlideDoorSettings& s) { s.Group = 1, s.GroupNo = 65535; }, 0},
  };
  for (const Case& c : cases) {
    SlideDoorSettings s;
    c.change(s);
    EXPECT_EQ(ValidateSlideDoorSettings(s), c.message) << c.message;
  }
}

// ----- The command

// A harness with the architectural commands.
struct ArchHarness : draw::testing::DrawHarness {
  ArchHarness() {
    RegisterArchCommands();
    app().CreateCommands();
  }
  // Two face lines, the second drawn the other way, in colour 3; the view
  // finds them at the opening's middle on each face.
  void AddWall() {
    PrimitiveRecord a = draw::LineRecord({-2000, 0}, {2000, 0}, 0);
    PrimitiveRecord b = draw::LineRecord({2000, 200}, {-2000, 200}, 0);
    a.set_color(3);
    b.set_color(3);
    const int fa = doc().AddPrimitive(1, &a);
    const int fb = doc().AddPrimitive(1, &b);
    command::testing::FakePicks& picks = view().picks_script;
    picks.nearest[{0, 0}] = {0xFFFFFFFF, {{fa, 0.0}}};
    picks.nearest[{0, 200}] = {0xFFFFFFFF, {{fb, 0.0}}};
  }
  void PlaceAt(double x) {
    ClickAt(x, 0);
    ClickAt(x, 200);
    ClickAt(x + 100, 300);
  }
  CSlideDoor* Command() { return dynamic_cast<CSlideDoor*>(app().current_command()); }
};

class SlideDoorCommandTest : public ::testing::Test {
 protected:
  static constexpr int kMenuId = 32804;
  CSlideDoor* Command() { return h.Command(); }
  std::vector<const PrimitiveRecord*> Live() { return h.Live(); }
  void PlaceAt(double x) { h.PlaceAt(x); }
  ArchHarness h;
};

TEST_F(SlideDoorCommandTest, ThreeClicksPlacePanelTraceAndJambsAsOneUndoStep) {
  ASSERT_TRUE(h.StartMenuWithoutDialog(kMenuId));
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(43400));
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(43401));
  h.ClickAt(0, 200);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(43402));
  h.MoveAt(0, 100);  // the middle: nothing to show
  EXPECT_EQ(Command()->request().rubber_count, 0);
  h.MoveAt(100, 300);
  EXPECT_EQ(Command()->request().rubber_count, 4);
  h.ClickAt(0, 100);  // the middle: refused
  EXPECT_EQ(Command()->step(), 2);
  const int undo_before = h.undo_steps();
  h.ClickAt(100, 300);
  EXPECT_EQ(Command()->step(), 0);
  const std::vector<const PrimitiveRecord*> live = Live();
  ASSERT_EQ(live.size(), 4u);
  ExpectLine(*live[0], {-450, 240, 450, 240}, "panel");
  ExpectLine(*live[1], {450, 240, 1350, 240}, "trace");
  EXPECT_EQ(live[1]->ltype(), kTraceLineType);
  ExpectLine(*live[2], {-450, 200, -450, 0}, "J0");
  ExpectLine(*live[3], {450, 200, 450, 0}, "J1");
  EXPECT_EQ(h.undo_steps(), undo_before + 1);
  h.doc().UndoStep();
  EXPECT_TRUE(Live().empty());
}

TEST_F(SlideDoorCommandTest, JambLinesAreAddedOnceCutOrNot) {
  struct Case {
    const char* what;
    int type, close, centre;
    size_t lines;  // besides the wall
  } cases[] = {
      // Uncut: the jamb records of the door, in the current colour.
      {"opening, uncut", kSlideOpening, 0, 0, 2},
      {"two panels, uncut, centre line", kSlideTwo, 0, 1, 5},
      // Cut: four face pieces replace the two faces; the rebuilt jambs in
      // the wall's colour replace the door's.
      {"opening, cut", kSlideOpening, 1, 0, 2},
      {"two panels, cut, centre line", kSlideTwo, 1, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArchHarness w;
    w.profile().WriteInt("SlideDoor", "Type", c.type);
    w.profile().WriteInt("SlideDoor", "Close", c.close);
    w.profile().WriteInt("SlideDoor", "CenterFlag", c.centre);
    w.AddWall();
    ASSERT_TRUE(w.StartMenuWithoutDialog(kMenuId));
    const int undo_before = w.undo_steps();
    w.PlaceAt(0);
    const std::vector<const PrimitiveRecord*> live = w.Live();
    const size_t wall = c.close ? 4 : 2;
    ASSERT_EQ(live.size(), wall + c.lines);
    EXPECT_EQ(w.Command()->wall_cut(), c.close != 0);
    PrimitiveRecord current{};
    w.doc().GetCurrentAttributes(&current);
    ASSERT_NE(current.color(), 3);
    int jambs = 0;
    for (const PrimitiveRecord* r : live) {
      const bool across = Get(r, line::x1) == Get(r, line::x2) &&
                          std::fabs(std::fabs(Get(r, line::x1)) - 450) < 1e-6;
      if (!across) continue;
      ++jambs;
      EXPECT_EQ(r->color(), c.close ? 3 : current.color());
    }
    EXPECT_EQ(jambs, 2);
    // No line across the opening for the bare opening.
    for (const PrimitiveRecord* r : live)
      EXPECT_FALSE(c.type == kSlideOpening && Get(r, line::y1) == 100 && Get(r, line::y2) == 100);
    EXPECT_EQ(w.undo_steps(), undo_before + 1);
    w.doc().UndoStep();
    std::vector<const PrimitiveRecord*> faces = w.Live();
    ASSERT_EQ(faces.size(), 2u);
    if (Get(faces[0], line::y1) > 0) std::swap(faces[0], faces[1]);
    ExpectLine(*faces[0], {-2000, 0, 2000, 0}, "first face whole again");
    ExpectLine(*faces[1], {2000, 200, -2000, 200}, "second face whole again");
  }
}

TEST_F(SlideDoorCommandTest, FullDrawingEndsWithItsMessage) {
  struct Case {
    const char* what;
    int close, room;
    size_t live;  // primitives left when the command ends
  } cases[] = {
      // Panel, trace and the first jamb line fit; the second does not.
      {"door", 0, 3, 3},
      // The wall's two faces and one face's two pieces fit (the wall then
      // has three lines), the other face's pieces do not.
      {"wall cut", 1, 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArchHarness w;
    w.LimitStore(c.room);
    w.profile().WriteInt("SlideDoor", "Close", c.close);
    if (c.close) w.AddWall();
    const int undo_before = w.undo_steps();
    ASSERT_TRUE(w.StartMenuWithoutDialog(kMenuId));
    w.PlaceAt(0);
    ASSERT_EQ(w.user().messages.size(), 1u);
    EXPECT_EQ(w.last_message(), platform::MessageText(43403));
    EXPECT_FALSE(w.Running());
    EXPECT_EQ(w.Live().size(), c.live);
    // All of it is one undo step. (Undoing a deletion needs room in the
    // store, which the full drawing has not: only the door case is undone.)
    EXPECT_EQ(w.undo_steps(), undo_before + 1);
    if (c.close) continue;
    w.doc().UndoStep();
    EXPECT_TRUE(w.Live().empty());
  }
}

TEST_F(SlideDoorCommandTest, PitchIsTakenFromTheDrawing) {
  ASSERT_TRUE(h.StartMenu(kMenuId));
  ASSERT_TRUE(h.DialogPagePress(CSlideDoorSizePage::kPitchPick));
  EXPECT_EQ(h.last_prompt(), platform::MessageText(51421));
  h.ClickAt(100, 0);
  h.ClickAt(30, 0);  // measured backwards: still a positive pitch
  ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_DOUBLE_EQ(Command()->dialog().values.Pitch, 70);
}

// ----- The dialog

class SlideDoorDialogTest : public SlideDoorCommandTest {
 protected:
  CSlideDoorDlg* Dialog() { return dynamic_cast<CSlideDoorDlg*>(h.app().CurrentOptionDialog()); }
  ui::DialogModel* Shown() { return Dialog() ? Dialog()->ShownPage() : nullptr; }
  void Ok() {
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->PressButton(1);
    h.RunUntilIdle();
  }
};

TEST_F(SlideDoorDialogTest, KindLabelsOrGreysThePitch) {
  ASSERT_TRUE(h.StartMenu(kMenuId));
  ASSERT_NE(Shown(), nullptr);
  using P = CSlideDoorSizePage;
  auto* page = static_cast<P*>(Shown());
  struct Case {
    int kind;
    int label;
    bool pitch;
  } cases[] = {{1, P::kPanelGapText, true},   {0, P::kWallGapText, true},
               {4, P::kPanelGapText, true},   {5, P::kPanelGapText, false},
               {2, P::kPanelGapText, true}};
  for (const Case& c : cases) {
    page->PressButton(P::kKindFirst + c.kind);
    EXPECT_EQ(page->kind(), c.kind);
    EXPECT_EQ(page->Text(P::kPitchLabel), platform::MessageText(c.label)) << c.kind;
    for (int id : {P::kPitch, P::kPitchPick, P::kPitchLabel, P::kPitchSign})
      EXPECT_EQ(page->Enabled(id), c.pitch) << c.kind << " " << id;
    for (int k = 0; k < P::kFigures; ++k) {
      EXPECT_EQ(page->Checked(P::kKindFirst + k), k == c.kind);
      EXPECT_EQ(page->figure_picture(k).m_bDown != 0, k == c.kind);
    }
  }
  // The chosen kind and a negative pitch are kept.
  ASSERT_TRUE(h.DialogPageSetText(P::kPitch, "-25"));
  Ok();
  EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h.profile().GetInt("SlideDoor", "Type", -1), 2);
  EXPECT_EQ(Command()->settings().Pitch, -25);
}

TEST_F(SlideDoorDialogTest, TypingAValueTicksItsSwitch) {
  using P = CSlideDoorSizePage;
  struct Case {
    int edit_check, field, check;
    bool ticked;
  } cases[] = {{1, P::kOffset, P::kOffsetCheck, true},
               {1, P::kCentreScale, P::kCentreCheck, true},
               {1, P::kGroupNo, P::kGroupCheck, true},
               {0, P::kOffset, P::kOffsetCheck, false}};
  for (const Case& c : cases) {
    ArchHarness w;
    w.app().settings.bEditCheck = c.edit_check;
    ASSERT_TRUE(w.StartMenu(kMenuId));
    auto* dialog = dynamic_cast<CSlideDoorDlg*>(w.app().CurrentOptionDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->ShownPage()->Checked(c.check));
    ASSERT_TRUE(w.DialogPageSetText(c.field, "12"));
    EXPECT_EQ(dialog->ShownPage()->Checked(c.check), c.ticked) << c.field;
  }
}

TEST_F(SlideDoorDialogTest, RefusedWidthKeepsTheDialogButAPickClosesIt) {
  ASSERT_TRUE(h.StartMenu(kMenuId));
  using P = CSlideDoorSizePage;
  ASSERT_TRUE(h.DialogPageSetText(P::kDoor, "0"));
  Ok();
  EXPECT_NE(Dialog(), nullptr);
  EXPECT_EQ(h.last_message(), platform::MessageText(43404));
  ASSERT_TRUE(h.DialogPagePress(P::kDoorPick));
  EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(51421));
}

TEST_F(SlideDoorDialogTest, AttributePageIsTheDoorsWithItsOwnFirstGroup) {
  ASSERT_TRUE(h.StartMenu(kMenuId));
  ASSERT_TRUE(h.DialogSelectTab(1));
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->template_id(), CDoorAttribPage::kSlideTemplateId);
  const annotation::AttributeColumn& a = CDoorAttribPage::Column(kGroupPanel);
  EXPECT_EQ(Shown()->Text(a.check), "戸(&A)");
  // The trace group shows its dashed default.
  const annotation::AttributeColumn& b = CDoorAttribPage::Column(kGroupTrace);
  ASSERT_TRUE(h.DialogPageSetChecked(b.check, true));
  ASSERT_TRUE(h.DialogPageSetText(a.boxes.layer, "300"));
  Ok();
  EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h.profile().GetInt("SlideDoor", "AtribB", 0), 1);
  EXPECT_EQ(h.profile().GetInt("SlideDoor", "BLtype", 0), kTraceLineType);
  EXPECT_EQ(h.profile().GetInt("SlideDoor", "ALayer", 0), 255);
}

}  // namespace
}  // namespace commands::arch
