/*
 * Checks the 3D column in two layers: the geometry functions on their own, from corners over faces
 * to records, and then the whole command driven through a harness. The geometry tests pass the box
 * that ColumnCorners fills on to ColumnFaces, which is why they first assert that it returned
 * true. The command tests prepare profile values or a store limit before StartMenu where they need
 * them, then work the dialog and the clicks. They read the outcome from the live records, undo
 * count, beeps and messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/arch/arch_commands.h"
#include "commands/arch/column_command.h"
#include "commands/arch/column_geometry.h"
#include "commands/arch/solid_faces.h"
#include "commands/arch/tests/solid_test_support.h"
#include "commands/draw/tests/draw_test_support.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "ui/spin.h"

namespace commands::arch {
namespace {

using command::Point3d;
using geometry::PrimitiveRecord;
using testing_support::ExpectFacesOutward;

constexpr int kMenuId = 33095;

void ExpectPoint(Point3d p, Point3d q, const std::string& what) {
  EXPECT_NEAR(p.x, q.x, 1e-9) << what;
  EXPECT_NEAR(p.y, q.y, 1e-9) << what;
  EXPECT_NEAR(p.z, q.z, 1e-9) << what;
}

TEST(ColumnBoxGeometry, FacesInTheirOrderAndOutwardForEitherCornerOrderAndHeightSign) {
  ColumnBox box;
  ASSERT_TRUE(ColumnCorners(nullptr, {0, 0, 0}, {600, 400, 0}, {}, true, 1000, false, 0, &box));
  const std::vector<SolidFace> faces = ColumnFaces(box.b, box.t, false);
  ASSERT_EQ(faces.size(), 6u);
  const Point3d b1{0, 0, 0}, b2{600, 0, 0}, b3{600, 400, 0}, b4{0, 400, 0};
  const Point3d t1{0, 0, 1000}, t2{600, 0, 1000}, t3{600, 400, 1000}, t4{0, 400, 1000};
  // Each face repeats its first corner and runs so that its normal points out. For the first, b1
  // to b2 is (600, 0, 0) and b2 to t2 is (0, 0, 1000); their cross product (0, -600000, 0) points
  // to -y, away from the box.
  const std::vector<std::vector<Point3d>> expected = {
      {b1, b2, t2, t1, b1}, {b2, b3, t3, t2, b2}, {b3, b4, t4, t3, b3},
      {b4, b1, t1, t4, b4}, {b1, b4, b3, b2, b1}, {t1, t2, t3, t4, t1}};
  for (size_t f = 0; f < 6; ++f)
    for (size_t i = 0; i < 5; ++i)
      ExpectPoint(faces[f][i], expected[f][i], "face " + std::to_string(f));

  // Taking the other diagonal or a negative height mirrors the box, which would turn the normals
  // inwards if the corners were used as clicked. Swapping the two ends of one diagonal is only a
  // half turn.
  const struct {
    Point3d p1, p2;
    double h;
  } cases[] = {{{0, 0, 0}, {600, 400, 0}, 1000},
               {{600, 400, 0}, {0, 0, 0}, 1000},
               {{0, 400, 0}, {600, 0, 0}, 1000},
               {{0, 0, 0}, {600, 400, 0}, -1000},
               {{600, 400, 0}, {0, 0, 0}, -250}};
  for (const auto& c : cases) {
    ColumnBox b;
    ASSERT_TRUE(ColumnCorners(nullptr, c.p1, c.p2, {}, true, c.h, false, 0, &b));
    const std::string what = "height " + std::to_string(c.h) + " from " + std::to_string(c.p1.x);
    ExpectFacesOutward(ColumnFaces(b.b, b.t, false), what);
    // The same box whichever corner comes first.
    double zmin = 1e9;
    for (const Point3d& t : b.t) zmin = std::min(zmin, t.z);
    // For -1000 the t corners must lie at -1000. Had the geometry exchanged bottom and top, they
    // would lie at 0 and this would fail.
    EXPECT_NEAR(zmin, c.h, 1e-9) << what;
  }
}

TEST(ColumnBoxGeometry, InsetMovesTheSidesInAndRefusesABoxTurnedInsideOut) {
  ColumnBox box;
  ASSERT_TRUE(ColumnCorners(nullptr, {0, 0, 0}, {600, 400, 0}, {}, true, 100, true, 50, &box));
  ExpectPoint(box.b[0], {50, 50, 0}, "b1");
  ExpectPoint(box.b[2], {550, 350, 0}, "b3");
  // An inset of 200 from both sides uses up the depth of 400 exactly, though a width of 200 would
  // remain. A depth of 0 is already refused; 250 would give -100.
  EXPECT_FALSE(ColumnCorners(nullptr, {0, 0, 0}, {600, 400, 0}, {}, true, 100, true, 200, &box));
  EXPECT_FALSE(ColumnCorners(nullptr, {0, 0, 0}, {600, 400, 0}, {}, true, 100, true, 250, &box));
}

TEST(ColumnBoxGeometry, HeightFromAThirdPointAlongATiltedWorkPlane) {
  draw::testing::DrawHarness h;
  // The work plane stands upright: its normal is world -y.
  h.view().view_plane_axes = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  // Corners in the plane y = 0 (work-plane x, y = world x, z).
  ColumnBox box;
  // With the flag false the height comes from the third point, which lies 300 along the normal (0,
  // -1, 0) from the corners' plane. Added to b3 (600, 0, 400) this gives t3 (600, -300, 400).
  ASSERT_TRUE(ColumnCorners(&h.view(), {0, 0, 0}, {600, 0, 400}, {0, -300, 0}, false, 0, false, 0,
                            &box));
  EXPECT_NEAR(box.h, 300, 1e-9);
  ExpectPoint(box.t[2], {600, -300, 400}, "t3");
  ExpectFacesOutward(ColumnFaces(box.b, box.t, false), "tilted");
}

TEST(SolidRecords, PackageOfSixFacesOrOneFaceWhenFlat) {
  document::COrvaneDoc doc;
  doc.InitDrawingData(2000);
  doc.current_attributes().color = 5;
  ColumnBox box;
  ASSERT_TRUE(ColumnCorners(nullptr, {0, 0, 0}, {600, 400, 0}, {}, true, 1000, false, 0, &box));
  std::vector<PrimitiveRecord> r = SolidRecords(doc, ColumnFaces(box.b, box.t, false));
  // One package head plus six faces of five records, a face head and four edges, makes 31; face f
  // therefore starts at 1 + 5 * f.
  ASSERT_EQ(r.size(), 31u);
  EXPECT_EQ(r[0].type(), geometry::OBJ_PACKAGE);
  EXPECT_EQ(r[0].nrec(), 31);
  EXPECT_EQ(r[0].bytes[16], 0) << "packageid";
  EXPECT_EQ(r[0].bytes[17], 3) << "packageflag";
  EXPECT_EQ(r[0].color(), 5);
  for (int f = 0; f < 6; ++f) {
    const PrimitiveRecord& face = r[1 + 5 * f];
    EXPECT_EQ(face.type(), geometry::OBJ_3DPOLY) << f;
    EXPECT_EQ(face.nrec(), 5) << f;
    EXPECT_EQ(face.bytes[17], 1) << "closed face " << f;
    for (int e = 1; e <= 4; ++e) EXPECT_EQ(r[1 + 5 * f + e].type(), geometry::OBJ_3DLINE);
  }
  // The box still has its height of 1000; the flat flag alone reduces it to one face, stored
  // without a package head.
  r = SolidRecords(doc, ColumnFaces(box.b, box.t, true));
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].type(), geometry::OBJ_3DPOLY);
}

// ----- The command

struct Column3DHarness : draw::testing::DrawHarness {
  Column3DHarness() {
    RegisterArchCommands();
    app().CreateCommands();
  }
  CColumn3D* Command() { return dynamic_cast<CColumn3D*>(app().current_command()); }
  CColumn3DDlg* Dialog() { return dynamic_cast<CColumn3DDlg*>(app().CurrentOptionDialog()); }
  // A click whose snapped point is the 3D point p.
  void Click3D(Point3d p, int button = 1) {
    // ClickAt carries only x and y, so z reaches the command through this answer, which has to be
    // queued before the click.
    view().snap_answers.push_back(p);
    ClickAt(p.x, p.y, button);
  }
};

TEST(Column3DCommand, TwoCornersBuildAPackageOfSixFacesAsOneUndoStep) {
  Column3DHarness h;
  ASSERT_TRUE(h.StartMenu(kMenuId));
  ASSERT_NE(h.Dialog(), nullptr);
  EXPECT_EQ(h.Dialog()->caption(), "柱(3D)");
  h.DialogOk({{CSolidDlg::kHeight, "2500"}});
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CColumn3D::kPromptFirst));
  h.Click3D({0, 0, 0});
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CColumn3D::kPromptSecond));
  h.MoveAt(600, 400);
  EXPECT_EQ(h.Command()->request().rubber_count, 4) << "a plan view shows the bottom only";
  h.view().eye = {-1, -1, 1};  // an oblique view
  h.MoveAt(600, 400);
  EXPECT_EQ(h.Command()->request().rubber_count, 12);
  // Taken just before the second corner, so the one step more found below belongs to the build
  // alone.
  const int steps = h.undo_steps();
  h.Click3D({600, 400, 0});
  auto live = h.Live();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]->type(), geometry::OBJ_PACKAGE);
  EXPECT_EQ(live[0]->nrec(), 31);
  EXPECT_EQ(h.records(), 31);
  // The first side b1 b2 t2 t1: its third edge starts at t2.
  EXPECT_NEAR(Get(live[0] + 4, geometry::fields::line3d::z1), 2500, 1e-9);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(h.Command()->step(), 0);
  h.doc().OnEditUndo();
  EXPECT_TRUE(h.Live().empty());
}

TEST(Column3DCommand, PickedHeightAtTheFirstLevelAddsOneFace) {
  Column3DHarness h;
  h.profile().WriteInt("Column3D", "bHeightCheck", 0);
  ASSERT_TRUE(h.StartMenu(kMenuId));
  h.DialogOk();
  h.Click3D({0, 0, 0});
  h.Click3D({600, 400, 0});
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CColumn3D::kPromptTop));
  // The third point lies in the plane of the corners, so the height is 0 and a single face of five
  // records is added instead of a package. Its x and y of 100 do not matter.
  h.Click3D({100, 100, 0});
  auto live = h.Live();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]->type(), geometry::OBJ_3DPOLY);
  EXPECT_EQ(live[0]->nrec(), 5);
  // A third point below: the box hangs under the work plane, still whole.
  h.Click3D({0, 0, 0});
  h.Click3D({600, 400, 0});
  h.Click3D({0, 0, -700});
  ASSERT_EQ(h.Live().size(), 2u);
  EXPECT_EQ(h.Live()[1]->nrec(), 31);
}

TEST(Column3DCommand, InsetIsScaledByTheUnitFactorAndRefusedWhenTooLarge) {
  Column3DHarness h;
  h.doc().page_settings().unit_ratio = 2.0;
  h.profile().WriteInt("Column3D", "bInterCheck", 1);
  h.profile().WriteString("Column3D", "Inter", "50");
  h.profile().WriteString("Column3D", "Height", "100");
  ASSERT_TRUE(h.StartMenu(kMenuId));
  h.DialogOk();
  h.Click3D({0, 0, 0});
  h.Click3D({600, 400, 0});
  auto live = h.Live();
  ASSERT_EQ(live.size(), 1u);
  namespace l3 = geometry::fields::line3d;
  // Record 0 is the package head and 1 the head of the first face, so that face's edges are 2 to
  // 5: edge 2 starts at b1 and edge 4 at t2.
  const PrimitiveRecord* first_edge = live[0] + 2;
  EXPECT_NEAR(Get(first_edge, l3::x1), 100, 1e-9) << "inset 50 at unit factor 2";
  EXPECT_NEAR(Get(first_edge, l3::y1), 100, 1e-9);
  EXPECT_NEAR(Get(live[0] + 4, l3::z1), 200, 1e-9) << "height 100 at unit factor 2";
  // An inset of half the depth or more: the beep, nothing added.
  const int beeps = h.beeps();
  h.Click3D({0, 0, 0});
  // The scaled inset of 100 on both sides leaves nothing of the depth of 200. Unscaled, 50 would
  // leave 100 and the box would pass, so this also shows that scaling comes before the refusal.
  h.Click3D({600, 200, 0});
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.Live().size(), 1u);
  EXPECT_NE(h.Command(), nullptr);
}

TEST(Column3DCommand, FullDrawingPutsEverythingBackAndEnds) {
  Column3DHarness h;
  h.doc().AddLine(0, 0, 10, 0, 0, 0);
  // Five is far below the 31 records of a box, so the build must fail at the second corner. The
  // line added before means the count to be restored is not that of an empty drawing.
  h.LimitStore(5);
  ASSERT_TRUE(h.StartMenu(kMenuId));
  h.DialogOk();
  const int records = h.records(), steps = h.undo_steps();
  h.Click3D({0, 0, 0});
  h.Click3D({600, 400, 0});
  EXPECT_EQ(h.last_message(), platform::MessageText(CColumn3D::kMessageMemory));
  EXPECT_EQ(h.Command(), nullptr);
  EXPECT_EQ(h.records(), records);
  EXPECT_EQ(h.undo_steps(), steps) << "no empty undo step is left";
}

TEST(Column3DCommand, DialogStepsAreKeptOnCancelAndGroupComesFromAPick) {
  Column3DHarness h;
  PrimitiveRecord r = draw::LineRecord({0, 0}, {100, 0}, 0);
  r.set_group(17);
  const int at = h.doc().AddPrimitive(1, &r);
  h.view().picks[{50, 1000}] = at;
  ASSERT_TRUE(h.StartMenu(kMenuId));
  h.Dialog()->Spin(CSolidDlg::kHeight).real_step = 25;
  h.Dialog()->PressButton(CSolidDlg::kGroupPick);
  // The dialog closes for the pick during this idle run and comes back only after a click has
  // found an element.
  h.RunUntilIdle();
  ASSERT_EQ(h.Dialog(), nullptr);
  h.ClickAt(500, 500);  // nothing there: asked again
  EXPECT_EQ(h.beeps(), 1);
  h.ClickAt(50, 0);
  h.RunUntilIdle();
  ASSERT_NE(h.Dialog(), nullptr);
  EXPECT_EQ(h.Dialog()->values.Group, 17);
  EXPECT_EQ(h.Dialog()->values.bGroupChange, 1);
  EXPECT_EQ(h.app().GetProfileDouble("Column3D", "HeightInc", 0), 25);
  // The step was already written as 25 when the dialog closed for the pick, so a different value
  // is needed to show that Cancel writes again.
  h.Dialog()->Spin(CSolidDlg::kHeight).real_step = 5;
  h.DialogCancel();
  EXPECT_EQ(h.Command(), nullptr);
  EXPECT_EQ(h.app().GetProfileDouble("Column3D", "HeightInc", 0), 5) << "written on Cancel too";
}

}  // namespace
}  // namespace commands::arch
