/*
 * Runs EXPLODE in a headless harness and checks the figures, undo steps, beeps and saved settings
 * it leaves. Most tests build compounds record by record, add them to the drawing, select
 * everything, start the command from its menu item and confirm its dialog. Blocks, dimensions,
 * leaders and curve polylines are tied by a number to a generated compound that holds their
 * visible parts, so those cases add both halves. Symbol tests swap in an in-memory source of
 * drawings, and the growth tests bind the command to a bare document with no application.
 */
#include "commands/edit/explode_command.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "commands/edit/tests/edit_test_support.h"
#include "document/block_table.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "fileio/export_flattening.h"
#include "platform/messages.h"

namespace commands::edit::testing {
namespace {

using geometry::PrimitiveRecord;
using namespace geometry;  // type codes

constexpr int kExplode = 33343;

// The count covers the whole figure, this head record included.
PrimitiveRecord Head(int type, int count) {
  PrimitiveRecord r{};
  r.set_type(static_cast<std::uint8_t>(type));
  r.set_nrec(static_cast<std::uint16_t>(count));
  r.set_attr(1);
  return r;
}

// A horizontal line from (0, y) to (10, y), so y identifies it. The coordinates are doubles
// written at byte offsets 16 to 40.
PrimitiveRecord Line(double y, std::uint8_t flags = 0) {
  PrimitiveRecord r = Head(OBJ_LINE, 1);
  r.set_flag(flags);
  r.Set<double>(16, 0);
  r.Set<double>(24, y);
  r.Set<double>(32, 10);
  r.Set<double>(40, y);
  return r;
}

// An arc takes two records. The head has the centre (5, y); the CMARK record behind it has the
// radius 2 and the angles 0 and 90, again from byte 16 of its own record.
void Arc(std::vector<PrimitiveRecord>* out, double y, std::uint8_t flags) {
  PrimitiveRecord a = Head(OBJ_ARC, 2);
  a.set_flag(flags);
  a.Set<double>(16, 5);
  a.Set<double>(24, y);
  PrimitiveRecord c{};
  c.set_type(CMARK);
  c.Set<double>(16, 2);
  c.Set<double>(24, 0);
  c.Set<double>(32, 90);
  out->push_back(a);
  out->push_back(c);
}

// A compound of `type` whose members follow its head.
std::vector<PrimitiveRecord> Compound(int type, std::vector<PrimitiveRecord> members,
                                      int kind_byte = 0, int refno_offset = 0, int refno = 0) {
  // The size counts records and not members, so an arc among the members adds two.
  PrimitiveRecord head = Head(type, 1 + static_cast<int>(members.size()));
  // Kind 0 is a compound the user made. In these tests packages of kind 1, 3 and 4 hold the
  // generated parts of a block reference, a dimension and a leader, and a polyline of kind 1 those
  // of a curve polyline.
  head.bytes[16] = static_cast<std::uint8_t>(kind_byte);
  if (refno_offset) head.Set<std::uint16_t>(refno_offset, static_cast<std::uint16_t>(refno));
  members.insert(members.begin(), head);
  return members;
}

int Add(document::COrvaneDoc& doc, const std::vector<PrimitiveRecord>& r) {
  return doc.AddPrimitive(static_cast<int>(r.size()), r.data());
}

// A 3D polyline through the points, as records.
std::vector<PrimitiveRecord> Poly3D(document::COrvaneDoc& doc, std::vector<double> xs,
                                    std::vector<double> ys) {
  std::vector<double> zs(xs.size(), 0.0);
  // One record per point is enough: three points give a head and two segments.
  std::vector<PrimitiveRecord> r(xs.size());
  const int n = doc.Make3DPolyline(r.data(), static_cast<int>(xs.size()), xs.data(), ys.data(),
                                   zs.data(), 0);
  r.resize(n);
  return r;
}

// Starts EXPLODE from its menu item and checks the boxes in its dialog.
void RunExplode(EditHarness& h, const std::vector<int>& boxes) {
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_TRUE(h.StartMenu(kExplode));
  auto* d = dynamic_cast<CExplodeDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(d, nullptr);
  // Boxes are only ever ticked here, so those not listed keep the state the dialog opened with.
  for (int id : boxes) d->UserSetChecked(id, true);
  h.DialogOk();
}
void SelectEverything(EditHarness& h) {
  h.doc().SelectAll(1, 0, 1);
  h.doc().CountSelected();
}
// Counts whole figures: a package of two lines adds one package and no lines until it is exploded.
std::map<int, int> LiveByType(EditHarness& h) {
  std::map<int, int> live;
  for (const PrimitiveRecord* p : h.Live()) ++live[p->type()];
  return live;
}

class ExplodeTest : public ::testing::Test {
 protected:
  // KeepSel lets the tests expect the parts to be selected after the run.
  ExplodeTest() { h.app().settings.KeepSel = 1; }
  // Null once the command has ended, or if another one is running.
  CExplode* Command() { return dynamic_cast<CExplode*>(h.app().current_command()); }
  void Run(const std::vector<int>& boxes) { RunExplode(h, boxes); }
  void SelectAll() { SelectEverything(h); }
  int CountLive(int type) { return LiveByType(h)[type]; }
  EditHarness h;
};

// Each case explodes one figure with just its own box ticked, then compares the full map of live
// types, so a compound or generated package left behind fails the case.
TEST(ExplodeKindsTest, EachKindBecomesItsPartsStandingOnTheirOwn) {
  struct Case {
    const char* name;
    int box;
    std::function<void(document::COrvaneDoc&)> build;
    std::map<int, int> after;  // live primitives by type
  };
  // Parts start out with these flags so that the check for a bare kFlagSelected shows they were
  // cleared.
  const std::uint8_t member = kFlagMember, backwards = kFlagMember | kFlagReversed;
  const Case cases[] = {
      {"plain polyline", CExplodeDlg::kPolyline,
       [&](document::COrvaneDoc& d) {
         std::vector<PrimitiveRecord> m{Line(1, member)};
         Arc(&m, 2, backwards);
         Add(d, Compound(OBJ_POLYLINE, m));
       },
       {{OBJ_LINE, 1}, {OBJ_ARC, 1}}},
      {"3D polyline", CExplodeDlg::k3DPoly,
       [&](document::COrvaneDoc& d) { Add(d, Poly3D(d, {0, 10, 10}, {0, 0, 10})); },
       {{OBJ_3DLINE, 2}}},
      {"user package", CExplodeDlg::kPackage,
       [&](document::COrvaneDoc& d) { Add(d, Compound(OBJ_PACKAGE, {Line(1), Line(2)})); },
       {{OBJ_LINE, 2}}},
      {"block reference", CExplodeDlg::kBlock,
       [&](document::COrvaneDoc& d) {
         // The reference itself holds one blank record. Its visible parts are in the package of
         // kind 1 that has the same number 5 at byte 20, and both figures must be gone afterwards.
         Add(d, Compound(OBJ_BLOCK, {PrimitiveRecord{}}, 0, 20, 5));
         std::vector<PrimitiveRecord> m{Line(1)};
         Arc(&m, 2, backwards);  // an arc that a block's package marks
         Add(d, Compound(OBJ_PACKAGE, m, 1, 20, 5));
       },
       {{OBJ_LINE, 1}, {OBJ_ARC, 1}}},
      {"dimension", CExplodeDlg::kDim,
       [&](document::COrvaneDoc& d) {
         Add(d, {Head(OBJ_DIM, 1)});
         // A dimension keeps its number at byte 24, its package at byte 20. Record 0 is the
         // dimension because the drawing was empty.
         d.RecordAt(0)->Set<std::uint16_t>(24, 9);
         Add(d, Compound(OBJ_PACKAGE, {Line(1, member), Line(2)}, 3, 20, 9));
       },
       {{OBJ_LINE, 2}}},
      {"leader", CExplodeDlg::kLeader,
       [&](document::COrvaneDoc& d) {
         Add(d, {Head(OBJ_LEADER, 1)});
         d.RecordAt(0)->Set<std::uint16_t>(24, 4);
         Add(d, Compound(OBJ_PACKAGE, {Line(1)}, 4, 20, 4));
       },
       {{OBJ_LINE, 1}}},
      {"curve polyline", CExplodeDlg::kPolyline,
       [&](document::COrvaneDoc& d) {
         // This polyline has two lines and the generated one with the same number has three. Three
         // lines afterwards show that the parts come from the generated polyline and that both
         // compounds go.
         Add(d, Compound(OBJ_POLYLINE, {Line(0, member), Line(5, member)}, 2, 20, 3));
         Add(d, Compound(OBJ_POLYLINE, {Line(1, member), Line(2, member), Line(3, member)}, 1,
                         20, 3));
       },
       {{OBJ_LINE, 3}}},
  };
  for (const Case& c : cases) {
    // A fresh harness for each case starts record indices and undo steps from zero.
    EditHarness h;
    h.app().settings.KeepSel = 1;
    c.build(h.doc());
    const int records_before = h.records();
    SelectEverything(h);
    RunExplode(h, {c.box});
    EXPECT_FALSE(h.Running()) << c.name;
    EXPECT_EQ(h.undo_steps(), 1) << c.name;
    std::map<int, int> live;
    for (const PrimitiveRecord* p : h.Live()) {
      ++live[p->type()];
      // Selected, and neither a member nor an arc run backwards.
      EXPECT_EQ(p->flag(), kFlagSelected) << c.name << " type " << int(p->type());
      EXPECT_EQ(p->creundo(), 1) << c.name;
    }
    EXPECT_EQ(live, c.after) << c.name;
    // One undo must take back the parts and restore the compound together; after compaction the
    // record count is the old one.
    h.doc().OnEditUndo();
    h.doc().Compact();
    EXPECT_EQ(h.records(), records_before) << c.name;
  }
}

// Each loop runs through (s, s), (s + 10, s) and (s + 10, s + 10). Reversed, the loop for s = 1
// starts at (11, 11), while the first loop still starts at (0, 0).
TEST_F(ExplodeTest, FaceWithHolesReversesEveryLoopButTheFirst) {
  std::vector<PrimitiveRecord> loops;
  for (double s : {0.0, 1.0, 2.0}) {
    auto p = Poly3D(h.doc(), {s, s + 10, s + 10}, {s, s, s + 10});
    loops.insert(loops.end(), p.begin(), p.end());
  }
  Add(h.doc(), Compound(OBJ_3DHOLE, loops));
  SelectAll();
  Run({CExplodeDlg::k3DHole});
  const auto live = h.Live();
  ASSERT_EQ(live.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    const double s = k;
    EXPECT_EQ(live[k]->type(), OBJ_3DPOLY);
    // The first segment starts at the first vertex, or, reversed, at the last.
    EXPECT_EQ(live[k][1].Get<double>(16), k == 0 ? s : s + 10) << k;
    EXPECT_EQ(live[k][1].Get<double>(24), k == 0 ? s : s + 10) << k;
  }
}

// Covers what the walk over the selection passes by. Where nothing may change, the record count is
// compared too, since parts appended and then dropped would not show among the live types.
TEST(ExplodeWalkTest, WalkRules) {
  struct Case {
    const char* name;
    std::vector<int> boxes;
    std::function<void(document::COrvaneDoc&)> build;
    int changed_steps;  // undo steps in which something changed
    std::map<int, int> after;
  };
  const Case cases[] = {
      {"all flags off", {},
       [](document::COrvaneDoc& d) { Add(d, Compound(OBJ_PACKAGE, {Line(1), Line(2)})); },
       0, {{OBJ_PACKAGE, 1}}},
      {"a generated polyline is never a candidate", {CExplodeDlg::kPolyline},
       [](document::COrvaneDoc& d) {
         Add(d, Compound(OBJ_POLYLINE, {Line(1, kFlagMember)}, 1, 20, 0));
       },
       0, {{OBJ_POLYLINE, 1}}},
      {"polyline kinds past 4 are no candidates", {CExplodeDlg::kPolyline},
       [](document::COrvaneDoc& d) {
         Add(d, Compound(OBJ_POLYLINE, {Line(1, kFlagMember)}, 5, 20, 0));
       },
       0, {{OBJ_POLYLINE, 1}}},
      {"generated packages are no candidates", {CExplodeDlg::kPackage},
       [](document::COrvaneDoc& d) { Add(d, Compound(OBJ_PACKAGE, {Line(1)}, 1, 20, 7)); },
       0, {{OBJ_PACKAGE, 1}}},
      {"a block reference in a package waits for the next run",
       {CExplodeDlg::kPackage, CExplodeDlg::kBlock},
       [](document::COrvaneDoc& d) {
         // The package frees a block reference and a line. The freed reference is not taken up in
         // the same run although its box is ticked, so the generated package 5 stays as well.
         auto block = Compound(OBJ_BLOCK, {PrimitiveRecord{}}, 0, 20, 5);
         Add(d, Compound(OBJ_PACKAGE, {block[0], block[1], Line(3)}));
         Add(d, Compound(OBJ_PACKAGE, {Line(1)}, 1, 20, 5));
       },
       1, {{OBJ_BLOCK, 1}, {OBJ_LINE, 1}, {OBJ_PACKAGE, 1}}},
  };
  for (const Case& c : cases) {
    EditHarness h;
    h.app().settings.KeepSel = 1;
    c.build(h.doc());
    SelectEverything(h);
    const int records_before = h.records();
    RunExplode(h, c.boxes);
    EXPECT_EQ(LiveByType(h), c.after) << c.name;
    if (c.changed_steps == 0) EXPECT_EQ(h.records(), records_before) << c.name;
  }
}

// A right click declines the held candidate and moves on to the next. The first package fills
// records 0 to 2, so the second is candidate 3. Declined candidates leave no undo step.
TEST_F(ExplodeTest, ConfirmRightForEveryCandidateChangesNothing) {
  Add(h.doc(), Compound(OBJ_PACKAGE, {Line(1), Line(2)}));
  Add(h.doc(), Compound(OBJ_PACKAGE, {Line(3)}));
  SelectAll();
  Run({CExplodeDlg::kPackage, CExplodeDlg::kConfirm});
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CExplode::kPromptConfirm));
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Command()->candidate(), 0);
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(Command()->candidate(), 3);
  h.ClickAt(0, 0, 2);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(h.undo_steps(), 0);
  EXPECT_EQ(CountLive(OBJ_PACKAGE), 2);
  EXPECT_EQ(CountLive(OBJ_LINE), 0);
}

