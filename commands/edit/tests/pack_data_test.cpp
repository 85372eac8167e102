/*
 * Checks the removal of duplicate primitives at three levels: the pairwise IsDouble functions on
 * hand-built records, the line pass alone on a document, and whole runs of the command through its
 * dialog. The builders at the top write raw records at fixed byte offsets, a head record first and
 * its continuation or member records behind it. The table tests feed these to the functions or to
 * a fresh document, while the PackDataTest cases add them to the harness document, press OK and
 * then look at the live primitives, the profile, the undo steps and the logged progress windows.
 */
#include "commands/edit/pack_data.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/edit/tests/edit_test_support.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "ui/progress_window.h"

namespace commands::edit::testing {
namespace {

using geometry::PrimitiveRecord;
using namespace geometry;  // type codes
using Records = std::vector<PrimitiveRecord>;

constexpr int kPackData = 33052;

// A line fills one record: its two ends in bytes 16 to 47 and the elevation `h` at byte 48. The
// layer number is written as the whole attribute word.
Records LineAt(double x1, double y1, double x2, double y2, double h = 0, int layer = 1) {
  Records r(1);
  r[0].set_type(OBJ_LINE);
  r[0].set_nrec(1);
  r[0].set_attr(static_cast<std::uint16_t>(layer));
  r[0].Set<double>(16, x1);
  r[0].Set<double>(24, y1);
  r[0].Set<double>(32, x2);
  r[0].Set<double>(40, y2);
  r[0].Set<double>(48, h);
  return r;
}

// An arc takes two records: the centre stands in the head, the radius and the two angles in
// degrees in the CMARK record behind it. Circles use the same layout with the angles 0 and 360,
// hence the `type` parameter.
Records ArcAt(double x, double y, double radius, double s, double e, int type = OBJ_ARC) {
  Records r(2);
  r[0].set_type(static_cast<std::uint8_t>(type));
  r[0].set_nrec(2);
  r[0].set_attr(1);
  r[0].Set<double>(16, x);
  r[0].Set<double>(24, y);
  r[1].set_type(CMARK);
  r[1].Set<double>(16, radius);
  r[1].Set<double>(24, s);
  r[1].Set<double>(32, e);
  return r;
}

// A compound of `type` with its members behind its head.
Records Compound(int type, std::vector<Records> members, int byte17 = 0) {
  Records r(1);
  r[0].set_type(static_cast<std::uint8_t>(type));
  r[0].set_attr(1);
  // Loop3D passes 1 here for its closed loops; the other compounds leave it 0.
  r[0].bytes[17] = static_cast<std::uint8_t>(byte17);
  for (Records& m : members) {
    // Members of a polyline, loop or face carry the member flag, those of a package do not. CMARK
    // records are skipped because they continue a primitive and are no heads. In a face the flag
    // reaches the head of each inner loop as well as its lines.
    for (PrimitiveRecord& x : m)
      if (type != OBJ_PACKAGE && x.type() != CMARK) x.set_flag(kFlagMember);
    r.insert(r.end(), m.begin(), m.end());
  }
  // The count includes the head and is known only after the members are appended: two lines give
  // 3, an empty compound gives 1.
  r[0].set_nrec(static_cast<std::uint16_t>(r.size()));
  return r;
}

Records Line3D(double x1, double y1, double z1, double x2, double y2, double z2) {
  Records r(1);
  r[0].set_type(OBJ_3DLINE);
  r[0].set_nrec(1);
  r[0].set_attr(1);
  const double v[6] = {x1, y1, z1, x2, y2, z2};
  // The six coordinates follow each other in bytes 16 to 63, z directly behind x and y.
  for (int k = 0; k < 6; ++k) r[0].Set<double>(16 + 8 * k, v[k]);
  return r;
}

// A closed 3D loop through the points, starting at vertex `first`.
Records Loop3D(std::vector<std::array<double, 3>> p, int first) {
  std::vector<Records> members;
  const int n = static_cast<int>(p.size());
  for (int k = 0; k < n; ++k) {
    // The index wraps around, so the loop closes whatever vertex it starts at. With three points
    // and `first` 2 the segments run 2-0, 0-1, 1-2: the same loop in another member order.
    const auto& a = p[(first + k) % n];
    const auto& b = p[(first + k + 1) % n];
    members.push_back(Line3D(a[0], a[1], a[2], b[0], b[1], b[2]));
  }
  return Compound(OBJ_3DPOLY, members, 1);
}

Records Block(const char* name, double x, double sx) {
  Records r(2);
  r[0].set_type(OBJ_BLOCK);
  r[0].set_nrec(2);
  r[0].set_attr(1);
  // The name is copied without its terminator and ends at the zero bytes of the new record, so it
  // must be shorter than the room behind byte 32.
  std::memcpy(r[0].bytes + 32, name, std::strlen(name));
  r[1].set_type(CMARK);
  r[1].Set<double>(16, x);
  r[1].Set<double>(40, sx);
  r[1].Set<double>(48, 1.0);
  return r;
}

Records Text(document::COrvaneDoc& doc, const char* text, double height) {
  // Sixteen records are working room for MakeText, which returns how many it used; the rest is cut
  // off. A longer text would need a larger buffer here.
  Records r(16);
  const int n = doc.MakeText(r.data(), text, 0, 0, 0);
  r.resize(n);
  // The height is written afterwards, so two texts of one string can differ in nothing but their
  // height.
  r[0].Set<double>(48, height);
  return r;
}

TEST(DuplicateTests, TableOfCases) {
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(100), 1);
  // `exact` switches the tolerance off, `half` allows a distance of 0.5.
  const DuplicateRule exact{false, 0}, half{true, 0.5};
  struct Case {
    const char* name;
    int type;
    Records a, b;
    DuplicateRule rule;
    bool duplicate;
  };
  // The third vertex lies at z = 5, so the loop is not flat at one elevation. The case "another
  // loop" changes just this z to 6 and must not match.
  const std::array<std::array<double, 3>, 3> tri{{{0, 0, 0}, {10, 0, 0}, {0, 10, 5}}};
  std::vector<std::array<double, 3>> loop(tri.begin(), tri.end());
  // The pairs come in twos around a limit where they can, such as ends 0.4 and 0.6 apart under a
  // tolerance of 0.5. Under the exact rule a shift of 1e-12 is already a difference, while a
  // reversed line still counts as the same.
  const Case cases[] = {
      {"the same line", OBJ_LINE, LineAt(0, 0, 10, 0), LineAt(0, 0, 10, 0), exact, true},
      {"B to A over A to B", OBJ_LINE, LineAt(0, 0, 10, 5), LineAt(10, 5, 0, 0), exact, true},
      {"another elevation", OBJ_LINE, LineAt(0, 0, 10, 0, 0), LineAt(0, 0, 10, 0, 3), exact, false},
      {"ends 0.4 away within 0.5", OBJ_LINE, LineAt(0, 0, 10, 0), LineAt(0, 0.4, 10, 0.4), half,
       true},
      {"ends 0.6 away beyond 0.5", OBJ_LINE, LineAt(0, 0, 10, 0), LineAt(0, 0.6, 10, 0.6), half,
       false},
      {"exact means exact", OBJ_LINE, LineAt(0, 0, 10, 0), LineAt(0, 1e-12, 10, 0), exact, false},
      {"the same circle", OBJ_CIRCLE, ArcAt(1, 2, 3, 0, 360, OBJ_CIRCLE),
       ArcAt(1, 2, 3, 0, 360, OBJ_CIRCLE), exact, true},
      {"another radius", OBJ_CIRCLE, ArcAt(1, 2, 3, 0, 360, OBJ_CIRCLE),
       ArcAt(1, 2, 3.5, 0, 360, OBJ_CIRCLE), exact, false},
      {"arcs with other end angles", OBJ_ARC, ArcAt(0, 0, 10, 0, 90), ArcAt(0, 0, 10, 0, 95),
       exact, false},
      // 1 degree x 10 x pi/90 = 0.349; 2 degrees = 0.698.
      {"arc angles weighed within", OBJ_ARC, ArcAt(0, 0, 10, 0, 90), ArcAt(0, 0, 10, 1, 90), half,
       true},
      {"arc angles weighed beyond", OBJ_ARC, ArcAt(0, 0, 10, 0, 90), ArcAt(0, 0, 10, 2, 90), half,
       false},
      {"texts of other heights", OBJ_TEXT, Text(doc, "ABC", 3), Text(doc, "ABC", 5), exact, false},
      {"the same text", OBJ_TEXT, Text(doc, "ABC", 3), Text(doc, "ABC", 3), exact, true},
      {"texts of other strings", OBJ_TEXT, Text(doc, "ABC", 3), Text(doc, "ABD", 3), exact, false},
      {"block names ignore case", OBJ_BLOCK, Block("Door", 5, 1), Block("DOOR", 5, 1), exact,
       true},
      {"blocks of another scale", OBJ_BLOCK, Block("Door", 5, 1), Block("Door", 5, 2), exact,
       false},
      {"polylines of the same lines", OBJ_POLYLINE,
       Compound(OBJ_POLYLINE, {LineAt(0, 0, 1, 0), LineAt(1, 0, 1, 1)}),
       Compound(OBJ_POLYLINE, {LineAt(0, 0, 1, 0), LineAt(1, 1, 1, 0)}), exact, true},
      {"polyline arcs of another radius", OBJ_POLYLINE,
       Compound(OBJ_POLYLINE, {LineAt(0, 0, 1, 0), ArcAt(1, 1, 1, 270, 0)}),
       Compound(OBJ_POLYLINE, {LineAt(0, 0, 1, 0), ArcAt(1, 1, 2, 270, 0)}), exact, false},
      {"polylines of one record", OBJ_POLYLINE, Compound(OBJ_POLYLINE, {}),
       Compound(OBJ_POLYLINE, {}), exact, true},
      {"3D line reversed", OBJ_3DLINE, Line3D(0, 0, 0, 1, 2, 3), Line3D(1, 2, 3, 0, 0, 0), exact,
       true},
      {"3D line elsewhere in z", OBJ_3DLINE, Line3D(0, 0, 0, 1, 2, 3), Line3D(0, 0, 1, 1, 2, 3),
       exact, false},
      {"a loop from another vertex", OBJ_3DPOLY, Loop3D(loop, 0), Loop3D(loop, 2), exact, true},
      {"another loop", OBJ_3DPOLY, Loop3D(loop, 0),
       Loop3D({{0, 0, 0}, {10, 0, 0}, {0, 10, 6}}, 0), exact, false},
      {"faces of the same loops", OBJ_3DHOLE, Compound(OBJ_3DHOLE, {Loop3D(loop, 0)}),
       Compound(OBJ_3DHOLE, {Loop3D(loop, 1)}), exact, true},
  };
  for (const Case& c : cases) {
    const PrimitiveRecord* a = c.a.data();
    const PrimitiveRecord* b = c.b.data();
    const int an = static_cast<int>(c.a.size()), bn = static_cast<int>(c.b.size());
    bool result = false;
    // A new type in the table needs its own branch here, since without one `result` stays false.
    // The two line functions take no record counts because their primitives are one record long.
    switch (c.type) {
      case OBJ_LINE: result = IsDoubleLine(a, b, c.rule); break;
      case OBJ_CIRCLE: result = IsDoubleCircle(a, an, b, bn, c.rule); break;
      case OBJ_ARC: result = IsDoubleArc(a, an, b, bn, c.rule); break;
      case OBJ_TEXT: result = IsDoubleText(doc, a, an, b, bn, c.rule); break;
      case OBJ_BLOCK: result = IsDoubleBlock(a, an, b, bn, c.rule); break;
      case OBJ_POLYLINE: result = IsDoublePolyline(a, an, b, bn, c.rule); break;
      case OBJ_3DLINE: result = IsDouble3DLine(a, b, c.rule); break;
      case OBJ_3DPOLY: result = IsDouble3DPoly(a, an, b, bn, c.rule); break;
      case OBJ_3DHOLE: result = IsDoubleHole(a, an, b, bn, c.rule); break;
    }
    EXPECT_EQ(result, c.duplicate) << c.name;
  }
}

// Records what a run shows of its progress.
struct ProgressLog : ui::ProgressWindow {
  // The log belongs to the fixture and is only pointed to, so it collects the entries of several
  // windows, each of which is made and destroyed within a run.
  explicit ProgressLog(std::vector<std::string>* log) : log(log) {}
  void OpenProgress(std::string_view m) override { log->push_back("open " + std::string(m)); }
  void SetProgressMessage(std::string_view m) override {
    log->push_back("message " + std::string(m));
  }
  // Steps are counted but not logged, which keeps the expected list independent of how many a pass
  // makes.
  void StepProgress(double, double) override { ++steps; }
  void CloseProgress() override { log->push_back("close"); }
  std::vector<std::string>* log;
  int steps = 0;
};

class PackDataTest : public ::testing::Test {
 protected:
  PackDataTest() {
    // The maker captures `this` and hands out a new window per request, all writing into the same
    // `progress` list.
    ui::SetProgressWindowMaker([this] { return std::make_unique<ProgressLog>(&progress); });
  }
  // The maker is global and would otherwise point to a destroyed fixture when the next test opens
  // a progress window.
  ~PackDataTest() override { ui::SetProgressWindowMaker(nullptr); }
  int Add(const Records& r) {
    // The result is the index that the Select calls of the tests take.
    return h.doc().AddPrimitive(static_cast<int>(r.size()), r.data());
  }
  // Runs the command through its dialog with these boxes checked.
  void Run(const std::vector<int>& boxes, const std::map<int, std::string>& texts = {}) {
    ASSERT_TRUE(h.StartMenu(kPackData));
    auto* d = dynamic_cast<CPackDataDlg*>(h.app().CurrentOptionDialog());
    ASSERT_NE(d, nullptr);
    // Boxes are only checked here, not cleared, so a pass switched on in the profile beforehand
    // runs even with an empty list.
    for (int id : boxes) d->UserSetChecked(id, true);
    h.DialogOk(texts);
  }
  int Count(int type) {
    int n = 0;
    for (const PrimitiveRecord* p : h.Live()) n += p->type() == type;
    return n;
  }
  EditHarness h;
  std::vector<std::string> progress;
};

TEST(PackDataPassTest, WhichLinesGo) {
  struct Case {
    const char* name;
    std::function<void(document::COrvaneDoc&)> build;
    // One number carries both settings: -1 turns rounding off, 0.5 turns it on with that
    // tolerance.
    double round;  // < 0: exact
    int lines_after;
  };
  auto add = [](document::COrvaneDoc& d, const Records& r) {
    d.AddPrimitive(static_cast<int>(r.size()), r.data());
  };
  const Case cases[] = {
      {"identical lines on two layers both stay",
       [&](document::COrvaneDoc& d) {
         add(d, LineAt(0, 0, 5, 5, 0, 1));
         add(d, LineAt(0, 0, 5, 5, 0, 2));
       },
       -1, 2},
      {"on the same layer the later goes",
       [&](document::COrvaneDoc& d) {
         add(d, LineAt(0, 0, 5, 5));
         add(d, LineAt(0, 0, 5, 5));
         // Drawn the other way round, yet a duplicate too, so one line of the three is left.
         add(d, LineAt(5, 5, 0, 0));
       },
       -1, 1},
      {"on a hidden layer neither is examined",
       [&](document::COrvaneDoc& d) {
         // The lines are identical and share a layer; only the hidden layer keeps both alive.
         d.ShowLayer(3, 0, 0);
         add(d, LineAt(0, 0, 5, 5, 0, 3));
         add(d, LineAt(0, 0, 5, 5, 0, 3));
       },
       -1, 2},
      {"on a locked layer the later goes",
       [&](document::COrvaneDoc& d) {
         // A lock, unlike hiding, does not keep a duplicate from being deleted.
         d.LockLayer(4, 1, 0);
         add(d, LineAt(0, 0, 5, 5, 0, 4));
         add(d, LineAt(0, 0, 5, 5, 0, 4));
       },
       -1, 1},
      {"0.4 away within 0.5 goes",
       [&](document::COrvaneDoc& d) {
         add(d, LineAt(0, 0, 5, 0));
         add(d, LineAt(0, 0.4, 5, 0.4));
       },
       0.5, 1},
      {"0.6 away beyond 0.5 stays",
       [&](document::COrvaneDoc& d) {
         add(d, LineAt(0, 0, 5, 0));
         add(d, LineAt(0, 0.6, 5, 0.6));
       },
       0.5, 2},
      {"a later line within the tolerance of a survivor goes",
       [&](document::COrvaneDoc& d) {
         // The lines lie at 0, 0.4 and 0.8. The second goes because it is 0.4 from the first. The
         // third is then measured against the first alone, and 0.8 exceeds 0.5, so two stay.
         add(d, LineAt(0, 0, 5, 0));
         add(d, LineAt(0, 0.4, 5, 0.4));
         add(d, LineAt(0, 0.8, 5, 0.8));  // 0.4 from the deleted one only
       },
       0.5, 2},
      {"a loose line on a plain polyline's segment goes, the polyline stays",
       [&](document::COrvaneDoc& d) {
         add(d, Compound(OBJ_POLYLINE, {LineAt(0, 0, 5, 0), LineAt(5, 0, 5, 5)}));
         // This is the second segment drawn backwards. The expected 0 counts loose lines only; the
         // polyline's own segments are not among them.
         add(d, LineAt(5, 5, 5, 0));
       },
       -1, 0},
      {"a line before the polyline stays",
       [&](document::COrvaneDoc& d) {
         // The same figures in the other order. A line goes only for something that comes before
         // it, and a polyline does not go for a line.
         add(d, LineAt(5, 5, 5, 0));
         add(d, Compound(OBJ_POLYLINE, {LineAt(0, 0, 5, 0), LineAt(5, 0, 5, 5)}));
       },
       -1, 1},
      {"a line inside a package counts",
       [&](document::COrvaneDoc& d) {
         // The line in the package is compared like a loose one, so the later line goes and no
         // loose line is left.
         add(d, Compound(OBJ_PACKAGE, {LineAt(0, 0, 5, 0)}));
         add(d, LineAt(0, 0, 5, 0));
       },
       -1, 0},
  };
  for (const Case& c : cases) {
    // A fresh document for each case keeps hidden or locked layers from reaching the next one.
    EditHarness h;
    c.build(h.doc());
    CPackData pack;
    // The pass is called here without the command and its dialog, so the document, the settings
    // and the start of the scan are set by hand.
    pack.Bind(&h.doc());
    pack.settings().Round = c.round >= 0 ? 1 : 0;
    pack.settings().RoundValue = c.round >= 0 ? c.round : 0;
    pack.set_scan_start(0);
    // The undo step is opened first, so that the deletions of the pass fall into it.
    h.doc().BeginUndoStep();
    pack.RemoveDoubleLines();
    int lines = 0;
    for (const PrimitiveRecord* p : h.Live()) lines += p->type() == OBJ_LINE;
    EXPECT_EQ(lines, c.lines_after) << c.name;
  }
}

TEST_F(PackDataTest, ArcsAndTextsOfOtherShapesStay) {
  Add(ArcAt(0, 0, 10, 0, 90));
  Add(ArcAt(0, 0, 10, 0, 95));
  Add(Text(h.doc(), "ABC", 3));
  Add(Text(h.doc(), "ABC", 5));
  Add(Text(h.doc(), "ABC", 5));
  // The circle box covers arcs as well. The arcs differ in their end angle and both stay; of the
  // texts with heights 3, 5 and 5 the last one goes.
  Run({CPackDataDlg::kDoubleCircle, CPackDataDlg::kDoubleText});
  EXPECT_EQ(Count(OBJ_ARC), 2);
  EXPECT_EQ(Count(OBJ_TEXT), 2);
}

TEST_F(PackDataTest, OneUndoStepBringsBackEveryDuplicate) {
  // Three lines, two circles and two arcs make four duplicates, deleted by two passes that must
  // share a single undo step.
  for (int i = 0; i < 3; ++i) Add(LineAt(0, 0, 5, 5));
  Add(ArcAt(0, 0, 1, 0, 360, OBJ_CIRCLE));
  Add(ArcAt(0, 0, 1, 0, 360, OBJ_CIRCLE));
  Add(ArcAt(0, 0, 1, 0, 90));
  Add(ArcAt(0, 0, 1, 0, 90));
  // Large stores, so that the run shrinks them.
  ASSERT_EQ(h.doc().ResizePrimitiveArray(50000), 1);
  ASSERT_EQ(h.doc().GrowUndoBuffer(200000), 1);
  Run({CPackDataDlg::kDoubleLine, CPackDataDlg::kDoubleCircle});
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(Count(OBJ_LINE), 1);
  EXPECT_EQ(Count(OBJ_CIRCLE), 1);
  EXPECT_EQ(Count(OBJ_ARC), 1);
  EXPECT_EQ(h.undo_steps(), 1);
  // The stores shrank: the array to 20000 records, the undo buffer to 5000,
  // and the undo data of the run is still there.
  EXPECT_EQ(h.doc().capacity(), 20000);
  EXPECT_EQ(h.doc().undo_capacity(), 5000);
  // Undo comes after the shrinking, so the counts below also prove that the shrunken buffer still
  // holds usable undo data.
  h.doc().OnEditUndo();
  EXPECT_EQ(Count(OBJ_LINE), 3);
  EXPECT_EQ(Count(OBJ_CIRCLE), 2);
  EXPECT_EQ(Count(OBJ_ARC), 2);
  // The passes in their progress windows.
  const std::vector<std::string> expected = {
      "open " + std::string(platform::MessageText(49281)),
      "close",
      "open " + std::string(platform::MessageText(49282)),
      "message " + std::string(platform::MessageText(49283)),
      "close"};
  // Two boxes give two windows. The second stays open and changes its message on the way, where a
  // third window would add another "open" and "close".
  EXPECT_EQ(progress, expected);
  EXPECT_GT(h.frame().refreshes, 0);
}

TEST_F(PackDataTest, SelectedOnlyAndTheSelectionAskedFor) {
  const int a = Add(LineAt(0, 0, 5, 5));
  Add(LineAt(0, 0, 5, 5));
  const int c = Add(LineAt(0, 9, 5, 9));
  Add(LineAt(0, 9, 5, 9));
  const int d = Add(LineAt(0, 9, 5, 9));
  (void)a;
  Run({CPackDataDlg::kDoubleLine, CPackDataDlg::kSelect});
  EXPECT_TRUE(h.Running());  // no selection yet: one is asked for
  h.Select(c);
  h.Select(d);
  // The 1 reports a finished selection, upon which the waiting command goes on with the selected
  // primitives.
  h.app().current_command()->OnSelectionDone(1, &h.view());
  h.RunUntilIdle();
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(h.LinesAt(0), 2);  // not selected: both stay
  // Three identical lines lie at 9. The unselected middle one is not examined, and of `c` and `d`
  // the later goes: 3 - 1 = 2.
  EXPECT_EQ(h.LinesAt(9), 2);  // of the two selected one goes
}

TEST_F(PackDataTest, KeysWithoutAControlPassThroughAndBadToleranceIsZero) {
  h.profile().WriteInt("PackData", "DoubleBlock", 1);
  h.profile().WriteInt("PackData", "DoubleHole3D", 1);
  h.profile().WriteString("PackData", "RoundValue", "abc");
  Run({CPackDataDlg::kRound});
  // The defaults handed to GetInt are the opposite of what is expected, so these checks pass only
  // on values that are really stored.
  EXPECT_EQ(h.profile().GetInt("PackData", "DoubleBlock", 0), 1);
  EXPECT_EQ(h.profile().GetInt("PackData", "DoubleHole3D", 0), 1);
  EXPECT_EQ(h.profile().GetInt("PackData", "DoublePolyline", 1), 0);
  EXPECT_EQ(h.profile().GetInt("PackData", "Round", 0), 1);
  EXPECT_EQ(h.profile().GetInt("PackData", "bExtRef", 0), 1);
  CPackData pack;
  pack.settings().Round = 1;
  // NaN compares false with everything, so a check for negative values alone would let it through.
  // It has to end as 0 like the negative and the infinite value.
  for (double bad : {std::nan(""), -1.0, HUGE_VAL}) {
    pack.settings().RoundValue = bad;
    EXPECT_EQ(pack.Rule().tolerance, 0.0) << bad;
  }
}

TEST_F(PackDataTest, DuplicateCurvesGoAndTheirPolylinesAreBuiltAgain) {
  std::vector<double> xs = {0, 10, 20, 30}, ys = {0, 10, 0, 10};
  Records curve(4);
  h.doc().MakePolyline(curve.data(), 4, xs.data(), ys.data(), 2, 0, 0, 0, 0);
  curve[0].bytes[19] = 4;
  Add(curve);
  Add(curve);
  // Both curves get their polylines before the run, so the removal of one curve also has to deal
  // with a polyline that was built from it.
  h.doc().RegenerateCurves(0);
  h.doc().Compact();
  h.profile().WriteInt("PackData", "DoublePolyline", 1);
  Run({});
  int curves = 0, generated = 0;
  // Byte 16 tells the two kinds apart: 1 marks a polyline generated from a curve, other values
  // count as the curve itself.
  for (const PrimitiveRecord* p : h.Live())
    if (p->type() == OBJ_POLYLINE) (p->bytes[16] == 1 ? generated : curves) += 1;
  EXPECT_EQ(curves, 1);
  EXPECT_EQ(generated, 1);
}

TEST_F(PackDataTest, UnusedBlocksArePurged) {
  const int start = Add(LineAt(0, 0, 1, 1));
  h.doc().SetPrimitiveFlags(start, kFlagSelected, 1);
  ASSERT_EQ(h.doc().DefineBlock(start, "UNUSED", 0, 0, 0, 0), 1);
  // A first argument of 0 clears the selection. The block is defined but not inserted anywhere,
  // which makes it unused.
  h.doc().SelectAll(0, 0, 1);
  Run({CPackDataDlg::kBlock});
  EXPECT_FALSE(h.doc().HasBlock("UNUSED"));
}

}  // namespace
}  // namespace commands::edit::testing
