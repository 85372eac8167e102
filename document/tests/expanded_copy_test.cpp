/*
 * Replaces a drawing's records for a time by an expanded copy, with references resolved, packages
 * opened and 2D elements turned into 3D or left out, and checks that the drawing comes back
 * unchanged. BeginReferenceExpansion puts the copy in place and EndReferenceExpansion brings the
 * drawing's records back, so the two are used in pairs; ExpansionSuspension swaps the real records
 * in for a scope. MakeExpandedDrawing gives such a copy as a drawing of its own. The fixture
 * resolves references to one shared symbol drawing, and the switches sit in the document's
 * reference_expansion state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/dimensions.h"
#include "document/doc_services.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace document {
namespace {

using namespace geometry;

// Supplies the command keyword, read anew on each call, so one object serves several rows of a
// table.
class KeywordApplication : public ApplicationForDocument {
 public:
  std::string CurrentCommandKeyword() const override { return keyword; }
  std::string keyword;
};

// A placed reference without a path chain: head, placement, rotations and
// an empty layer set.
std::vector<PrimitiveRecord> Reference(std::uint8_t type, double x, std::uint8_t flag = 0,
                                       std::uint8_t mode = 0) {
  // The vector's size must agree with nrec, because Add passes it as the record count. Byte 17 of
  // the head holds the flag and byte 18 the mode that selects layers; set_attr(1) sets the layer
  // that the contents take over. The x in the second record shifts them along x.
  std::vector<PrimitiveRecord> r(4);
  r[0].set_type(type);
  r[0].set_nrec(4);
  r[0].set_attr(1);
  r[0].bytes[17] = flag;
  r[0].bytes[18] = mode;
  r[1].set_type(CMARK);
  r[1].Set<double>(16, x);
  r[1].Set<double>(40, 1.0);
  r[1].Set<double>(48, 1.0);
  r[1].Set<double>(56, 1.0);
  r[2].set_type(CMARK);
  r[3].set_type(OBJ2_EXTLAYER);
  return r;
}

class ExpandedCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc_.InitDrawingData(), 1);
    ASSERT_EQ(symbol_.InitDrawingData(), 1);
    // Whatever the reference, the hook hands out symbol_ and the path stays the same, so two
    // references count as one file.
    doc_.SetReferencedDocumentHook([this](const PrimitiveRecord*) { return &symbol_; });
    doc_.reference_expansion().reference_path = [](const PrimitiveRecord*, int) {
      return std::string("C:\\PARTS\\CHAIR.MPZ");
    };
  }
  // Types of the copy's primitives in order.
  std::vector<int> Types() const {
    std::vector<int> types;
    for (PrimitiveSpan s : WalkPrimitives(doc_.records(), doc_.used_count()))
      types.push_back(doc_.records()[s.index].type());
    return types;
  }
  int Add(const std::vector<PrimitiveRecord>& r) {
    return doc_.AddPrimitive(static_cast<int>(r.size()), r.data());
  }
  COrvaneDoc doc_, symbol_;
};

TEST_F(ExpandedCopy, BeginAndEndSwapTheRecords) {
  doc_.AddLine(0, 0, 1, 0, 0, 0);
  doc_.AddText("TEXT", 0, 0, 0);
  RecordBuffer dim;
  DimensionValues v;
  v.x2 = 10;
  const int n = MakeDimension(doc_, v, &dim);
  doc_.AddPrimitive(n, dim.data());
  doc_.current_attributes().layer = 5;
  doc_.AddCircle(0, 0, 1, 0, 0);
  // Hiding layer 5 takes the circle out of the copy, while the text and the dimension drop out for
  // their kind. That leaves the plain line, which becomes a 3D line, and the 3D line itself.
  doc_.layer_table()[5].bytes[layer_entry::kFlags] |= layer_entry::kHidden;
  std::vector<PrimitiveRecord> solid(1);
  doc_.current_attributes().layer = 1;
  doc_.Make3DLine(solid.data(), 0, 0, 0, 1, 1, 1);
  doc_.AddPrimitive(1, solid.data());
  const int used = doc_.used_count();
  const int live = doc_.live_count();
  const PrimitiveRecord first = doc_.records()[0];

  ASSERT_EQ(doc_.BeginReferenceExpansion(0, 0, 0, 0), 1);
  EXPECT_TRUE(doc_.IsReferenceExpansionActive());
  EXPECT_EQ(Types(), (std::vector<int>{OBJ_3DLINE, OBJ_3DLINE}));
  EXPECT_EQ(doc_.used_count(), 2);
  EXPECT_EQ(doc_.live_count(), 2);
  EXPECT_EQ(doc_.records()[2].type(), EMARK);
  // A second begin changes nothing.
  EXPECT_EQ(doc_.BeginReferenceExpansion(0, 0, 0, 1), 0);
  // The second begin asked for hidden layers too; a count still at 2 shows that the copy was not
  // built again.
  EXPECT_EQ(doc_.used_count(), 2);
  EXPECT_EQ(doc_.EndReferenceExpansion(0), 1);
  EXPECT_EQ(doc_.used_count(), used);
  EXPECT_EQ(doc_.live_count(), live);
  EXPECT_EQ(doc_.records()[0], first);
  // The drawing's records are back already, so a second end has nothing to do and answers 0.
  EXPECT_EQ(doc_.EndReferenceExpansion(0), 0);

  // With hidden layers included the circle comes as a flat face.
  ASSERT_EQ(doc_.BeginReferenceExpansion(0, 0, 0, 1), 1);
  EXPECT_EQ(Types(), (std::vector<int>{OBJ_3DLINE, OBJ_3DPOLY, OBJ_3DLINE}));
  doc_.EndReferenceExpansion(0);
}

TEST_F(ExpandedCopy, ShadowPassAndTheConversionSwitch) {
  doc_.AddLine(0, 0, 1, 0, 0, 2);
  doc_.AddArc(0, 0, 1, 0, 90, 0, 0);
  KeywordApplication app;
  ScopedDocumentApplication scoped(&app);
  struct Case {
    const char* keyword;
    int convert;
    std::vector<int> types;
  };
  // SHADOW copies the 2D elements as they are although conversion is on. In the other rows
  // convert_2d decides: 1 turns both into polygons, 0 leaves them out.
  const Case cases[] = {
      {"SHADOW", 1, {OBJ_LINE, OBJ_ARC}},
      {"shadow", 1, {OBJ_3DPOLY, OBJ_3DPOLY}},  // the keyword is compared exactly
      {"", 0, {}},
  };
  for (const Case& c : cases) {
    app.keyword = c.keyword;
    doc_.reference_expansion().convert_2d = c.convert;
    ASSERT_EQ(doc_.BeginReferenceExpansion(0, 0, 0, 0), 1) << c.keyword;
    EXPECT_EQ(Types(), c.types) << c.keyword;
    EXPECT_EQ(doc_.reference_expansion().shadow_pass, 0);
    doc_.EndReferenceExpansion(0);
  }
}

TEST_F(ExpandedCopy, ReferencesArePlacedAndFiltered) {
  symbol_.current_attributes().layer = 3;
  symbol_.Add3DLine(0, 0, 0, 1, 0, 0);
  symbol_.current_attributes().layer = 4;
  symbol_.Add3DLine(0, 0, 0, 0, 1, 0);
  symbol_.layer_table()[4].bytes[layer_entry::kFlags] |= layer_entry::kHidden;

  Add(Reference(OBJ_SYMBOL, 100, 0, 0));  // symbol mode 0: all layers
  Add(Reference(OBJ_SYMBOL, 200, 0, 1));  // symbol mode 1: visible layers
  std::vector<PrimitiveRecord> undone = Reference(OBJ_SYMBOL, 300);
  // A creundo of -1 makes the reference an undone one, so nothing may turn up at x 300.
  undone[0].set_creundo(-1);
  Add(undone);
  Add(Reference(OBJ_OVERLAY, 400, 0x01));  // not shown, but printed
  ASSERT_EQ(doc_.BeginReferenceExpansion(0, 0, 0, 0), 1);
  ASSERT_EQ(doc_.used_count(), 3);
  // Mode 0 gives both lines at 100, mode 1 only the one on layer 3 at 200. Both lines start at x 0
  // in the symbol, so the start shows the shift.
  const double want_x[] = {100, 100, 200};
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(doc_.records()[i].Get<double>(16), want_x[i]) << i;
    EXPECT_EQ(doc_.records()[i].layer(), 1) << i;  // the reference's layer
  }
  doc_.EndReferenceExpansion(0);
  // The third argument asks for what is printed, which brings in the overlay. Mode 0 of an overlay
  // leaves out the hidden layer 4, unlike mode 0 of a symbol, so one line is added and not two.
  ASSERT_EQ(doc_.BeginReferenceExpansion(0, 0, 1, 0), 1);
  EXPECT_EQ(doc_.used_count(), 3 + 1);  // the overlay in mode 0 shows layer 3 only
  EXPECT_DOUBLE_EQ(doc_.records()[3].Get<double>(16), 400);
  doc_.EndReferenceExpansion(0);
  // The cached drawing is not changed by the expansion.
  EXPECT_EQ(symbol_.records()[0].layer(), 3);
}

TEST_F(ExpandedCopy, PackageMembersTakeThePackagesLayer) {
  std::vector<PrimitiveRecord> package(3);
  package[0].set_type(OBJ_PACKAGE);
  package[0].set_nrec(3);
  package[0].set_attr(9);
  package[0].set_group(70);
  doc_.Make3DLine(&package[1], 0, 0, 0, 1, 1, 1);
  doc_.Make3DLine(&package[2], 0, 0, 0, 2, 2, 2);
  Add(package);
  ASSERT_EQ(doc_.BeginReferenceExpansion(0, 0, 0, 0), 1);
  // The package header itself is dropped, so three records become two, and the lines carry its
  // layer 9 and group 70.
  ASSERT_EQ(doc_.used_count(), 2);
  EXPECT_EQ(doc_.records()[1].layer(), 9);
  EXPECT_EQ(doc_.records()[1].group(), 70);
  doc_.EndReferenceExpansion(0);
}

TEST_F(ExpandedCopy, KeptPackagesCoverWhatTheirMembersBecame) {
  symbol_.AddLine(0, 0, 1, 0, 0, 0);
  symbol_.AddLine(0, 0, 2, 0, 0, 0);
  std::vector<PrimitiveRecord> package(2);
  package[0].set_type(OBJ_PACKAGE);
  package[0].set_attr(9);
  doc_.Make3DLine(&package[1], 0, 0, 0, 1, 1, 1);
  package[1].set_attr(4);
  // The reference belongs to the package, so nrec is set after the insertion and comes to 1 + 1 +
  // 4 = 6. In the copy its four records give way to two lines; the header has to be recounted to
  // 4, or it would take in the line that follows the package.
  const auto reference = Reference(OBJ_SYMBOL, 100);
  package.insert(package.end(), reference.begin(), reference.end());
  package[0].set_nrec(static_cast<std::uint16_t>(package.size()));
  Add(package);
  doc_.AddLine(0, 0, 5, 5, 0, 0);

  doc_.reference_expansion().keep_packages = 1;
  ASSERT_EQ(doc_.BeginReferenceExpansion(0, 0, 0, 0), 1);
  const PrimitiveRecord* r = doc_.records();
  ASSERT_EQ(r[0].type(), OBJ_PACKAGE);
  EXPECT_EQ(r[0].layer(), 9);
  // The header, its own line and the two lines of the placed symbol.
  ASSERT_EQ(r[0].nrec(), 4);
  EXPECT_EQ(r[1].layer(), 4) << "members keep their own layers";
  EXPECT_EQ(r[2].layer(), 1) << "the symbol's contents take the reference's layer";
  EXPECT_EQ(doc_.used_count(), 5) << "the line after the package follows it";
  doc_.EndReferenceExpansion(0);
  doc_.reference_expansion().keep_packages = 0;
}

TEST_F(ExpandedCopy, RunningOutOfMemoryFailsTheBegin) {
  for (int i = 0; i < 10; ++i) doc_.AddLine(0, 0, i, 0, 0, 0);
  doc_.AddLine(0, 0, 1, 0, 0, 5);  // a wall of five records
  const int used = doc_.used_count();
  // The ten lines need one record each and the wall five, so the copy does not fit under this
  // limit and the begin has to fail. It must then leave no active copy, the same record count and
  // no saved tables.
  doc_.reference_expansion().capacity_limit_for_testing = used + 2;
  EXPECT_EQ(doc_.BeginReferenceExpansion(0, 1, 0, 0), 0);
  EXPECT_FALSE(doc_.IsReferenceExpansionActive());
  EXPECT_EQ(doc_.used_count(), used);
  EXPECT_TRUE(doc_.reference_expansion().saved_tables.empty());
  // 0 lifts the limit, and the same call now succeeds: the failed begin left nothing behind that
  // blocks it.
  doc_.reference_expansion().capacity_limit_for_testing = 0;
  EXPECT_EQ(doc_.BeginReferenceExpansion(0, 1, 0, 0), 1);
  doc_.EndReferenceExpansion(1);
}

TEST_F(ExpandedCopy, SuspensionPutsTheRealRecordsBack) {
  doc_.AddText("TEXT", 0, 0, 0);
  const int used = doc_.used_count();
  ASSERT_EQ(doc_.BeginReferenceExpansion(0, 0, 0, 0), 1);
  EXPECT_EQ(doc_.used_count(), 0);
  {
    // Inside the block the drawing's own records are in place. The destructor puts the copy back,
    // empty because a text is not copied, and the expansion stays open for the end below.
    ExpansionSuspension real(doc_);
    EXPECT_EQ(doc_.used_count(), used);
    EXPECT_EQ(doc_.records()[0].type(), OBJ_TEXT);
  }
  EXPECT_EQ(doc_.used_count(), 0);
  EXPECT_EQ(doc_.EndReferenceExpansion(0), 1);
  EXPECT_EQ(doc_.used_count(), used);
}

TEST_F(ExpandedCopy, MaterialsAndLightsOfReferencesAreRenumbered) {
  symbol_.current_attributes().material = 5;
  symbol_.Add3DLine(0, 0, 0, 1, 0, 0);
  std::vector<PrimitiveRecord> light(3);
  symbol_.MakeLight(light.data(), 0, 0, 0, 1, 1, 1, 2);
  // Offset 20 of the light's head is its slot in the light table. A 1 at offset 36 of a table
  // entry marks that slot as defined.
  light[0].Set<std::uint16_t>(20, 2);
  symbol_.AddPrimitive(3, light.data());
  RenderTables& theirs = symbol_.reference_expansion().tables;
  std::memset(theirs.material(5), 0x55, kMaterialRecordSize);
  le::Store<std::uint32_t>(theirs.light(2) + 36, 1);
  theirs.light(2)[0] = 0x77;
  RenderTables& ours = doc_.reference_expansion().tables;
  le::Store<std::uint32_t>(ours.light(1) + 36, 1);  // slot 1 is taken

  doc_.current_attributes().material = 3;
  doc_.Add3DLine(0, 0, 0, 1, 1, 1);
  Add(Reference(OBJ_OVERLAY, 0));
  Add(Reference(OBJ_OVERLAY, 10));  // the same file: one entry

  ASSERT_EQ(doc_.BeginReferenceExpansion(0, 1, 0, 0), 1);
  const ReferenceExpansion& state = doc_.reference_expansion();
  // Materials of references are numbered from 256. Both references name the same file, so its
  // material 5 gets 256 once and the next number is 257, not 258.
  EXPECT_EQ(state.next_material, 257);
  ASSERT_EQ(Types(), (std::vector<int>{OBJ_3DLINE, OBJ_3DLINE, OBJ_LIGHT, OBJ_3DLINE, OBJ_LIGHT}));
  EXPECT_EQ(doc_.records()[0].Get<std::uint16_t>(10), 3);    // its own material
  EXPECT_EQ(doc_.records()[1].Get<std::uint16_t>(10), 256);  // renumbered
  // With slot 1 taken the light goes to the next free one, 2, which here happens to equal its slot
  // in the symbol.
  EXPECT_EQ(doc_.records()[2].Get<std::uint16_t>(20), 2);    // the light's new slot
  EXPECT_EQ(ours.light(2)[0], 0x77);
  ASSERT_GE(state.extended_materials.size(), 257u * kMaterialRecordSize);
  EXPECT_EQ(state.extended_materials[256 * kMaterialRecordSize], 0x55);
  // The argument 1 goes with the 1 in the begin and puts the tables back: the borrowed light in
  // slot 2 goes, the drawing's own in slot 1 stays.
  EXPECT_EQ(doc_.EndReferenceExpansion(1), 1);
  EXPECT_FALSE(doc_.reference_expansion().tables.LightDefined(2));
  EXPECT_TRUE(doc_.reference_expansion().tables.LightDefined(1));
  EXPECT_TRUE(doc_.reference_expansion().extended_materials.empty());
}

// The drawing a rendering reads: the same copy in a drawing of its own,
// the user's drawing left exactly as it was.
TEST_F(ExpandedCopy, AnExpandedDrawingLeavesTheDrawingAsItWas) {
  symbol_.current_attributes().material = 5;
  symbol_.Add3DLine(0, 0, 0, 1, 0, 0);
  std::vector<PrimitiveRecord> light(3);
  symbol_.MakeLight(light.data(), 0, 0, 0, 1, 1, 1, 2);
  light[0].Set<std::uint16_t>(20, 2);
  symbol_.AddPrimitive(3, light.data());
  RenderTables& theirs = symbol_.reference_expansion().tables;
  std::memset(theirs.material(5), 0x55, kMaterialRecordSize);
  le::Store<std::uint32_t>(theirs.light(2) + 36, 1);
  theirs.light(2)[0] = 0x77;

  doc_.current_attributes().material = 3;
  doc_.Add3DLine(0, 0, 0, 1, 1, 1);
  doc_.AddText("TEXT", 0, 0, 0);
  doc_.AddLine(0, 0, 4, 0, 0, 2);  // a 2D wall: converted or left out
  Add(Reference(OBJ_OVERLAY, 0));
  doc_.current_attributes().layer = 6;
  doc_.Add3DLine(0, 0, 0, 2, 2, 2);
  doc_.layer_table()[6].bytes[layer_entry::kFlags] |= layer_entry::kHidden;
  doc_.set_material_by_layer(1);
  const double extents[6] = {-1.5, -2.5, -3.5, 10.25, 20.25, 30.25};
  std::copy_n(extents, 6, doc_.extents());

  const COrvaneDoc& drawing = doc_;  // read without counting as a change
  const int used = doc_.used_count(), live = doc_.live_count();
  // The range takes in the end marker, so the later comparison covers it too.
  const std::vector<PrimitiveRecord> before(drawing.records(), drawing.records() + used + 1);
  // Taken after the last change to the drawing. Up to the comparison the records are read through
  // the const reference, because access that counts as a change would move the stamp.
  const std::uint64_t stamp = doc_.records_stamp();
  const RenderTables tables = doc_.reference_expansion().tables;

  struct Case {
    int convert_2d;
    std::vector<int> types;
  };
  // The text and the line on hidden layer 6 are absent from both rows; the wall appears, as a
  // polygon, only with conversion on.
  const Case cases[] = {
      {1, {OBJ_3DLINE, OBJ_3DPOLY, OBJ_3DLINE, OBJ_LIGHT}},
      {0, {OBJ_3DLINE, OBJ_3DLINE, OBJ_LIGHT}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.convert_2d);
    std::unique_ptr<COrvaneDoc> copy = doc_.MakeExpandedDrawing(1, c.convert_2d, 1);
    ASSERT_NE(copy, nullptr);

    EXPECT_FALSE(doc_.IsReferenceExpansionActive());
    EXPECT_EQ(doc_.records_stamp(), stamp);
    EXPECT_EQ(doc_.used_count(), used);
    EXPECT_EQ(doc_.live_count(), live);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), drawing.records()));
    const ReferenceExpansion& own = doc_.reference_expansion();
    EXPECT_EQ(own.tables.lights, tables.lights) << "the referenced light stays out of ours";
    EXPECT_EQ(own.tables.materials, tables.materials);
    EXPECT_TRUE(own.saved_tables.empty());
    EXPECT_TRUE(own.extended_materials.empty());

    std::vector<int> types;
    for (PrimitiveSpan s : WalkPrimitives(copy->records(), copy->used_count()))
      types.push_back(copy->records()[s.index].type());
    EXPECT_EQ(types, c.types);
    EXPECT_EQ(copy->records()[copy->used_count()].type(), EMARK);
    EXPECT_EQ(copy->live_count(), copy->used_count());
    EXPECT_TRUE(copy->IsReferenceExpansionActive()) << "nothing expands it again";
    EXPECT_EQ(copy->records()[0].Get<std::uint16_t>(10), 3) << "its own material";
    const ReferenceExpansion& state = copy->reference_expansion();
    ASSERT_GE(state.extended_materials.size(), 257u * kMaterialRecordSize);
    EXPECT_EQ(state.extended_materials[256 * kMaterialRecordSize], 0x55);
    // This drawing has no light of its own, so the light moves from slot 2 of the symbol to slot
    // 1, and only in the copy's tables.
    EXPECT_EQ(state.tables.light(1)[0], 0x77) << "the referenced light, carried";
    EXPECT_TRUE(copy->IsLayerHidden(6));
    EXPECT_FALSE(copy->IsLayerHidden(1));
    EXPECT_TRUE(std::equal(extents, extents + 6, copy->extents()));
    EXPECT_EQ(copy->material_by_layer(), 1);

  }
  // The user goes on drawing: the copy does not see it.
  std::unique_ptr<COrvaneDoc> copy = doc_.MakeExpandedDrawing(1, 1, 1);
  ASSERT_NE(copy, nullptr);
  const std::vector<PrimitiveRecord> copied(copy->records(),
                                            copy->records() + copy->used_count() + 1);
  for (int i = 0; i < 2000; ++i) doc_.Add3DLine(0, 0, 0, i, 1, 1);
  // The sizes have to agree first, since the comparison reads as many records from the copy as
  // copied holds.
  ASSERT_EQ(copy->used_count() + 1, static_cast<int>(copied.size()));
  EXPECT_TRUE(std::equal(copied.begin(), copied.end(), copy->records()));
}

// A drawing with nothing to expand is copied record for record: the copy
// holds its records and its end marker and no room behind them, which a
// rendering's copy of a large drawing would take as fresh pages for nothing
// (small copies from the C allocator, large ones mapped on their own).
TEST_F(ExpandedCopy, ACopyWithNothingToExpandTakesNoRoomBehindItsEndMarker) {
  for (const int lines : {1, 40000}) {
    SCOPED_TRACE(lines);
    while (doc_.used_count() < lines) doc_.Add3DLine(0, 0, 0.5, doc_.used_count() + 0.25, 1, 2);
    const int used = doc_.used_count();
    std::unique_ptr<COrvaneDoc> copy = doc_.MakeExpandedDrawing(1, 1, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->used_count(), used);
    EXPECT_EQ(copy->capacity(), used + 1);
    EXPECT_EQ(copy->records()[used].type(), EMARK);
    // Each line was added while used_count was its own index, so record i ends at x i + 0.25; of
    // 40000 lines the last holds 39999.25.
    EXPECT_EQ(copy->records()[used - 1].Get<double>(40), used - 1 + 0.25) << "the last line";

    // Expansion in place has to give the same tight copy: while it is active, count, capacity and
    // records are those of the copy.
    ASSERT_EQ(doc_.BeginReferenceExpansion(0, 1, 0, 0), 1);
    EXPECT_EQ(doc_.used_count(), used);
    EXPECT_EQ(doc_.capacity(), used + 1);
    EXPECT_EQ(doc_.records()[used].type(), EMARK);
    EXPECT_EQ(doc_.EndReferenceExpansion(1), 1);
  }
}

TEST_F(ExpandedCopy, NoExpandedDrawingWhereNoCopyCanBeMade) {
  for (int i = 0; i < 10; ++i) doc_.AddLine(0, 0, i, 0, 0, 0);
  doc_.AddLine(0, 0, 1, 0, 0, 5);  // a wall of five records
  const int used = doc_.used_count();
  // Out of memory.
  doc_.reference_expansion().capacity_limit_for_testing = used + 2;
  EXPECT_EQ(doc_.MakeExpandedDrawing(1, 1, 1), nullptr);
  EXPECT_EQ(doc_.used_count(), used);
  doc_.reference_expansion().capacity_limit_for_testing = 0;
  // The drawing's own copy stands in its place.
  ASSERT_EQ(doc_.BeginReferenceExpansion(0, 0, 0, 0), 1);
  // The records in place are now the copy and not the drawing's own, so the call is refused until
  // the end has put the real ones back.
  EXPECT_EQ(doc_.MakeExpandedDrawing(1, 1, 1), nullptr);
  EXPECT_EQ(doc_.EndReferenceExpansion(0), 1);
  EXPECT_EQ(doc_.used_count(), used);
  EXPECT_NE(doc_.MakeExpandedDrawing(1, 1, 1), nullptr);
}

TEST(ExpandedCopyGrowth, DoublesThenStepsBy200000) {
  struct Case {
    int capacity, appended, next;
  };
  // Below 1000000 the capacity doubles and from there it grows by 200000, but the result is at
  // least capacity + appended + 1000. So 100 with 10 appended gives 1110 and not 200, and 1000000
  // with 300000 gives 1301000 and not 1200000.
  const Case cases[] = {
      {10000, 10, 20000},          {100, 10, 1110},           {100, 500, 1600},
      {999999, 1, 1999998},        {1000000, 10, 1200000},    {1000000, 300000, 1301000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextExpandedCapacity(c.capacity, c.appended), c.next) << c.capacity;
}

}  // namespace
}  // namespace document