// Left, right, left explodes the first and third packages and keeps the second: three lines and
// one package. Each accepted candidate is an undo step of its own, unlike a run without
// confirmation, which makes one.
TEST_F(ExplodeTest, ConfirmLeftForTwoCandidatesGivesTwoSteps) {
  Add(h.doc(), Compound(OBJ_PACKAGE, {Line(1), Line(2)}));
  Add(h.doc(), Compound(OBJ_PACKAGE, {Line(3)}));
  Add(h.doc(), Compound(OBJ_PACKAGE, {Line(4)}));
  SelectAll();
  Run({CExplodeDlg::kPackage, CExplodeDlg::kConfirm});
  // The candidate stays marked over a repaint.
  h.view().records_drawn.clear();
  Command()->DrawOver(nullptr, &h.view());
  ASSERT_EQ(h.view().records_drawn.size(), 1u);
  EXPECT_EQ(h.view().records_drawn[0][0].type(), OBJ_PACKAGE);
  // Undo is refused while a candidate is held.
  EXPECT_EQ(Command()->OnUndo(0), 1);
  h.ClickAt(0, 0, 1);
  h.ClickAt(0, 0, 2);
  h.ClickAt(0, 0, 1);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(h.undo_steps(), 2);
  EXPECT_EQ(CountLive(OBJ_LINE), 3);
  EXPECT_EQ(CountLive(OBJ_PACKAGE), 1);
  // Takes back the last step only: the package with Line(4) returns, leaving two lines and two
  // packages.
  h.doc().OnEditUndo();
  EXPECT_EQ(CountLive(OBJ_LINE), 2);
  EXPECT_EQ(CountLive(OBJ_PACKAGE), 2);
}

