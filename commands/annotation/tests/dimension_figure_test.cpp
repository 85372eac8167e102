/*
 * Checks dimension figures at two levels. The first tests call the builder directly on a bound
 * ClassicDimension: Prepare sets figure mode and a kind, a build call writes a figure with its
 * sub-records and then a package into PreviewRecords, and the tests read the fields back. The
 * later tests start the dimension command from its menu with settings written to the profile,
 * script the clicks and count the records in the drawing. Both levels hold to one rule: a figure
 * and its package share a reference number, lie next to each other, and are added and undone
 * together.
 */
#include "commands/annotation/dimension_figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "commands/annotation/arrow_command.h"
#include "commands/annotation/dimension_command.h"
#include "commands/annotation/tests/fake_dimension_host.h"
#include "commands/draw/tests/draw_test_support.h"
#include "document/orvane_doc.h"
#include "document/recording_view.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "platform/settings_store.h"

namespace commands::annotation {
namespace {

namespace dim = document::dim;
namespace tf = geometry::fields::text;
namespace pkg = geometry::fields::package;
using geometry::PrimitiveRecord;

class FigureFixture : public ::testing::Test {
 protected:
  FigureFixture() {
    d.Bind(&h.doc(), &host);
    // End mark type 3 becomes style 1 and takes Size1 for both sizes. Size2 differs from Size1 so
    // that a mix-up would show.
    d.settings.Type2_O = 3;
    d.settings.Size1 = 20;
    d.settings.Size2 = 10;
    d.settings.Rise = 5;
    d.settings.LFlag1 = 0;
    d.settings.LFlag2 = 0;
    d.settings.LFlag3 = 0;
    d.settings.Decimal = 0;
    // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(d.AllocBuffers());
  }

  // PrepareDimension takes no arguments, so mode and kind must be in params before it runs.
  void Prepare(int kind) {
    d.params.Mode = kFigureMode;
    d.params.Kind = kind;
    d.PrepareDimension();
  }
  // Returns null when the preview holds no figure. The pointer leads into PreviewRecords, so tests
  // ask for it again after each build.
  const PrimitiveRecord* Head() {
    const int at = FigureInPreview(d);
    return at < 0 ? nullptr : &d.PreviewRecords[at];
  }
  // The package behind the figure at the head.
  const PrimitiveRecord* PackageOf(const PrimitiveRecord* head) { return head + head->nrec(); }
  // Part numbers are offsets from the head and negative for a missing part. The length passed on
  // is what remains of the figure, so reading the text stops before the package.
  std::string ValueText(const PrimitiveRecord* head) {
    const DimensionParts parts = FindDimensionParts(head, head->nrec());
    if (parts.text < 0) return "";
    return geometry::ReadTextString(head + parts.text, head->nrec() - parts.text);
  }
  int CountIn(const PrimitiveRecord* package, int type) {
    int n = 0;
    // Starts at 1 because nrec counts the package's own header record too.
    for (int i = 1; i < package->nrec(); ++i) n += package[i].type() == type;
    return n;
  }
  // The returned record index is what PickedIndex or a scripted pick expects.
  int AddCircle(double x, double y, double r) { return h.doc().AddCircle(x, y, r, 0, 0); }
  int AddArc(double x, double y, double r, double s, double e) {
    return h.doc().AddArc(x, y, r, s, e, 0, 0);
  }

