/*
 * Runs the pack and unpack commands on small drawings and checks the records, messages, undo steps
 * and selection they leave. A package is an OBJ_PACKAGE head with whole members behind it, and its
 * record count covers them all. The tests draw, select, start the menu command and then read the
 * live primitives. Where an index or a comparison depends on positions, Compact runs first, and
 * states around an undo are compared sorted.
 */
#include "commands/edit/package_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/edit/tests/edit_test_support.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"

namespace commands::edit::testing {
namespace {

using geometry::PrimitiveRecord;
using namespace geometry;  // type codes

constexpr int kPack = 32970, kUnpack = 32971;

// The live primitives as bytes, in order, without their selection and
// undo levels (what Undo may leave different in a restored record).
std::vector<std::string> Contents(document::COrvaneDoc& doc) {
  std::vector<std::string> out;
  for (PrimitiveSpan p : WalkLivePrimitives(doc.records(), doc.used_count())) {
    // The records are copied so that the clearing does not touch the document. Only the head is
    // cleared; everything behind it is compared byte for byte.
    std::vector<PrimitiveRecord> r(doc.records() + p.index, doc.records() + p.index + p.count);
    r[0].set_flag(static_cast<std::uint8_t>(r[0].flag() & ~kFlagSelected));
    r[0].bytes[12] = r[0].bytes[13] = 0;
    out.emplace_back(reinterpret_cast<const char*>(r.data()), r.size() * kRecordSize);
  }
  return out;
}
// Lets two states compare equal whatever order their primitives stand in, which an undo may
// change.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

int Add3DLine(document::COrvaneDoc& doc) { return doc.Add3DLine(0, 0, 0, 1, 1, 1); }
int AddEllipse(document::COrvaneDoc& doc) { return doc.AddEllipse(0, 0, 5, 3, 0, 0, 0); }
int AddRectItem(document::COrvaneDoc& doc) { return doc.AddRectItem(0, 0, 5, 5, 7); }

class PackageTest : public ::testing::Test {
 protected:
  void SelectAll() {
    h.doc().SelectAll(1, 0, 1);
    h.doc().CountSelected();
  }
  // The pointers lead to the heads inside the document's records, which is why p[1] and so on
  // reach the members. Fetch them again after each command or Compact, since the records may have
  // moved.
  std::vector<const PrimitiveRecord*> Packages() {
    std::vector<const PrimitiveRecord*> out;
    for (const PrimitiveRecord* p : h.Live())
      if (p->type() == OBJ_PACKAGE) out.push_back(p);
    return out;
  }
  EditHarness h;
};

TEST_F(PackageTest, PacksTheSelectionInDrawingOrderAndUndoRestoresIt) {
  // Set before drawing; the head of the package is expected to carry this layer and group.
  h.doc().current_attributes().layer = 7;
  h.doc().current_attributes().group = 3;
  const int first = h.doc().AddLine(0, 1, 1, 1, 0, 0);
  h.doc().AddLine(0, 5, 1, 5, 0, 0);
  const int circle = h.doc().AddCircle(0, 2, 1, 0, 0);
  const int last = h.doc().AddLine(0, 3, 1, 3, 0, 0);
  const std::vector<std::string> before = Sorted(Contents(h.doc()));
  // The line at y = 5 is left out and must stay loose, although it was drawn between the packed
  // ones.
  for (int i : {first, circle, last}) h.Select(i);
  ASSERT_TRUE(h.StartMenu(kPack));
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(h.undo_steps(), 1);
  const auto packages = Packages();
  ASSERT_EQ(packages.size(), 1u);
  const PrimitiveRecord* p = packages[0];
  // Head, line, circle with its two records, line: 5 in all. The last line therefore stands at
  // p[4], and p[3] is the circle's second record, which the loop below skips.
  EXPECT_EQ(p->nrec(), 1 + 1 + 2 + 1);
  EXPECT_EQ(p->bytes[kPackageKindByte], 0);
  EXPECT_EQ(p->bytes[kPackage3DByte], 0);
  EXPECT_EQ(p->layer(), 7);
  EXPECT_EQ(p->group(), 3);
  EXPECT_EQ(p->flag(), 0);
  // Members in drawing order, neither selected nor carrying undo levels.
  EXPECT_EQ(p[1].type(), OBJ_LINE);
  EXPECT_EQ(p[1].Get<double>(24), 1.0);
  EXPECT_EQ(p[2].type(), OBJ_CIRCLE);
  EXPECT_EQ(p[4].type(), OBJ_LINE);
  EXPECT_EQ(p[4].Get<double>(24), 3.0);
  for (int i : {1, 2, 4}) {
    EXPECT_EQ(p[i].flag() & kFlagSelected, 0);
    EXPECT_EQ(p[i].creundo(), 0);
  }
  EXPECT_EQ(h.LinesAt(5), 1);
  EXPECT_EQ(h.doc().selected_count(), 0);

  h.doc().OnEditUndo();
  h.doc().Compact();
  EXPECT_EQ(Sorted(Contents(h.doc())), before);
  EXPECT_TRUE(Packages().empty());
}

TEST_F(PackageTest, RefusalsAndWhatCountsAsTwoOrThreeDimensional) {
  struct Case {
    const char* name;
    // Plain function pointers; the unary + turns the lambda without captures into one, so it fits
    // beside the named functions.
    std::vector<int (*)(document::COrvaneDoc&)> figures;
    int message;  // 0: packaged
    int members;  // top-level primitives inside the package
  };
  auto line = [](document::COrvaneDoc& d) { return d.AddLine(0, 0, 1, 0, 0, 0); };
  // A 3D line does not mix with 2D lines, whereas an ellipse counts as 2D. An embedded item is not
  // packed: alone it leaves nothing to pack, beside a line it stays outside and the package gets
  // one member.
  const Case cases[] = {
      {"lines and a 3D line", {+line, +line, &Add3DLine}, CPKpack::kMessageMixed, 0},
      {"lines and an ellipse", {+line, &AddEllipse}, 0, 2},
      {"an embedded item only", {&AddRectItem}, CPKpack::kMessageNothing, 0},
      {"an embedded item and a line", {&AddRectItem, +line}, 0, 1},
  };
  for (const Case& c : cases) {
    EditHarness h;
    for (auto add : c.figures) add(h.doc());
    const int before = h.LiveCount();
    h.doc().SelectAll(1, 0, 1);
    h.doc().CountSelected();
    ASSERT_TRUE(h.StartMenu(kPack)) << c.name;
    const auto live = h.Live();
    int packages = 0;
    for (const PrimitiveRecord* p : live) {
      if (p->type() != OBJ_PACKAGE) continue;
      ++packages;
      int members = 0;
      // The walk goes from primitive to primitive and not from record to record, so a member of
      // several records counts once.
      for (PrimitiveSpan m : WalkMembers(p, 0, p->nrec())) {
        (void)m;
        ++members;
      }
      EXPECT_EQ(members, c.members) << c.name;
    }
    if (c.message) {
      EXPECT_EQ(h.user().messages.size(), 1u) << c.name;
      EXPECT_EQ(h.last_message(), platform::MessageText(c.message)) << c.name;
      EXPECT_EQ(packages, 0) << c.name;
      EXPECT_EQ(h.LiveCount(), before) << c.name;
    } else {
      EXPECT_TRUE(h.user().messages.empty()) << c.name;
      EXPECT_EQ(packages, 1) << c.name;
      // The members leave the top level and the package joins it. For the embedded item and the
      // line this is 2 - 1 + 1 = 2.
      EXPECT_EQ(h.LiveCount(), before - c.members + 1) << c.name;
    }
    // A refusal drops the selection just as a success does.
    EXPECT_EQ(h.doc().selected_count(), 0) << c.name;
  }
}

TEST_F(PackageTest, OnePackageIsRefusedTwoArePackagedTogether) {
  h.doc().AddLine(0, 0, 1, 0, 0, 0);
  h.Select(0);
  ASSERT_TRUE(h.StartMenu(kPack));
  ASSERT_EQ(Packages().size(), 1u);
  // One package alone.
  h.doc().Compact();
  SelectAll();
  ASSERT_TRUE(h.StartMenu(kPack));
  EXPECT_EQ(h.last_message(), platform::MessageText(CPKpack::kMessageOnlyPackage));
  ASSERT_EQ(Packages().size(), 1u);
  // With a second package: one package holding both.
  h.doc().AddLine(0, 9, 1, 9, 0, 0);
  h.doc().Compact();
  h.doc().SelectAll(0, 0, 1);
  // After Compact the new line is the last primitive and one record long, so its index is
  // used_count() - 1.
  h.Select(h.doc().used_count() - 1);
  ASSERT_TRUE(h.StartMenu(kPack));
  h.doc().Compact();
  ASSERT_EQ(Packages().size(), 2u);
  SelectAll();
  ASSERT_TRUE(h.StartMenu(kPack));
  const auto outer = Packages();
  ASSERT_EQ(outer.size(), 1u);
  // Each inner package has a head and one line, 2 records, which puts the inner heads at 1 and 3
  // behind the outer one.
  EXPECT_EQ(outer[0]->nrec(), 1 + 2 + 2);
  EXPECT_EQ(outer[0][1].type(), OBJ_PACKAGE);
  EXPECT_EQ(outer[0][3].type(), OBJ_PACKAGE);
}

TEST_F(PackageTest, TooManyRecordsKeepsTheTextOfTheMessage) {
  // 65535 records are refused, the header included.
  for (int i = 0; i < CPKpack::kMaxPackageRecords; ++i) h.doc().AddLine(0, i, 1, i, 0, 0);
  SelectAll();
  ASSERT_TRUE(h.StartMenu(kPack));
  EXPECT_EQ(h.last_message(), platform::MessageText(CPKpack::kMessageTooMany));
  // The figure belongs to the message text and is separate from the constant used above.
  EXPECT_NE(h.last_message().find("65000"), std::string::npos);
  EXPECT_TRUE(Packages().empty());
  EXPECT_EQ(h.LiveCount(), CPKpack::kMaxPackageRecords);
}

TEST_F(PackageTest, AFailedGrowthRedrawsTheSelectionAndBeeps) {
  for (int i = 0; i < 4; ++i) h.doc().AddLine(0, i, 1, i, 0, 0);
  // The array cannot grow beyond what it holds now.
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  h.doc().ResizePrimitiveArray(8);
  // Four lines take 4 of the 8 records. The package needs 5 more, its head and four members, and 9
  // is beyond the limit.
  h.doc().SetRecordLimitForTesting(8);
  h.app().settings.KeepSel = 1;
  SelectAll();
  const std::size_t drawn_before = h.drawn.calls.size();
  ASSERT_TRUE(h.StartMenu(kPack));
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_TRUE(Packages().empty());
  EXPECT_EQ(h.LiveCount(), 4);
  // The erased selection is drawn again and stays selected.
  EXPECT_GT(h.drawn.calls.size(), drawn_before);
  EXPECT_EQ(h.doc().selected_count(), 4);
}

TEST_F(PackageTest, ACurveAndItsPolylineKeepANewCommonNumber) {
  std::vector<double> xs = {0, 10, 20, 30}, ys = {0, 10, 0, 10};
  std::vector<PrimitiveRecord> r(xs.size());
  const int n = h.doc().MakePolyline(r.data(), 4, xs.data(), ys.data(), 2, 0, 0, 0, 0);
  r[0].bytes[19] = 4;  // divisions per span
  h.doc().AddPrimitive(n, r.data());
  h.doc().RegenerateCurves(0);
  h.doc().Compact();
  int curve = -1, generated = -1;
  for (PrimitiveSpan p : WalkLivePrimitives(h.doc().records(), h.doc().used_count())) {
    const PrimitiveRecord& x = h.doc().records()[p.index];
    // A 1 in byte 16 marks the polyline generated from the curve; the other polyline is the curve.
    if (x.type() == OBJ_POLYLINE) (x.bytes[16] == 1 ? generated : curve) = p.index;
  }
  ASSERT_GE(curve, 0);
  ASSERT_GE(generated, 0);
  // This number ties the curve to its generated polyline. It must not be 0, or the comparisons at
  // the end would prove nothing.
  const int old = h.doc().records()[curve].Get<std::uint16_t>(kPackageRefNoByte);
  ASSERT_NE(old, 0);
  SelectAll();
  ASSERT_TRUE(h.StartMenu(kPack));
  const auto packages = Packages();
  ASSERT_EQ(packages.size(), 1u);
  std::vector<int> numbers;
  for (PrimitiveSpan m : WalkMembers(packages[0], 0, packages[0]->nrec()))
    numbers.push_back(packages[0][m.index].Get<std::uint16_t>(kPackageRefNoByte));
  ASSERT_EQ(numbers.size(), 2u);
  // Both members must change together: equal numbers keep the pair linked, and a number other than
  // `old` shows that a new one was given.
  EXPECT_EQ(numbers[0], numbers[1]);
  EXPECT_NE(numbers[0], 0);
  EXPECT_NE(numbers[0], old);
}

TEST_F(PackageTest, UnpackTakesOneLevelApartAndUndoRestoresIt) {
  h.doc().AddLine(0, 1, 1, 1, 0, 0);
  h.doc().AddLine(0, 2, 1, 2, 0, 0);
  SelectAll();
  ASSERT_TRUE(h.StartMenu(kPack));
  h.doc().AddLine(0, 3, 1, 3, 0, 0);
  h.doc().Compact();
  SelectAll();
  ASSERT_TRUE(h.StartMenu(kPack));  // a package of a package and a line
  h.doc().Compact();
  const std::vector<std::string> packed = Sorted(Contents(h.doc()));
  const int steps = h.undo_steps();
  h.app().settings.KeepSel = 1;
  SelectAll();
  ASSERT_TRUE(h.StartMenu(kUnpack));
  EXPECT_EQ(h.undo_steps(), steps + 1);
  const auto live = h.Live();
  // The outer package held the inner one and a line. Only the outer level opens, so the two inner
  // lines do not show up as live primitives.
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0]->type(), OBJ_PACKAGE);  // the inner package stays
  EXPECT_EQ(live[1]->type(), OBJ_LINE);
  EXPECT_EQ(h.doc().selected_count(), 2);  // the members, selected ("KeepSel")
  h.doc().OnEditUndo();
  h.doc().Compact();
  EXPECT_EQ(Sorted(Contents(h.doc())), packed);
}