// Escape ends the command but keeps what was already accepted, so one of the two packages is left.
TEST_F(ExplodeTest, EscapeEndsTheConfirmation) {
  Add(h.doc(), Compound(OBJ_PACKAGE, {Line(1)}));
  Add(h.doc(), Compound(OBJ_PACKAGE, {Line(3)}));
  SelectAll();
  Run({CExplodeDlg::kPackage, CExplodeDlg::kConfirm});
  h.ClickAt(0, 0, 1);
  h.Key(command::kKeyEscape);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(CountLive(OBJ_PACKAGE), 1);
}

TEST_F(ExplodeTest, CheckAllTwiceClearsTheKindsAndLeavesConfirmation) {
  CExplodeDlg dialog;
  // Set before Open, which fills the boxes from these values.
  dialog.values.bConfirm = 1;
  dialog.Open();
  dialog.PressButton(CExplodeDlg::kCheckAll);
  for (int id : {CExplodeDlg::kSymbol, CExplodeDlg::kBlock, CExplodeDlg::kPolyline,
                 CExplodeDlg::k3DPoly, CExplodeDlg::k3DHole, CExplodeDlg::kDim,
                 CExplodeDlg::kLeader, CExplodeDlg::kPackage})
    EXPECT_TRUE(dialog.Checked(id)) << id;
  dialog.PressButton(CExplodeDlg::kCheckAll);
  for (int id : {CExplodeDlg::kSymbol, CExplodeDlg::kBlock, CExplodeDlg::kPolyline,
                 CExplodeDlg::k3DPoly, CExplodeDlg::k3DHole, CExplodeDlg::kDim,
                 CExplodeDlg::kLeader, CExplodeDlg::kPackage})
    EXPECT_FALSE(dialog.Checked(id)) << id;
  EXPECT_TRUE(dialog.Checked(CExplodeDlg::kConfirm));
}