  command::testing::CommandHarness h;
  testing::FakeDimensionHost host;
  // Bound to the document in h and to host, so it is declared after both and destroyed before
  // them.
  ClassicDimension d;
};

TEST(FigureCodes, KindCodesAndEndMarks) {
  DimensionParams p;
  // Indexed by kind. Kinds 0 to 4 are the linear ones and share code 1.
  const int expected[13] = {1, 1, 1, 1, 1, 6, 1, 1, 4, 5, 3, 3, 3};
  for (int kind = 0; kind <= 12; ++kind) EXPECT_EQ(GetFigureKindCode(kind, p), expected[kind]);
  // Yonly moves the linear kinds from code 1 to 2, while the arc length, kind 5, keeps its 6.
  p.Yonly = 1;
  for (int kind = 0; kind <= 4; ++kind) EXPECT_EQ(GetFigureKindCode(kind, p), 2);
  EXPECT_EQ(GetFigureKindCode(5, p), 6);

  struct Case {
    int type2;
    double s1, s2;
    int style;
    // The sizes the mark ends up with, as opposed to s1 and s2, which go in.
    double r1, r2;
  };
  // Types 0, 1, 2 and 9 keep both sizes; the others use the first for both ends, so type 5 with 20
  // and 9 gives 20 and 20. A required size of 0 gives no mark at all: type 9 with 20 and 0, or
  // type 3 with 0 and 10. Types outside 0 to 11 also give none.
  const Case cases[] = {
      {0, 20, 10, 5, 20, 10}, {0, 20, 0, 0, 0, 0},  // two sizes needed
      {1, 20, 10, 6, 20, 10}, {2, 20, 10, 7, 20, 10},  {3, 20, 0, 1, 20, 20},
      {4, 20, 0, 2, 20, 20},  {5, 20, 9, 3, 20, 20},   {6, 20, 0, 8, 20, 20},
      {7, 20, 0, 9, 20, 20},  {8, 20, 0, 10, 20, 20},  {9, 20, 10, 4, 20, 10},
      {9, 20, 0, 0, 0, 0},    {10, 20, 0, 11, 20, 20}, {11, 20, 0, 12, 20, 20},
      {12, 20, 10, 0, 0, 0},  {3, 0, 10, 0, 0, 0},     {-1, 20, 10, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const FigureEndMarks m = GetFigureEndMarks(c.type2, c.s1, c.s2);
    EXPECT_EQ(m.style, c.style) << c.type2;
    EXPECT_EQ(m.present, c.style ? 1 : 0) << c.type2;
    EXPECT_EQ(m.size1, c.r1) << c.type2;
    EXPECT_EQ(m.size2, c.r2) << c.type2;
  }
}

TEST_F(FigureFixture, LinearFigureHeaderSubRecordsAndPackage) {
  h.doc().AddLine(0, 0, 1, 1, 0, 0);
  h.doc().RecordAt(0)->set_linkno(1);  // link 1 is taken
  // Lets the value text take its own colour and width, 5 and 3, which are checked below in both
  // the figure and the package.
  d.settings.AtribC = 1;
  d.settings.CColor = 5;
  d.settings.CWidth = 3;
  d.settings.NType = 1;
  // Switches on the gap of 40 between the measured point and the start of its extension line.
  d.settings.LFlag3 = 1;
  d.settings.Length3 = 40;
  Prepare(2);
  d.Pick1 = {0, 0};
  d.Pick2 = {1000, 0};
  // The final 1 asks for a finished build, which searches for free link and reference numbers. A
  // rubber band passes 0.
  BuildFigure(d, {500, 300}, 1, 1);
  const PrimitiveRecord* head = Head();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(Get(head, dim::dimid), 1);
  // Compares the whole flag word, so no other bit may be set.
  EXPECT_EQ(Get(head, dim::dimflag), dim::kWideUpright);
  EXPECT_EQ(Get(head, dim::dimflag2), 2);
  // Style 1 at both ends comes from end mark type 3, as in the table of the test above.
  EXPECT_EQ(Get(head, dim::arrowstyle1), 1);
  EXPECT_EQ(Get(head, dim::arrowdir1), 1);
  EXPECT_EQ(Get(head, dim::arrowstyle2), 1);
  EXPECT_EQ(Get(head, dim::arrowdir2), 1);
  EXPECT_EQ(Get(head, dim::textpos), 51);
  EXPECT_EQ(head->linkno(), 2);
  EXPECT_EQ(Get(head, dim::refno), 1);
  EXPECT_DOUBLE_EQ(Get(head, dim::textgap), 5);
  const DimensionParts parts = FindDimensionParts(head, head->nrec());
  // The sub-records follow the head in this order: dimension line at 1, extension lines at 2 and
  // 3, the record with the end mark sizes at 4, the text at 5. A linear figure has no arc part,
  // hence -1 for dima.
  ASSERT_EQ(parts.diml, 1);
  EXPECT_EQ(parts.dima, -1);
  ASSERT_EQ(parts.extl1, 2);
  ASSERT_EQ(parts.extl2, 3);
  ASSERT_EQ(parts.text, 5);
  // E1, E2 on the dimension line; P1, P2 the measured points with the gap.
  const PrimitiveRecord* diml = head + parts.diml;
  EXPECT_NEAR(diml->Get<double>(dim::kX1), 0, 1e-9);
  EXPECT_NEAR(diml->Get<double>(dim::kY1), 300, 1e-9);
  EXPECT_NEAR(diml->Get<double>(dim::kX2), 1000, 1e-9);
  EXPECT_NEAR(diml->Get<double>(dim::kY2), 300, 1e-9);
  // The figure stores the measured point and the gap separately, so the point stays at (1000, 0)
  // and is not moved by the 40.
  EXPECT_DOUBLE_EQ(head[parts.extl2].Get<double>(dim::kEX), 1000);
  EXPECT_DOUBLE_EQ(head[parts.extl2].Get<double>(dim::kEY), 0);
  EXPECT_DOUBLE_EQ(head[parts.extl1].Get<double>(dim::kOffset), 40);
  EXPECT_DOUBLE_EQ(head[4].Get<double>(dim::kW1), 20);
  EXPECT_DOUBLE_EQ(head[4].Get<double>(dim::kL1), 20);
  const PrimitiveRecord* text = head + parts.text;
  EXPECT_EQ(ValueText(head), "1000");
  EXPECT_EQ(text->linkno(), 2);
  EXPECT_EQ(text->color(), 5);
  EXPECT_EQ(text->width(), 3);
  // The package follows with the figure's reference number; its extension
  // line starts at the gap from the measured point.
  const PrimitiveRecord* package = PackageOf(head);
  ASSERT_EQ(package->type(), geometry::OBJ_PACKAGE);
  EXPECT_EQ(Get(package, pkg::packageid), 3);
  EXPECT_EQ(Get(package, pkg::refno), 1);
  // The package holds finished geometry instead: the line for the point (1000, 0) starts 40
  // towards the dimension line, at (1000, 40).
  bool gap_line = false;
  for (int i = 1; i < package->nrec(); ++i) {
    const PrimitiveRecord& r = package[i];
    if (r.type() == geometry::OBJ_NUMTEXT) {
      EXPECT_EQ(r.color(), 5);
      EXPECT_EQ(r.width(), 3);
    }
    if (r.type() == geometry::OBJ_LINE && std::fabs(r.Get<double>(16) - 1000) < 1e-9 &&
        std::fabs(r.Get<double>(24) - 40) < 1e-9)
      gap_line = true;
  }
  EXPECT_TRUE(gap_line);
  EXPECT_EQ(CountIn(package, geometry::OBJ_POINT), 2);
  // Final builds raise the numbers.
  EXPECT_EQ(d.NextLinkNumber, 3);
  EXPECT_EQ(d.NextRefNo, 2);
}

TEST_F(FigureFixture, RubberBandNeitherSearchesNorRaisesTheNumbersNorKeepsTheText) {
  h.doc().AddLine(0, 0, 1, 1, 0, 0);
  h.doc().RecordAt(0)->set_linkno(1);
  // These two settings appear as two flag bits, but only in a finished build.
  d.settings.FreeTextPos = 1;
  d.settings.NoAssociate = 1;
  Prepare(2);
  d.Pick1 = {0, 0};
  d.Pick2 = {1000, 0};
  BuildFigure(d, {500, 300}, 1, 0);
  ASSERT_NE(Head(), nullptr);
  // Link 1 is in use by the line above, yet the rubber band carries it, because it makes no
  // search.
  EXPECT_EQ(Head()->linkno(), 1);
  EXPECT_EQ(Get(Head(), dim::dimflag) & (dim::kKeepText | 0x01), 0);
  EXPECT_EQ(d.NextLinkNumber, 1);
  BuildFigure(d, {500, 300}, 1, 1);
  EXPECT_EQ(Get(Head(), dim::dimflag) & (dim::kKeepText | 0x01), dim::kKeepText | 0x01);
  EXPECT_EQ(Head()->linkno(), 2);
  // A finished build takes new numbers each time, even when the one before was not committed: link
  // 3 and reference 2 here.
  BuildFigure(d, {500, 300}, 1, 1);
  EXPECT_EQ(Head()->linkno(), 3);
  EXPECT_EQ(Get(Head(), dim::refno), 2);
}

// A measured length between whole millimetres shows rounded half away
// from zero to the figure's decimals, never cut off.
TEST_F(FigureFixture, LinearValueIsRoundedToItsDecimals) {
  struct Case {
    double length;
    int decimals;
    const char* shown;
  };
  // 1234.5 is the telling case, since rounding half to even would give 1234. With 999.5 the carry
  // adds a digit.
  for (const Case& c : {Case{1234.5, 0, "1235"}, Case{1234.4, 0, "1234"}, Case{999.5, 0, "1000"},
                        Case{1234.56, 1, "1234.6"}, Case{1234.54, 1, "1234.5"}}) {
    SCOPED_TRACE(c.shown);
    // Set before Prepare on each pass, as the other settings are.
    d.settings.Decimal = c.decimals;
    Prepare(2);
    d.Pick1 = {0, 0};
    d.Pick2 = {c.length, 0};
    BuildFigure(d, {500, 300}, 1, 0);
    ASSERT_NE(Head(), nullptr);
    EXPECT_EQ(ValueText(Head()), c.shown);
  }
}

TEST_F(FigureFixture, ArcAndAngleValues) {
  // A factor of 2 halves lengths and leaves angles alone. The quarter arc of radius 1000 is about
  // 1570.8 long and shows as 785.4, while its angle stays 90.
  h.doc().text_values().annotation_factor = 2;
  struct Case {
    int kind;
    bool circle;
    double value;
  };
  const double arc_length = 90 * 1000 * 3.14159265358979323846 / 180;
  const Case cases[] = {
      {12, true, 360},               // an angle is not scaled
      {12, false, 90},
      {5, false, arc_length / 2},    // an arc length is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    h.doc().InitDrawingData(30000);
    // A full circle counts as 360 degrees and the arc runs from 0 to 90.
    d.PickedIndex = c.circle ? AddCircle(0, 0, 1000) : AddArc(0, 0, 1000, 0, 90);
    d.PickedSegment = 0;
    Prepare(c.kind);
    BuildFigure(d, {1500, 1500}, 1, 1);
    const PrimitiveRecord* head = Head();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(Get(head, dim::dimid), c.kind == 5 ? 6 : 3);
    const DimensionParts parts = FindDimensionParts(head, head->nrec());
    // Arc and angle figures have a dima part, which the linear figure above lacks.
    ASSERT_GT(parts.dima, 0);
    EXPECT_NEAR(Get(head + parts.text, tf::value), c.value, 1e-6);
  }
}

TEST_F(FigureFixture, DegenerateFiguresAreNotBuilt) {
  Prepare(2);
  d.Pick1 = d.Pick2 = {100, 100};
  // A return other than 0 does not prove that there is a figure; the head has to be looked for.
  EXPECT_EQ(BuildFigure(d, {500, 300}, 1, 1), 1);  // only the measured line
  EXPECT_EQ(Head(), nullptr);
  // An angle whose first end lies on its centre.
  Prepare(10);
  d.Pick1 = {0, 0};
  d.Pick2 = {0, 0};
  EXPECT_EQ(BuildFigure(d, {100, 100}, 1, 1), 0);
  EXPECT_EQ(Head(), nullptr);
}

TEST_F(FigureFixture, WithoutKeepThePackageShowsNoValue) {
  Prepare(4);
  d.TextPlacing = 1;
  d.Points = {{0, 0}, {1000, 0}};
  d.BasePoints = d.Points;
  // PointCount is the index of the segment's first point, so 0 means the segment from Points[0] to
  // Points[1].
  d.PointCount = 0;
  int pos = 0;
  // The 0 before the last argument leaves the value out: the figure is flagged kNoText and the
  // package gets no number text. The second build passes 1 and has one.
  BuildChainFigure(d, &pos, {500, 100}, 0, 1);
  const PrimitiveRecord* head = Head();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(Get(head, dim::dimflag) & dim::kNoText, dim::kNoText);
  EXPECT_EQ(CountIn(PackageOf(head), geometry::OBJ_NUMTEXT), 0);
  // Placed above the segment: sector 1, code 51; below it: code 19.
  EXPECT_EQ(Get(head, dim::textpos), 51);
  // Set back to 0 so that the second build starts from the same place as the first.
  pos = 0;
  BuildChainFigure(d, &pos, {500, -100}, 1, 1);
  EXPECT_EQ(Get(Head(), dim::textpos), 19);
  EXPECT_EQ(CountIn(PackageOf(Head()), geometry::OBJ_NUMTEXT), 1);
}

TEST_F(FigureFixture, GapLongerThanItsExtensionLineIsDropped) {
  d.settings.LFlag3 = 1;
  // The extension line runs from y 0 to y 300, so a gap of 500 would begin past its end. The
  // stored offset becomes 0 and is not shortened to 300.
  d.settings.Length3 = 500;
  Prepare(2);
  d.Pick1 = {0, 0};
  d.Pick2 = {1000, 0};
  BuildFigure(d, {500, 300}, 1, 1);
  const PrimitiveRecord* head = Head();
  ASSERT_NE(head, nullptr);
  const DimensionParts parts = FindDimensionParts(head, head->nrec());
  EXPECT_DOUBLE_EQ(head[parts.extl1].Get<double>(dim::kOffset), 0);
}

TEST_F(FigureFixture, ChainValueFitAndChainFlags) {
  Prepare(1);
  d.params.ExtensionMode = 1;
  d.TextPlacing = 0;
  // Points lie on the dimension line at y 500 and BasePoints are the measured points below them,
  // index for index, so both lists need the same length.
  d.Points = {{0, 500}, {1000, 500}, {0, 500}, {1000, 500}, {5000, 500}};
  d.BasePoints = {{0, 0}, {1000, 0}, {0, 0}, {1000, 0}, {5000, 0}};
  d.ChainTextCount = 4;
  d.PointCount = 2;
  // "1000" is 400 long: fits the 1000 of the segment.
  EXPECT_EQ(ChainTextFits(d, {}), 1);
  // The value goes to the middle of the segment, halfway between 0 and 1000.
  EXPECT_DOUBLE_EQ(host.last.x, 500);
  const PrimitiveRecord* head = Head();
  ASSERT_NE(head, nullptr);
  // Segment 2 of a chain of 4 points leaves its second line to segment 3.
  EXPECT_EQ(Get(head, dim::dimflag) & dim::kPointOnly2, dim::kPointOnly2);
  // Segment 3 is the last one and has no successor to draw a shared line, so it keeps both of its
  // own.
  d.PointCount = 3;
  EXPECT_EQ(ChainTextFits(d, {}), 1);
  EXPECT_EQ(Get(Head(), dim::dimflag) & (dim::kPointOnly1 | dim::kPointOnly2), 0);
  // A segment shorter than its value does not fit.
  d.Points[4] = {1200, 500};
  EXPECT_EQ(ChainTextFits(d, {}), 0);
}

TEST_F(FigureFixture, CommitAddsFigureAndPackageTogether) {
  Prepare(2);
  d.Pick1 = {0, 0};
  d.Pick2 = {1000, 0};
  d.Pick3 = {500, 300};
  // The ends of the dimension line at y 300, set by hand because no clicks lead up to this step.
  d.Points = {{0, 300}, {1000, 300}};
  d.TextPlacing = 1;  // the value position step builds the figure alone
  BuildFigure(d, {500, 400}, 1, 1);
  ASSERT_EQ(d.CommitBuffer(0), 1);
  std::vector<int> types;
  for (geometry::PrimitiveSpan p :
       geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
    types.push_back(h.doc().RecordAt(p.index)->type());
  // Exactly two primitives, the figure first: its package is expected right behind it.
  EXPECT_EQ(types, (std::vector<int>{geometry::OBJ_DIM, geometry::OBJ_PACKAGE}));
  // Looks the package up by reference number 1, the first one given out in an empty drawing.
  EXPECT_EQ(h.doc().FindDimensionPackage(1, 0) >= 0, true);
  // One undo step takes both.
  h.doc().OnEditUndo();
  int live = 0;
  for (geometry::PrimitiveSpan p :
       geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
    live += p.index >= 0;
  EXPECT_EQ(live, 0);
}

// ----- The command in figure mode.

class FigureCommandTest : public ::testing::Test {
 protected:
  FigureCommandTest() { Reset(); }
  ~FigureCommandTest() override { platform::SetAppProfile(nullptr); }

  // The app profile belongs to the old harness, so it is cleared before that harness is destroyed.
  // Commands are registered before CreateCommands, which builds them, and the new profile goes in
  // last.
  void Reset() {
    platform::SetAppProfile(nullptr);
    harness_.reset();
    harness_ = std::make_unique<draw::testing::DrawHarness>();
    RegisterAnnotationCommands();
    h().app().CreateCommands();
    platform::SetAppProfile(&h().profile());
  }
  draw::testing::DrawHarness& h() { return *harness_; }
  // Null when no command runs or when the current one is not a dimension command.
  CDimension* Running() { return dynamic_cast<CDimension*>(h().app().current_command()); }

  // The settings are written before the menu command, so that the dialog starts from them and OK
  // accepts them unchanged. The parameter fixed sets LFlag1 and LFlag3 together, with lengths of
  // 0.
  CDimension* Start(int kind, int xonly = 0, int fixed = 0, int flag2 = 0) {
    h().profile().WriteInt("Dimension", "Mode", 1);
    h().profile().WriteInt("Dimension", "Type1_O", kind);
    h().profile().WriteInt("Dimension", "Type2_O", 3);
    h().profile().WriteInt("Dimension", "LFlag1", fixed);
    h().profile().WriteInt("Dimension", "LFlag2", flag2);
    h().profile().WriteInt("Dimension", "LFlag3", fixed);
    h().profile().WriteInt("Dimension", "Xonly", xonly);
    h().profile().WriteInt("Dimension", "Yonly", 0);
    h().profile().WriteInt("Dimension", "Plotsize", 0);
    h().app().WriteProfileDouble("Dimension", "Length1", 0);
    h().app().WriteProfileDouble("Dimension", "Length3", 0);
    h().app().WriteProfileDouble("Dimension", "Length1C", 0);
    h().app().WriteProfileDouble("Dimension", "Length3C", 0);
    EXPECT_TRUE(h().app().OnMenuCommand(CDimension::kCommandId));
    h().RunUntilIdle();
    h().DialogOk();
    return Running();
  }
  int Count(int type) {
    int n = 0;
    for (const PrimitiveRecord* r : h().Live()) n += r->type() == type;
    return n;
  }
  int Figures() { return Count(geometry::OBJ_DIM); }
  // Every figure is followed by its own package.
  void ExpectPackagesFollow() {
    const std::vector<const PrimitiveRecord*> live = h().Live();
    for (std::size_t i = 0; i < live.size(); ++i) {
      if (live[i]->type() != geometry::OBJ_DIM) continue;
      // Stops before live[i + 1] is read when a figure is the last primitive in the drawing.
      ASSERT_LT(i + 1, live.size());
      EXPECT_EQ(live[i + 1]->type(), geometry::OBJ_PACKAGE);
      EXPECT_EQ(Get(live[i + 1], pkg::refno), Get(live[i], dim::refno));
    }
  }
  // The pick has to be scripted before the click that uses it.
  void PickAt(double x, double y, int index) {
    h().ScriptPick(x, y, index);
    h().ClickAt(x, y);
  }

  std::unique_ptr<draw::testing::DrawHarness> harness_;
};

TEST_F(FigureCommandTest, FreeTextLinearFigureIsOneUndoStep) {
  CDimension* cmd = Start(2);
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->Mode, kFigureMode);
  // Read after the start, so that only steps added by the clicks are counted.
  const int steps = h().undo_steps();
  h().ClickAt(0, 0);
  h().ClickAt(10000, 0);
  EXPECT_NE(cmd->request().rubber_records, nullptr);
  h().MoveAt(5000, 700);  // the rubber band builds the figure
  // The moving figure exists only in the rubber band; the drawing gets it with the next click.
  EXPECT_EQ(Figures(), 0);
  h().ClickAt(5000, 1000);
  EXPECT_EQ(Figures(), 1);
  EXPECT_EQ(Count(geometry::OBJ_PACKAGE), 1);
  EXPECT_EQ(Count(geometry::OBJ_LINE), 0);
  ExpectPackagesFollow();
  EXPECT_EQ(h().undo_steps(), steps + 1);
  // Step 0 means the command is ready for the next dimension.
  EXPECT_EQ(cmd->builder().Step, 0);
  h().doc().OnEditUndo();
  EXPECT_TRUE(h().Live().empty());
}

TEST_F(FigureCommandTest, LockedLinearRefusesPointsWithoutItsAxisLength) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    Reset();
    CDimension* cmd = Start(kind, 1);
    ASSERT_NE(cmd, nullptr);
    h().ClickAt(0, 0);
    const int beeps = h().beeps();
    h().ClickAt(0, 5000);  // on one vertical: no horizontal length
    EXPECT_EQ(h().beeps(), beeps + 1);
    // The refused point leaves the step at 1, so another second point can be given straight away.
    EXPECT_EQ(cmd->builder().Step, 1);
    h().ClickAt(30000, 5000);
    EXPECT_EQ(cmd->builder().Step, 2);
    h().ClickAt(15000, 6000);
    // Kind 2 is finished with the third click and returns to step 0, while the chain of kind 1
    // goes on at step 3 and has added nothing yet.
    EXPECT_EQ(cmd->builder().Step, kind == 2 ? 0 : 3);
    const std::vector<const PrimitiveRecord*> live = h().Live();
    if (kind == 2) {
      ASSERT_EQ(Figures(), 1);
      for (const PrimitiveRecord* r : live) {
        if (r->type() == geometry::OBJ_DIM) {
          // The axis lock turns the linear code 1 into 2.
          EXPECT_EQ(Get(r, dim::dimid), 2);
        }
      }
    }
  }
}

TEST_F(FigureCommandTest, ChainOfFiguresTakesConsecutiveNumbers) {
  CDimension* cmd = Start(1);
  ASSERT_NE(cmd, nullptr);
  const int steps = h().undo_steps();
  h().ClickAt(0, 0);
  h().ClickAt(10000, 0);
  h().ClickAt(5000, 1000);
  EXPECT_EQ(cmd->builder().Step, 3);
  h().ClickAt(20000, 0);
  h().ClickAt(30000, 0);
  // Finish the chain from its menu: the values fit and go in at once.
  h().ClickAt(30000, 0, 2);
  h().PickListItem(5);
  // Four points, at 0, 10000, 20000 and 30000, make three segments with one figure each.
  EXPECT_EQ(Figures(), 3);
  EXPECT_EQ(Count(geometry::OBJ_POINT), 0);
  EXPECT_EQ(Count(geometry::OBJ_LINE), 0);
  ExpectPackagesFollow();
  std::vector<int> links;
  for (const PrimitiveRecord* r : h().Live())
    if (r->type() == geometry::OBJ_DIM) links.push_back(r->linkno());
  ASSERT_EQ(links.size(), 3u);
  // Links rise by one from figure to figure, in record order.
  EXPECT_EQ(links[1], links[0] + 1);
  EXPECT_EQ(links[2], links[1] + 1);
  EXPECT_EQ(h().undo_steps(), steps + 1);
  h().doc().OnEditUndo();
  EXPECT_TRUE(h().Live().empty());
}

TEST_F(FigureCommandTest, LockedDiameterOfACircleGoesInOnTheFirstClick) {
  const int circle = h().doc().AddCircle(0, 0, 5000, 0, 0);
  for (int kind : {7, 9}) {
    SCOPED_TRACE(kind);
    // With the axis locked and the length fixed, nothing is left for a second click to decide.
    CDimension* cmd = Start(kind, 1, 1);
    ASSERT_NE(cmd, nullptr);
    // Both passes share one drawing, so figures from the earlier pass have to be discounted.
    const int before = Figures();
    PickAt(5000, 0, circle);
    EXPECT_EQ(Figures(), before + 1);
    EXPECT_EQ(cmd->builder().Step, 0);
    ExpectPackagesFollow();
    cmd->End();
  }
}

TEST_F(FigureCommandTest, ArcFigureOfACircleAndUndoWhileItIsHeld) {
  const int circle = h().doc().AddCircle(0, 0, 5000, 0, 0);
  CDimension* cmd = Start(12);
  ASSERT_NE(cmd, nullptr);
  PickAt(5000, 0, circle);
  EXPECT_EQ(cmd->builder().Step, 1);
  // The circle is held: the drawing may not undo under it.
  const int beeps = h().beeps();
  // Each refused call returns 1 and beeps once, which gives the two beeps counted below.
  EXPECT_EQ(cmd->OnUndo(0), 1);
  EXPECT_EQ(cmd->OnRedo(0), 1);
  EXPECT_EQ(h().beeps(), beeps + 2);
  h().ClickAt(6000, 0);
  EXPECT_EQ(cmd->builder().Step, 2);
  // The middle of the circle's text band at 180 degrees, 10000 above and below.
  EXPECT_DOUBLE_EQ(cmd->builder().Points[0].y - cmd->builder().Points[1].y, 20000);
  h().ClickAt(-6000, 0);
  ASSERT_EQ(Figures(), 1);
  for (const PrimitiveRecord* r : h().Live()) {
    if (r->type() != geometry::OBJ_DIM) continue;
    const DimensionParts parts = FindDimensionParts(r, r->nrec());
    EXPECT_NEAR(Get(r + parts.text, tf::value), 360, 1e-9);
  }
  ExpectPackagesFollow();
}

TEST_F(FigureCommandTest, DirectRadiusAndThreePointAngle) {
  const int circle = h().doc().AddCircle(0, 0, 5000, 0, 0);
  CDimension* cmd = Start(8);
  ASSERT_NE(cmd, nullptr);
  PickAt(5000, 0, circle);
  EXPECT_EQ(cmd->builder().Step, 1);
  h().ClickAt(0, 6000);
  EXPECT_EQ(Figures(), 1);
  cmd->End();
  cmd = Start(10);
  ASSERT_NE(cmd, nullptr);
  h().ClickAt(0, 0);
  // The first click set the centre and this one the start direction, along the x axis.
  h().ClickAt(5000, 0);
  const int beeps = h().beeps();
  h().ClickAt(9000, 0);  // in the start direction
  EXPECT_EQ(h().beeps(), beeps + 1);
  h().ClickAt(0, 5000);
  EXPECT_EQ(cmd->builder().Step, 3);
  h().ClickAt(4000, 4000);
  // Includes the radius figure from the first half of the test.
  EXPECT_EQ(Figures(), 2);
  ExpectPackagesFollow();
}

TEST_F(FigureCommandTest, ChainKindsEndFromTheirMenuWithFiguresOnly) {
  struct Case {
    int kind;
    std::vector<Point> clicks;
    // An upper limit only; the check accepts from 1 up to this number.
    int figures;
  };
  const Case cases[] = {
      {4, {{0, 0}, {10000, 0}, {20000, 0}}, 2},
      {3, {{0, 0}, {10000, 0}, {5000, 1000}, {20000, 0}}, 3},
      {0, {{0, 0}, {10000, 0}, {5000, 1000}, {20000, 0}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Reset();
    // Written after Reset, because the new harness comes with a new profile; Start leaves Length2
    // alone.
    h().app().WriteProfileDouble("Dimension", "Length2", 300);
    CDimension* cmd = Start(c.kind, 0, 0, c.kind == 0 ? 1 : 0);
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->Kind, c.kind);
    const int steps = h().undo_steps();
    for (const Point& p : c.clicks) h().ClickAt(p.x, p.y);
    h().ClickAt(30000, 0, 2);
    ASSERT_FALSE(h().frame().list_menus.empty());
    h().PickListItem(5);
    EXPECT_GE(Figures(), 1);
    EXPECT_LE(Figures(), c.figures);
    EXPECT_EQ(Count(geometry::OBJ_POINT), 0);
    EXPECT_EQ(Count(geometry::OBJ_LINE), 0);
    ExpectPackagesFollow();
    // However many figures the chain produced, ending it costs a single undo step.
    EXPECT_EQ(h().undo_steps(), steps + 1);
    EXPECT_EQ(cmd->builder().TextStepActive, 0);
  }
}

TEST_F(FigureCommandTest, AngleBetweenTwoLines) {
  // The lines lie along the x and y axes, so the angle between them is 90.
  const int first = h().doc().AddLine(0, 0, 10000, 0, 0, 0);
  const int second = h().doc().AddLine(0, 0, 0, 10000, 0, 0);
  CDimension* cmd = Start(11);
  ASSERT_NE(cmd, nullptr);
  PickAt(5000, 0, first);
  PickAt(0, 5000, second);
  EXPECT_EQ(cmd->builder().Step, 2);
  // This click moves the command to step 3, and the next one places the value and adds the figure.
  h().ClickAt(3000, 3000);
  EXPECT_EQ(cmd->builder().Step, 3);
  h().ClickAt(4000, 4000);
  ASSERT_EQ(Figures(), 1);
  for (const PrimitiveRecord* r : h().Live()) {
    if (r->type() != geometry::OBJ_DIM) continue;
    EXPECT_EQ(Get(r, dim::dimid), 3);
    const DimensionParts parts = FindDimensionParts(r, r->nrec());
    EXPECT_NEAR(Get(r + parts.text, tf::value), 90, 1e-9);
  }
  ExpectPackagesFollow();
}

TEST_F(FigureCommandTest, AFullDrawingNeverKeepsAFigureWithoutItsPackage) {
  h().doc().InitDrawingData(1200);
  // Limits the drawing to its present capacity, so it fills up instead of growing.
  h().doc().SetRecordLimitForTesting(h().doc().capacity());
  CDimension* cmd = Start(2);
  ASSERT_NE(cmd, nullptr);
  // The loop ends once the command has stopped itself; 400 is only a bound in case it never does.
  for (int i = 0; i < 400 && Running(); ++i) {
    h().ClickAt(0, i * 10.0);
    h().ClickAt(10000, i * 10.0);
    h().ClickAt(5000, i * 10.0 + 5);
  }
  EXPECT_EQ(Running(), nullptr);
  EXPECT_EQ(h().last_message(), std::string(platform::MessageText(43349)));
  EXPECT_GT(Figures(), 0);
  // Equal counts show that the dimension which no longer fitted left neither half behind.
  EXPECT_EQ(Figures(), Count(geometry::OBJ_PACKAGE));
  ExpectPackagesFollow();
}

}  // namespace
}  // namespace commands::annotation
