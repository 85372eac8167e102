/*
 * Drives the REVERSE command through a scripted harness and compares the start coordinates of line
 * members before and after, since reversing a run changes which end each member starts from.
 * Settings go into the profile first, the menu entry opens the option dialog, and OK runs the
 * command on whatever is selected. The cases go from figures that cannot be reversed, through the
 * two option switches and the question asked for each figure, to faces with holes and nested
 * packages. The last test calls the direction mark builder directly and checks the records it
 * returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "commands/edit/reverse_command.h"
#include "commands/edit/tests/edit_test_support.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"

namespace commands::edit::testing {
namespace {

using geometry::PrimitiveRecord;
namespace l3 = geometry::fields::line3d;

constexpr int kReverse = 33159;

// The start x (or y) of every member of a 3D polyline run, in member order.
std::vector<double> Starts(const PrimitiveRecord* head, geometry::fields::f64 field) {
  // Only 3D line members contribute, and only by their starting end, so a run through 0, 10, 20
  // gives {0, 10} and its final point never shows. The same run reversed gives {20, 10}.
  std::vector<double> xs;
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, head->nrec()))
    if (head[m.index].type() == geometry::OBJ_3DLINE) xs.push_back(Get(head + m.index, field));
  return xs;
}
std::vector<double> Xs(const PrimitiveRecord* head) { return Starts(head, l3::x1); }

// One harness serves a whole test. Tests that loop over cases build a local harness instead, so
// that the drawing, the undo count and the prompts start afresh for each case.
class ReverseTest : public ::testing::Test {
 protected:
  CReverse* Command() { return dynamic_cast<CReverse*>(h.app().current_command()); }
  // An open (or closed) 3D polyline through x = 0, 10, 20 (and back).
  int Polyline(double y, bool closed = false, bool select = true) {
    const double xs[] = {0, 10, 20}, ys[] = {y, y, y + 10}, zs[] = {0, 0, 0};
    const int i = h.doc().Add3DPolyline(3, xs, ys, zs, closed ? 1 : 0);
    if (select) h.Select(i);
    return i;
  }
  // Runs REVERSE on the selection with the given options.
  void Run(int check, int polygon = 1, int polyline = 1) {
    // The options must be in the profile before the menu entry starts the command, because the
    // dialog is then confirmed without touching its controls.
    h.profile().WriteInt("Reverse", "bCheck", check);
    h.profile().WriteInt("Reverse", "b3DPolygon", polygon);
    h.profile().WriteInt("Reverse", "b3DPolyline", polyline);
    // A failed assertion here leaves only this helper; the calling test still goes on to its own
    // checks.
    ASSERT_TRUE(h.StartMenu(kReverse));
    h.DialogOk();
  }
  // The live 3D polylines' vertex xs, by their first y.
  std::vector<double> XsAt(double y) {
    for (const PrimitiveRecord* p : h.Live())
      if (p->type() == geometry::OBJ_3DPOLY && Get(p + 1, l3::y1) == y) return Xs(p);
    for (const PrimitiveRecord* p : h.Live())
      if (p->type() == geometry::OBJ_3DPOLY && Get(p + 2, l3::y2) == y) return Xs(p);
    return {};
  }
  EditHarness h;
};

TEST_F(ReverseTest, LinesAndPolylinesGiveNothingToReverse) {
  // Both figures are flat: a plain line and a polyline built without z values. Neither is a kind
  // REVERSE handles, so the command reports that, clears the selection and stays active for
  // another try.
  const int a = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  h.Select(a);
  const double xs[] = {0, 10}, ys[] = {5, 5};
  std::vector<PrimitiveRecord> poly(4);
  const int n = h.doc().MakePolyline(poly.data(), 2, xs, ys, 0, 0, 0, 0, 0);
  h.Select(h.doc().AddPrimitive(n, poly.data()));
  Run(0);
  EXPECT_EQ(h.last_message(), "反転できる図形はありません");
  EXPECT_EQ(h.doc().selected_count(), 0);
  EXPECT_TRUE(h.Running());
}

TEST_F(ReverseTest, WithoutConfirmationByKind) {
  // An open run obeys the polyline switch and a closed one the polygon switch. The rows with one
  // switch off show that the other has no say: {true, 0, 1} leaves a closed run alone although
  // polyline is on.
  const struct {
    bool closed;
    int polygon, polyline;
    bool reversed;
  } cases[] = {
      {false, 1, 1, true},  {false, 1, 0, false}, {true, 1, 1, true},
      {true, 0, 1, false},  {false, 0, 1, true},
  };
  for (const auto& c : cases) {
    EditHarness local;
    const double xs[] = {0, 10, 20}, ys[] = {0, 0, 10}, zs[] = {0, 0, 0};
    const int i = local.doc().Add3DPolyline(3, xs, ys, zs, c.closed ? 1 : 0);
    local.Select(i);
    local.profile().WriteInt("Reverse", "bCheck", 0);
    local.profile().WriteInt("Reverse", "b3DPolygon", c.polygon);
    local.profile().WriteInt("Reverse", "b3DPolyline", c.polyline);
    ASSERT_TRUE(local.StartMenu(kReverse));
    local.DialogOk();
    // Exactly one live figure means that the undo copy is not counted as live and that no second
    // figure was left behind.
    ASSERT_EQ(local.LiveCount(), 1);
    const std::vector<double> got = Xs(local.Live()[0]);
    // Two segments either way (a closed one has no closing segment here).
    const std::vector<double> forward{0, 10}, backward{20, 10};
    EXPECT_EQ(got, c.reversed ? backward : forward)
        << c.closed << c.polygon << c.polyline;
    // Untouched ones went through the undo copy as well.
    EXPECT_EQ(local.undo_steps(), 1);
  }
}

TEST_F(ReverseTest, ConfirmationScripts) {
  // Button 1 accepts the direction shown and goes on to the next figure; button 2 flips it and
  // asks again. In {2, 2, 1, 2, 1} the first figure is flipped twice and so ends as it began, then
  // the second is flipped once and accepted.
  const struct {
    std::vector<int> answers;  // buttons; 27 is Escape
    bool first_reversed, second_reversed;
  } cases[] = {
      {{1, 1}, false, false},
      {{2, 1, 1}, true, false},
      {{2, 2, 1, 2, 1}, false, true},
      {{2, 27}, true, false},  // Escape stops; the flip already made stays
  };
  for (const auto& c : cases) {
    EditHarness local;
    // Each run is a single segment from x = 0 to 10 at a constant y. A flip changes its start x
    // from 0 to 10 but not its y, so y can identify the figure afterwards.
    const double xs[] = {0, 10}, ys1[] = {0, 0}, ys2[] = {50, 50}, zs[] = {0, 0};
    local.Select(local.doc().Add3DPolyline(2, xs, ys1, zs, 0));
    local.Select(local.doc().Add3DPolyline(2, xs, ys2, zs, 0));
    local.profile().WriteInt("Reverse", "bCheck", 1);
    ASSERT_TRUE(local.StartMenu(kReverse));
    // All answers are queued before OK, because the questions are asked and answered while the
    // dialog's OK is being handled.
    for (int a : c.answers) {
      if (a == 27)
        local.QueueKey(27);
      else
        local.QueueClickAt(100, 100, a);
    }
    local.DialogOk();
    const std::vector<std::string>& prompts = local.frame().prompts;
    EXPECT_NE(std::find(prompts.begin(), prompts.end(), "この方向でいいですか？（[ESC]キーで中止）"),
              prompts.end());
    // The direction marks were drawn in the view for every question.
    EXPECT_GE(local.view().records_drawn.size(), c.answers.size());
    std::vector<double> first, second;
    for (const PrimitiveRecord* p : local.Live()) {
      if (Get(p + 1, l3::y1) == 0) first = Xs(p);
      if (Get(p + 1, l3::y1) == 50) second = Xs(p);
    }
    EXPECT_EQ(first, c.first_reversed ? std::vector<double>{10} : std::vector<double>{0});
    EXPECT_EQ(second, c.second_reversed ? std::vector<double>{10} : std::vector<double>{0});
    auto* cmd = dynamic_cast<CReverse*>(local.app().current_command());
    // The command may already have ended, in which case there is no object to ask; while it is
    // still current, no marks may be left showing.
    if (cmd) {
      EXPECT_FALSE(cmd->marks_shown());
    }
  }
}

TEST_F(ReverseTest, AFaceWithHolesIsReversedWhole) {
  // An outline square and a hole square as one face.
  std::vector<PrimitiveRecord> outline(8), hole(8);
  const double ox[] = {0, 10, 10, 0}, oy[] = {0, 0, 10, 10}, hx[] = {3, 6, 6, 3},
               hy[] = {3, 3, 6, 6}, zs[] = {0, 0, 0, 0};
  // The return values are the record counts really used. The buffers are larger, so these counts,
  // not the vector sizes, decide what is copied and where the hole begins.
  const int no = h.doc().Make3DPolyline(outline.data(), 4, ox, oy, zs, 1);
  const int nh = h.doc().Make3DPolyline(hole.data(), 4, hx, hy, zs, 1);
  std::vector<PrimitiveRecord> face(1);
  face[0].set_type(geometry::OBJ_3DHOLE);
  // The header's count has to cover itself, the outline and the hole, since walking and copying
  // the figure rely on it.
  face[0].set_nrec(static_cast<std::uint16_t>(1 + no + nh));
  Set(face.data(), geometry::fields::hole3d::nHole, 1);
  face.insert(face.end(), outline.begin(), outline.begin() + no);
  face.insert(face.end(), hole.begin(), hole.begin() + nh);
  h.Select(h.doc().AddPrimitive(static_cast<int>(face.size()), face.data()));
  Run(0);
  ASSERT_EQ(h.LiveCount(), 1);
  const PrimitiveRecord* f = h.Live()[0];
  // The outline's ys in order are 0, 0, 10, 10. Backwards they are 10, 10, 0, 0, and the three
  // segments start at the first three of them. The hole turns the same way, from 3, 3, 6, 6 to
  // starts of 6, 6, 3.
  EXPECT_EQ(Starts(f + 1, l3::y1), (std::vector<double>{10, 10, 0}));
  EXPECT_EQ(Starts(f + 1 + no, l3::y1), (std::vector<double>{6, 6, 3}));
}

TEST_F(ReverseTest, PlainPackagesAreEnteredOthersNot) {
  std::vector<PrimitiveRecord> poly(4);
  const double xs[] = {0, 10}, ys[] = {0, 0}, zs[] = {0, 0};
  const int np = h.doc().Make3DPolyline(poly.data(), 2, xs, ys, zs, 0);
  // Wraps member records in a package header of the given kind. The header counts itself as a
  // record, so a package can be passed in again as the members of another.
  auto package = [&](int kind, std::vector<PrimitiveRecord> members) {
    std::vector<PrimitiveRecord> p(1);
    p[0].set_type(geometry::OBJ_PACKAGE);
    p[0].set_nrec(static_cast<std::uint16_t>(1 + members.size()));
    Set(p.data(), geometry::fields::package::packageid, kind);
    p.insert(p.end(), members.begin(), members.end());
    return p;
  };
  const std::vector<PrimitiveRecord> inner = package(0, {poly.begin(), poly.begin() + np});
  const std::vector<PrimitiveRecord> outer = package(0, inner);
  const std::vector<PrimitiveRecord> other = package(3, {poly.begin(), poly.begin() + np});
  const int a = h.doc().AddPrimitive(static_cast<int>(outer.size()), outer.data());
  const int b = h.doc().AddPrimitive(static_cast<int>(other.size()), other.data());
  h.Select(a);
  h.Select(b);
  Run(0);
  std::vector<std::vector<double>> got;
  // The nested figure has two package headers before its polyline and the other has one, hence the
  // offsets 2 and 1. Live order is not relied on, so the check below accepts either order.
  for (const PrimitiveRecord* p : h.Live()) got.push_back(Xs(p + (Get(p, geometry::fields::package::packageid) == 0 ? 2 : 1)));
  ASSERT_EQ(got.size(), 2u);
  // The other kind was deselected, not reversed; the nested one reversed.
  EXPECT_TRUE((got[0] == std::vector<double>{0} && got[1] == std::vector<double>{10}) ||
              (got[0] == std::vector<double>{10} && got[1] == std::vector<double>{0}));
}

TEST(DirectionMarks, ClosedSquareGetsNormalArrow) {
  EditHarness h;
  // Four sides, the last back to the start.
  const double xs[] = {0, 10, 10, 0, 0}, ys[] = {0, 0, 10, 10, 0}, zs[] = {0, 0, 0, 0, 0};
  const int closed = h.doc().Add3DPolyline(5, xs, ys, zs, 1);
  const int open = h.doc().Add3DPolyline(5, xs, ys, zs, 0);
  // Indexes are held while both polylines are added and become pointers only afterwards, so the
  // test does not depend on records staying where they were.
  const PrimitiveRecord* c = h.doc().records() + closed;
  const std::vector<PrimitiveRecord> marks = DirectionMarks(h.doc(), c, c->nrec(), 2.0);
  ASSERT_EQ(marks.size(), 7u);  // circle (2), two wings, shaft and two wings
  EXPECT_EQ(marks[0].type(), geometry::OBJ_CIRCLE);
  EXPECT_EQ(Get(marks.data(), geometry::fields::circle::r), 2.0);
  EXPECT_EQ(Get(marks.data(), geometry::fields::circle::x), 0.0);
  // The shaft from the centroid of the start points along the normal
  // (|n| = 200, twice the area): to z = sqrt(200).
  const PrimitiveRecord& shaft = marks[4];
  // The sides start at (0,0), (10,0), (10,10) and (0,10), whose mean is (5,5). The shaft's height
  // is the square root of the normal's length, about 14.14, so it grows with the side of the
  // square and not with its area.
  EXPECT_NEAR(Get(&shaft, l3::x1), 5, 1e-9);
  EXPECT_NEAR(Get(&shaft, l3::z2), std::sqrt(200.0), 1e-9);
  // Wings meet the end point (back at the start of a closed one).
  EXPECT_NEAR(Get(&marks[2], l3::x1), 0, 1e-9);
  const PrimitiveRecord* o = h.doc().records() + open;
  // The same points in an open run give no normal arrow: the two circle records and two wings
  // remain.
  EXPECT_EQ(DirectionMarks(h.doc(), o, o->nrec(), 2.0).size(), 4u);
}

}  // namespace
}  // namespace commands::edit::testing