TEST_F(ExplodeTest, TheSettingsAreKeptInTheirSection) {
  // Nothing is drawn or selected here; confirming the dialog is enough to store the boxes.
  Run({CExplodeDlg::kDim, CExplodeDlg::kConfirm});
  EXPECT_EQ(h.profile().GetInt("Explode", "bDim", 0), 1);
  EXPECT_EQ(h.profile().GetInt("Explode", "bConfirm", 0), 1);
  // Read with a default of 1, so a 0 proves that the unticked box was written too.
  EXPECT_EQ(h.profile().GetInt("Explode", "bBlock", 1), 0);
}

// When room is short the array grows by the larger of half its capacity and n + 5000. Room is
// short even while the records would still fit: 1000 used and 1000 asked for out of 3000 leave
// 1000 free, and the array grows by 6000.
TEST(ExplodeReserveTest, GrowthRuleBeforeAppendingRecordsOfTheArray) {
  struct Case {
    int capacity, used, n;
    int after;  // capacity afterwards
  } cases[] = {
      {100000, 10, 10, 100000},           // room enough
      {3000, 1000, 1000, 3000 + 6000},    // n + 5000 beats capacity / 2
      {40000, 39000, 10, 40000 + 20000},  // capacity / 2 beats n + 5000
      {30000, 19000, 10000, 30000 + 15000},  // a tie
      {20000, 0, 19000, 20000 + 24000},
      {10000, 0, 10000, 10000 + 15000},
  };
  for (const Case& c : cases) {
    document::COrvaneDoc doc;
    ASSERT_EQ(doc.InitDrawingData(c.capacity), 1);
    *doc.RecordAt(c.used) = EndMarkerRecord();
    // The used count and the end marker are set by hand, which gives the wanted fill without
    // adding thousands of figures.
    doc.set_used_count(c.used);
    CExplode explode;
    explode.Bind(nullptr, &doc);
    EXPECT_TRUE(explode.ReserveRecords(c.n));
    EXPECT_EQ(doc.capacity(), c.after) << c.capacity << " " << c.used << " " << c.n;
  }
  // A growth that fails is told.
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(2000), 1);
  // With the limit at the present capacity no growth can succeed, so the refusal must leave the
  // capacity as it was.
  doc.SetRecordLimitForTesting(2000);
  CExplode explode;
  explode.Bind(nullptr, &doc);
  EXPECT_FALSE(explode.ReserveRecords(1500));
  EXPECT_EQ(doc.capacity(), 2000);
}