TEST_F(PackageTest, UnpackLeavesGeneratedPackagesAsTheyAre) {
  PrimitiveRecord r[2] = {};
  r[0].set_type(OBJ_PACKAGE);
  r[0].set_nrec(2);
  // The pack command writes 0 in this byte; with another kind the unpack command leaves the
  // package whole.
  r[0].bytes[kPackageKindByte] = 3;  // a dimension's
  r[1].set_type(OBJ_LINE);
  r[1].set_nrec(1);
  h.doc().AddPrimitive(2, r);
  SelectAll();
  ASSERT_TRUE(h.StartMenu(kUnpack));
  const auto live = h.Live();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]->type(), OBJ_PACKAGE);
  EXPECT_EQ(live[0]->nrec(), 2);
}

TEST_F(PackageTest, WithoutASelectionTheNextOneIsAskedFor) {
  h.doc().AddLine(0, 1, 1, 1, 0, 0);
  ASSERT_TRUE(h.StartMenu(kPack));
  EXPECT_TRUE(h.Running());
  // The selection comes back; without "KeepSel" the next one is asked for.
  h.Select(0);
  // The 1 reports a finished selection: the command packs it and then waits for another.
  h.app().current_command()->OnSelectionDone(1, &h.view());
  h.RunUntilIdle();
  EXPECT_EQ(Packages().size(), 1u);
  EXPECT_TRUE(h.Running());
  // The 2 ends the waiting command, without a further package being asked for.
  h.app().current_command()->OnSelectionDone(2, &h.view());
  h.RunUntilIdle();
  EXPECT_FALSE(h.Running());
}

}  // namespace
}  // namespace commands::edit::testing