// Two packages of 201 records each fill 402, and the spare room of 100 cannot take the 200 lines
// of either. Both stay whole, and two failures give a single beep.
TEST_F(ExplodeTest, AFailedGrowthLeavesTheCandidateAndBeepsOncePerRun) {
  std::vector<PrimitiveRecord> members;
  for (int i = 0; i < 200; ++i) members.push_back(Line(i));
  Add(h.doc(), Compound(OBJ_PACKAGE, members));
  Add(h.doc(), Compound(OBJ_PACKAGE, members));
  // The array holds them with little room to spare and cannot grow.
  ASSERT_EQ(h.doc().ResizePrimitiveArray(h.records() + 100), 1);
  // Comes after the resize, so the limit is the capacity just set.
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  SelectAll();
  Run({CExplodeDlg::kPackage});
  EXPECT_EQ(CountLive(OBJ_PACKAGE), 2);
  EXPECT_EQ(CountLive(OBJ_LINE), 0);
  EXPECT_EQ(h.beeps(), 1);
}

// The package is added last, so exploding it shows that the two failures before it did not stop
// the walk. They share one beep.
TEST_F(ExplodeTest, CompoundsWithoutTheirGeneratedPartStayAndBeepOnce) {
  Add(h.doc(), Compound(OBJ_BLOCK, {PrimitiveRecord{}}, 0, 20, 5));  // no package 5
  Add(h.doc(), Compound(OBJ_POLYLINE, {Line(1, kFlagMember)}, 3, 20, 8));  // no polyline 8
  Add(h.doc(), Compound(OBJ_PACKAGE, {Line(2)}));
  SelectAll();
  Run({CExplodeDlg::kBlock, CExplodeDlg::kPolyline, CExplodeDlg::kPackage});
  EXPECT_EQ(CountLive(OBJ_BLOCK), 1);
  EXPECT_EQ(CountLive(OBJ_POLYLINE), 1);
  EXPECT_EQ(CountLive(OBJ_PACKAGE), 0);  // the run went on
  EXPECT_EQ(CountLive(OBJ_LINE), 1);
  EXPECT_EQ(h.beeps(), 1);
}

TEST_F(ExplodeTest, AMemberRunningPastItsCompoundLeavesIt) {
  auto package = Compound(OBJ_PACKAGE, {Line(1), Line(2)});
  package[2].set_nrec(5);  // the last member claims records the package lacks
  Add(h.doc(), package);
  // Lies directly behind the package, where a member of five records would reach beyond its
  // compound.
  Add(h.doc(), {Line(7)});
  SelectAll();
  Run({CExplodeDlg::kPackage});
  EXPECT_EQ(CountLive(OBJ_PACKAGE), 1);
  EXPECT_EQ(h.beeps(), 1);
}

// ----- Symbols

class OwnedDrawing : public fileio::HiddenDrawing {
 public:
  // The array must exist before a test's builder can add figures to it.
  OwnedDrawing() { doc_.InitDrawingData(1000); }
  document::COrvaneDoc& doc() override { return doc_; }

 private:
  document::COrvaneDoc doc_;
};

// Maps a path to a function that fills a new drawing, so every opening gets a fresh one. An
// unknown path returns null, which stands for a file that cannot be opened, and each request is
// noted in asked.
class FakeSource : public fileio::ReferenceDrawingSource {
 public:
  std::unique_ptr<fileio::HiddenDrawing> OpenHidden(const std::string& path) override {
    asked.push_back(path);
    auto it = drawings.find(path);
    if (it == drawings.end()) return nullptr;
    auto hidden = std::make_unique<OwnedDrawing>();
    it->second(&hidden->doc());
    return hidden;
  }
  std::map<std::string, std::function<void(document::COrvaneDoc*)>> drawings;
  std::vector<std::string> asked;
};

class ExplodeSymbolTest : public ExplodeTest {
 protected:
  ExplodeSymbolTest() { fileio::SetReferenceDrawingSource(&source); }
  // The source is registered through a plain pointer. This body runs before the members are
  // destroyed, so the pointer is withdrawn while the source still exists.
  ~ExplodeSymbolTest() override { fileio::SetReferenceDrawingSource(nullptr); }
  void AddReference(const std::string& path, double x) {
    document::DocumentReferences refs(h.doc(), nullptr, nullptr);
    document::SymbolPlacement p;
    p.x = x;
    std::vector<PrimitiveRecord> r = refs.MakeSymbolReference(nullptr, path, p);
    // A reference that could not be made ends this helper, not the test that called it.
    ASSERT_FALSE(r.empty());
    h.doc().AddPrimitive(static_cast<int>(r.size()), r.data());
  }
  FakeSource source;
};

TEST_F(ExplodeSymbolTest, TheSymbolDrawingIsPlacedAndItsBlocksComeAlong) {
  // The key must equal the path given to AddReference exactly, as the lookup compares strings.
  source.drawings["C:\\sym\\door.mpx"] = [](document::COrvaneDoc* d) {
    PrimitiveRecord lines[2] = {Line(1), Line(2)};
    // A reversed line checks that flags from the symbol's drawing are cleared as well.
    lines[1].set_flag(kFlagReversed);
    d->AddPrimitive(1, &lines[0]);
    d->AddPrimitive(1, &lines[1]);
    // This line exists only to define the block: it is selected, made into KNOB, then deleted and
    // compacted away. The drawing is left with two lines and a block definition, hence two live
    // figures after the explode and not three.
    const int start = d->used_count();
    PrimitiveRecord l = Line(9);
    d->AddPrimitive(1, &l);
    d->SetPrimitiveFlags(start, kFlagSelected, 1);
    d->DefineBlock(start, "KNOB", 0, 0, 0, 0);
    d->DeleteFrom(start);
    d->Compact();
  };
  AddReference("C:\\sym\\door.mpx", 100);
  SelectAll();
  Run({CExplodeDlg::kSymbol});
  EXPECT_EQ(h.beeps(), 0);
  const auto live = h.Live();
  ASSERT_EQ(live.size(), 2u);
  for (const PrimitiveRecord* p : live) {
    EXPECT_EQ(p->type(), OBJ_LINE);
    EXPECT_EQ(p->Get<double>(16), 100.0);  // moved by the reference
    EXPECT_EQ(p->flag(), kFlagSelected);
  }
  // The definition comes along although no figure placed here refers to it.
  EXPECT_TRUE(h.doc().HasBlock("KNOB"));
  EXPECT_EQ(h.undo_steps(), 1);
}

TEST_F(ExplodeSymbolTest, MissingFilesLeaveTheReferencesAndBeepOnce) {
  AddReference("C:\\sym\\gone.mpx", 0);
  AddReference("C:\\sym\\also-gone.mpx", 0);
  SelectAll();
  Run({CExplodeDlg::kSymbol});
  // Both paths are asked for, so the first missing file does not end the run.
  EXPECT_EQ(source.asked.size(), 2u);
  EXPECT_EQ(CountLive(OBJ_SYMBOL), 2);
  EXPECT_EQ(h.beeps(), 1);
}

}  // namespace
}  // namespace commands::edit::testing
