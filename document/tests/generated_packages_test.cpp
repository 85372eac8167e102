/*
 * Checks the packages a drawing generates from block references and dimensions: how they are
 * built, numbered, found, rebuilt and removed. A test defines a block from records it adds for the
 * moment, places references to it and then expands them, either one by one or through the
 * sequences run after opening and before saving. A reference and its package are tied together by
 * a shared 16-bit number, and much of the checking follows that number. Record positions are read
 * directly, so the tests depend on the order of records and on when the array is compacted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/curve_polyline.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"

namespace document {
namespace {

using namespace geometry;
using Kind = COrvaneDoc::GeneratedKind;

// Stands in for the dimension builder: a package of a head and one line.
RecordBuffer StubDimensionPackage(const COrvaneDoc&, const PrimitiveRecord* owner, int) {
  RecordBuffer out;
  PrimitiveRecord r[2] = {};
  r[0].set_type(OBJ_PACKAGE);
  r[0].set_nrec(2);
  // Byte 16 of a package head tells the kinds apart: 3 for a dimension's package, 1 for a block
  // reference's.
  r[0].bytes[16] = 3;
  r[1].set_type(OBJ_LINE);
  r[1].set_nrec(1);
  // Carries one value over from the dimension into the start x of the line.
  r[1].Set<double>(16, owner->Get<double>(32));
  out.Append(r, 2);
  // The marker follows the package but is not counted in its nrec of 2.
  out.AppendEndMarker();
  return out;
}

class Packages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc_.InitDrawingData(), 1);
    // Building a dimension's package goes through this maker, so it has to be in place before any
    // test expands one.
    doc_.SetPackageMaker(Kind::kDimension, StubDimensionPackage);
  }
  // Defines a block from records that are in the drawing only for that purpose. The records may
  // hold several primitives in a row. They can be deleted only after DefineBlock has read them,
  // and Compact then closes the gap, so the next primitive starts where they did, at index 0 in an
  // empty drawing. Returns DefineBlock's result, 1 on success.
  int Define(const char* name, std::vector<PrimitiveRecord> records) {
    const int start = doc_.used_count();
    doc_.AddPrimitive(static_cast<int>(records.size()), records.data());
    doc_.SetPrimitiveFlags(start, kFlagSelected, 1);
    const int ok = doc_.DefineBlock(start, name, 0, 0, 0, 0);
    doc_.DeleteFrom(start);  // the block's source records leave the drawing
    doc_.Compact();
    return ok;
  }
  static PrimitiveRecord Dimension() {
    PrimitiveRecord r{};
    r.set_type(OBJ_DIM);
    r.set_nrec(1);
    return r;
  }
  // The link number is at the same offset in a reference and in its package head; 0 means not
  // linked.
  int RefNo(int i) { return doc_.RecordAt(i)->Get<std::uint16_t>(20); }

  COrvaneDoc doc_;
};

TEST_F(Packages, ExpandingAReferenceToOneLine) {
  std::vector<PrimitiveRecord> line(1);
  doc_.MakeLine(line.data(), 0, 0, 1, 1, 2, 0);
  line[0].set_color(255);
  std::vector<PrimitiveRecord> point(1);
  doc_.MakePoint(point.data(), 1, 1, 2, 0);
  point[0].set_color(3);
  line.push_back(point[0]);
  ASSERT_EQ(Define("L", line), 1);
  // Set after the block is defined and before the reference is added, so that 7 becomes the
  // reference's colour and not the block's.
  doc_.current_attributes().color = 7;
  const int ref = doc_.AddBlockReference("L", 0, 0, 10, 1, 1, 0);
  const int p = doc_.ExpandBlockReference(ref);
  ASSERT_GE(p, 0);
  const PrimitiveRecord* head = doc_.RecordAt(p);
  EXPECT_EQ(head->type(), OBJ_PACKAGE);
  EXPECT_EQ(head->bytes[16], 1);
  // The package head, the line and the point.
  EXPECT_EQ(head->nrec(), 3);
  EXPECT_NE(RefNo(p), 0);
  EXPECT_EQ(RefNo(p), RefNo(ref));
  EXPECT_EQ(head[1].color(), 7);  // 255 takes the reference's colour
  EXPECT_EQ(head[2].color(), 3);
  EXPECT_DOUBLE_EQ(head[2].Get<double>(48), 12);  // lifted by the reference's z
  EXPECT_DOUBLE_EQ(head[1].Get<double>(48), 12);
  EXPECT_EQ(doc_.FindBlockPackage(RefNo(p), 0), p);
  EXPECT_EQ(doc_.FindBlockReference(RefNo(p), 0), ref);
  // Takes the reference's index, not the package's. It frees the package's records and clears the
  // number on the reference.
  EXPECT_EQ(doc_.UnlinkBlockPackage(ref), 1);
  EXPECT_EQ(doc_.RecordAt(p)->type(), OBJ_FREE);
  EXPECT_EQ(RefNo(ref), 0);
}

TEST_F(Packages, FreeAndNextNumbers) {
  std::vector<PrimitiveRecord> line(1);
  doc_.MakeLine(line.data(), 0, 0, 1, 1, 0, 0);
  ASSERT_EQ(Define("L", line), 1);
  for (int n : {1, 2, 4}) {
    const int ref = doc_.AddBlockReference("L", 0, 0, 0, 1, 1, 0);
    // Numbers are forced to 1, 2 and 4 to leave a gap. The free number is then the lowest unused
    // one, 3, and the next number is one above the highest, 5.
    doc_.RecordAt(ref)->Set<std::uint16_t>(20, static_cast<std::uint16_t>(n));
  }
  EXPECT_EQ(doc_.GetFreeBlockRefNo(0), 3);
  EXPECT_EQ(doc_.GetNextBlockRefNo(1), 5);
  // One bit for each 16-bit number: 65536 / 8 = 8192 bytes. Numbers 1, 2 and 4 set those bits of
  // the first byte, 2 + 4 + 16 = 22.
  std::vector<std::uint8_t> bitmap(8192);
  doc_.GetBlockRefNoBitmap(bitmap.data());
  EXPECT_EQ(bitmap[0], 0b10110);
  // Regenerating numbers the pairs 1, 2, 3 in walk order.
  ASSERT_EQ(doc_.RegenerateBlockReferences(0), 1);
  // Each reference takes two records, so the three heads are at 0, 2 and 4.
  EXPECT_EQ(RefNo(0), 1);
  EXPECT_EQ(RefNo(2), 2);
  EXPECT_EQ(RefNo(4), 3);
  const int used = doc_.used_count();
  // A second run replaces the packages of the first. Once Compact has dropped the freed records,
  // the drawing must be as long as before.
  doc_.RegenerateBlockReferences(0);
  doc_.Compact();
  EXPECT_EQ(doc_.used_count(), used);
}

TEST_F(Packages, DimensionsInsideBlockPackagesAreBuiltAndRemoved) {
  std::vector<PrimitiveRecord> records(1);
  doc_.MakeLine(records.data(), 0, 0, 1, 1, 0, 0);
  records.push_back(Dimension());
  ASSERT_EQ(Define("D", records), 1);
  const int ref = doc_.AddBlockReference("D", 0, 0, 0, 1, 1, 0);
  const int p = doc_.ExpandBlockReference(ref);
  ASSERT_GE(p, 0);
  // Head, line, dimension, then the dimension's package right behind it.
  EXPECT_EQ(doc_.RecordAt(p)->nrec(), 3 + 2);
  EXPECT_EQ(doc_.RecordAt(p + 3)->type(), OBJ_PACKAGE);
  EXPECT_EQ(doc_.RecordAt(p + 3)->bytes[16], 3);
  // A dimension keeps its link number at offset 24, not at 20 where references have theirs.
  EXPECT_EQ(doc_.FindDimensionPackage(doc_.RecordAt(p + 2)->Get<std::uint16_t>(24), 0), p + 3);
  // A dimension at the top level gets its package at the end.
  const int top = doc_.AddPrimitive(1, std::vector<PrimitiveRecord>{Dimension()}.data());
  EXPECT_GE(doc_.ExpandDimension(top), 0);

  ASSERT_EQ(doc_.RemoveGeneratedDimensionPackages(0), 1);
  // Compacting moves records, so the old index p no longer counts, and the block package is looked
  // up again by its number. Its nrec must have shrunk from 5 to 3 along with the removed package.
  doc_.Compact();
  for (int i = 0; i < doc_.used_count(); ++i) {
    const PrimitiveRecord* r = doc_.RecordAt(i);
    EXPECT_FALSE(r->type() == OBJ_PACKAGE && r->bytes[16] == 3) << i;
  }
  const int block_package = doc_.FindBlockPackage(RefNo(ref), 0);
  ASSERT_GE(block_package, 0);
  EXPECT_EQ(doc_.RecordAt(block_package)->nrec(), 3);
}

TEST_F(Packages, RenumberingCopiesAndOrphans) {
  std::vector<PrimitiveRecord> line(1);
  doc_.MakeLine(line.data(), 0, 0, 1, 1, 0, 0);
  ASSERT_EQ(Define("L", line), 1);
  const int ref = doc_.AddBlockReference("L", 0, 0, 0, 1, 1, 0);
  const int p = doc_.ExpandBlockReference(ref);
  ASSERT_GE(p, 0);
  const int start = doc_.used_count();
  // Reference and package are copied out first, so that AddPrimitive is not given a pointer into
  // the array it adds to.
  std::vector<PrimitiveRecord> copy(doc_.RecordAt(ref), doc_.RecordAt(ref) + 2);
  doc_.AddPrimitive(2, copy.data());
  std::vector<PrimitiveRecord> package(doc_.RecordAt(p), doc_.RecordAt(p) + 2);
  doc_.AddPrimitive(2, package.data());
  const int orphan = doc_.AddPrimitive(2, package.data());
  // The orphan is a package whose number 99 matches no reference.
  doc_.RecordAt(orphan)->Set<std::uint16_t>(20, 99);
  // Only records from start on are renumbered. The original pair keeps 1, so the copied reference
  // and its package both move to 2, and the orphan is unlinked with 0.
  EXPECT_EQ(doc_.RenumberBlockReferences(start), 1);
  EXPECT_EQ(RefNo(start), 2);
  EXPECT_EQ(RefNo(start + 2), 2);
  EXPECT_EQ(RefNo(orphan), 0);
  EXPECT_EQ(RefNo(ref), 1);
}

TEST_F(Packages, RedefiningABlockRebuildsItsReferences) {
  std::vector<PrimitiveRecord> line(1);
  doc_.MakeLine(line.data(), 0, 0, 1, 1, 0, 0);
  ASSERT_EQ(Define("L", line), 1);
  const int ref = doc_.AddBlockReference("L", 0, 0, 0, 1, 1, 0);
  ASSERT_GE(doc_.ExpandBlockReference(ref), 0);
  std::vector<PrimitiveRecord> two(2);
  doc_.MakeLine(two.data(), 0, 0, 2, 2, 0, 0);
  doc_.MakeLine(two.data() + 1, 0, 0, 3, 3, 0, 0);
  const int start = doc_.AddPrimitive(2, two.data());
  doc_.SetPrimitiveFlags(start, kFlagSelected, 1);
  doc_.SetPrimitiveFlags(start + 1, kFlagSelected, 1);
  // The name exists already, so this redefines the block and rebuilds the package without another
  // call to ExpandBlockReference. The package grows from a head and one line to a head and two.
  ASSERT_EQ(doc_.DefineBlock(start, "L", 0, 0, 0, 0), 1);
  const int p = doc_.FindBlockPackage(RefNo(ref), 0);
  ASSERT_GE(p, 0);
  EXPECT_EQ(doc_.RecordAt(p)->nrec(), 3);
}

// Opening again over what an open made: the packages and curves made the
// first time are freed and made anew, and the array comes out byte for byte
// as after the first open.
TEST_F(Packages, TheOpenSequenceRunTwiceGivesTheSameRecords) {
  // Makes a zigzag of five points, (0,0), (4,3), (8,0) and so on, as the source of a generated
  // polyline. MakePolyline returns the number of records it filled, and the vector is cut to that.
  auto curve = [&] {
    std::vector<double> xs(5), ys(5);
    for (int k = 0; k < 5; ++k) {
      xs[k] = k * 4.0;
      ys[k] = (k % 2) * 3.0;
    }
    std::vector<PrimitiveRecord> r(5);
    const int n = doc_.MakePolyline(r.data(), 5, xs.data(), ys.data(), 3, 0, 0, 0, 0);
    r.resize(static_cast<std::size_t>(n));
    r[0].bytes[19] = 4;
    return r;
  };
  std::vector<PrimitiveRecord> block(1);
  doc_.MakeLine(block.data(), 0, 0, 1, 1, 0, 0);
  const std::vector<PrimitiveRecord> in_block = curve();
  block.insert(block.end(), in_block.begin(), in_block.end());
  ASSERT_EQ(Define("C", block), 1);
  // The references differ in place and turn and have unequal scales, so each package holds
  // different coordinates.
  for (int i = 0; i < 3; ++i) doc_.AddBlockReference("C", i * 10.0, 5, 0, 1, 2, i * 30.0);
  const std::vector<PrimitiveRecord> top = curve();
  doc_.AddPrimitive(static_cast<int>(top.size()), top.data());
  doc_.AddLine(0, 0, 7, 7, 0, 0);

  ASSERT_EQ(doc_.RebuildDerivedRecordsAfterOpen(), 1);
  // A copy is needed because the second run rewrites the array. It takes one record past the used
  // ones, so that what closes the array is compared too.
  const std::vector<PrimitiveRecord> first(doc_.records(), doc_.records() + doc_.used_count() + 1);
  // A package for each reference, each holding its curve's generated polyline.
  EXPECT_EQ(std::count_if(first.begin(), first.end(),
                          [](const PrimitiveRecord& r) { return r.type() == OBJ_PACKAGE; }),
            3);
  // One in each of the three packages and one for the curve placed directly in the drawing.
  EXPECT_EQ(std::count_if(first.begin(), first.end(),
                          [](const PrimitiveRecord& r) { return geometry::IsGeneratedPolyline(r); }),
            4);
  ASSERT_EQ(doc_.RebuildDerivedRecordsAfterOpen(), 1);
  ASSERT_EQ(doc_.used_count() + 1, static_cast<int>(first.size()));
  for (std::size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(0, std::memcmp(first[i].bytes, doc_.records()[i].bytes, kRecordSize)) << i;
  // Equal counts mean that no freed records are left in the array.
  EXPECT_EQ(doc_.live_count(), doc_.used_count());
}

// Lines between other primitives: each lands in block order, placed,
// with the reference's colour and line type where the block leaves them
// to it, and the polyline keeps its members counted.
TEST_F(Packages, LinesAroundOtherPrimitivesArePlacedInBlockOrder) {
  std::vector<PrimitiveRecord> block(2);
  doc_.MakeLine(block.data(), 0, 0, 1, 0, 0, 0);
  doc_.MakeLine(block.data() + 1, 0, 1, 0, 2, 0, 0);
  // 255 leaves the colour to the reference. It is set on the first line only, and the same value
  // is set as line type on the last line only, so each can be checked against a line that keeps
  // its own.
  block[0].set_color(255);
  std::vector<PrimitiveRecord> polyline(4);
  const double xs[] = {0, 1, 1}, ys[] = {0, 0, 1};
  polyline.resize(static_cast<std::size_t>(
      doc_.MakePolyline(polyline.data(), 3, xs, ys, 0, 0, 0, 0, 0)));
  block.insert(block.end(), polyline.begin(), polyline.end());
  std::vector<PrimitiveRecord> circle(2);
  doc_.MakeCircle(circle.data(), 2, 0, 1, 0, 0);
  block.insert(block.end(), circle.begin(), circle.end());
  std::vector<PrimitiveRecord> last(1);
  doc_.MakeLine(last.data(), 3, 0, 3, 1, 0, 0);
  last[0].set_ltype(255);
  block.push_back(last[0]);
  ASSERT_EQ(Define("MIX", block), 1);

  const int ref = doc_.AddBlockReference("MIX", 10, 5, 0, 2, 2, 90);
  // The colour and line type are changed before the rebuild, which copies them into the package.
  doc_.RecordAt(ref)->set_color(7);
  doc_.RecordAt(ref)->set_ltype(3);
  ASSERT_EQ(doc_.RebuildDerivedRecordsAfterOpen(), 1);
  int p = -1;
  for (int i = 0; i < doc_.used_count(); ++i)
    if (doc_.RecordAt(i)->type() == OBJ_PACKAGE) p = i;
  ASSERT_GE(p, 0);
  const PrimitiveRecord* r = doc_.RecordAt(p);
  ASSERT_EQ(r[0].nrec(), 1 + 2 + 3 + 2 + 1);
  // The polyline's two members are lines as well, and the circle's second record is a CMARK, so
  // eight records follow the head for five primitives.
  const int types[] = {OBJ_LINE, OBJ_LINE, OBJ_POLYLINE, OBJ_LINE, OBJ_LINE, OBJ_CIRCLE, CMARK,
                       OBJ_LINE};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(r[1 + k].type(), types[k]) << k;
  EXPECT_EQ(r[3].nrec(), 3);
  // Turned by 90 degrees and doubled about the insertion point.
  const struct {
    int record;
    double x1, y1, x2, y2;
  } lines[] = {{1, 10, 5, 10, 7}, {2, 8, 5, 6, 5}, {8, 10, 11, 8, 11}};
  for (const auto& l : lines) {
    EXPECT_NEAR(r[l.record].Get<double>(16), l.x1, 1e-12) << l.record;
    EXPECT_NEAR(r[l.record].Get<double>(24), l.y1, 1e-12) << l.record;
    EXPECT_NEAR(r[l.record].Get<double>(32), l.x2, 1e-12) << l.record;
    EXPECT_NEAR(r[l.record].Get<double>(40), l.y2, 1e-12) << l.record;
    EXPECT_EQ(r[l.record].nrec(), 1);
  }
  EXPECT_EQ(r[1].color(), 7);
  EXPECT_NE(r[2].color(), 7);
  EXPECT_EQ(r[8].ltype(), 3);
  EXPECT_NE(r[1].ltype(), 3);
  EXPECT_NEAR(r[6].Get<double>(16), 10, 1e-12);  // the circle's centre
  EXPECT_NEAR(r[6].Get<double>(24), 9, 1e-12);
}

TEST_F(Packages, OpenAndSaveSequences) {
  std::vector<PrimitiveRecord> line(1);
  doc_.MakeLine(line.data(), 0, 0, 1, 1, 0, 0);
  ASSERT_EQ(Define("L", line), 1);
  ASSERT_EQ(Define("UNUSED", line), 1);
  doc_.AddBlockReference("L", 0, 0, 0, 1, 1, 0);
  ASSERT_EQ(doc_.RebuildDerivedRecordsAfterOpen(), 1);
  // Two records for the reference and two for its package, a head and one line. The block without
  // a reference is dropped by the same sequence.
  EXPECT_EQ(doc_.used_count(), 2 + 2);
  EXPECT_EQ(doc_.HasBlock("UNUSED"), 0);
  ASSERT_EQ(doc_.RemoveDerivedRecordsBeforeSave(), 1);
  // Before saving, the package is removed and the reference's number is cleared, so only what the
  // user placed is left.
  EXPECT_EQ(doc_.used_count(), 2);
  EXPECT_EQ(RefNo(0), 0);
}

}  // namespace
}  // namespace document

namespace document {
namespace {

// The fixture is still visible, because unnamed namespaces within one translation unit are the
// same namespace. Both texts go into one block, scaled by 2 in x and 3 in y: width 1 becomes 2,
// height 2 becomes 6, and pitch 4 becomes 12, as it follows the y scale here.
TEST_F(Packages, TextSizesFollowTheScalesApartUnlessInPaperUnits) {
  std::vector<PrimitiveRecord> text(4);
  {
    PrimitiveRecord* t = text.data();
    t[0].set_type(OBJ_TEXT);
    t[0].set_nrec(4);
    t[1].set_type(CMARK);
    t[2].set_type(CMARK);
    t[3].set_type(CMARK);
    t[0].Set<double>(40, 1);  // width
    t[0].Set<double>(48, 2);  // height
    t[1].Set<double>(24, 4);  // pitch
  }
  std::vector<PrimitiveRecord> paper = text;
  // This byte in the text's second record marks its sizes as paper units.
  paper[1].bytes[12] = 1;
  text.insert(text.end(), paper.begin(), paper.end());
  ASSERT_EQ(Define("T", text), 1);
  const int ref = doc_.AddBlockReference("T", 0, 0, 0, 2, 3, 0);
  const int p = doc_.ExpandBlockReference(ref);
  ASSERT_GE(p, 0);
  const PrimitiveRecord* t = doc_.RecordAt(p + 1);
  EXPECT_DOUBLE_EQ(t[0].Get<double>(40), 2);
  EXPECT_DOUBLE_EQ(t[0].Get<double>(48), 6);
  EXPECT_DOUBLE_EQ(t[1].Get<double>(24), 12);
  // Each text is four records long, so the second head comes four after the first.
  const PrimitiveRecord* kept = t + 4;
  EXPECT_DOUBLE_EQ(kept[0].Get<double>(40), 1);
  EXPECT_DOUBLE_EQ(kept[0].Get<double>(48), 2);
}

// "General"/"bTextBlockScale" on: a text sized on paper follows the
// reference's scales too; off it keeps its size. A drawing-unit text
// follows them either way.
TEST_F(Packages, TextBlockScaleSettingScalesPaperTexts) {
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\TeskSystem\\VEL-MOR4"};
  // The profile is handed over by pointer and lives only in this test, so it is taken back at the
  // end.
  platform::SetAppProfile(&profile);
  std::vector<PrimitiveRecord> text(2);
  text[0].set_type(OBJ_TEXT);
  text[0].set_nrec(2);
  text[1].set_type(CMARK);
  text[0].Set<double>(40, 1);  // width
  text[0].Set<double>(48, 2);  // height
  std::vector<PrimitiveRecord> paper = text;
  paper[1].bytes[12] = 1;
  text.insert(text.end(), paper.begin(), paper.end());
  ASSERT_EQ(Define("T", text), 1);
  const struct {
    int setting;
    // With the setting at 1 the paper text's 1 by 2 becomes 2 by 6, the same as the text in
    // drawing units.
    double paper_width, paper_height;
  } cases[] = {{0, 1, 2}, {1, 2, 6}};
  for (const auto& c : cases) {
    // Written before the reference is expanded, and each pass expands a new reference, so the
    // sizes come from the current setting.
    profile.WriteInt("General", "bTextBlockScale", c.setting);
    const int ref = doc_.AddBlockReference("T", 0, 0, 0, 2, 3, 0);
    const int p = doc_.ExpandBlockReference(ref);
    ASSERT_GE(p, 0);
    const PrimitiveRecord* t = doc_.RecordAt(p + 1);
    EXPECT_DOUBLE_EQ(t[0].Get<double>(40), 2) << c.setting;
    EXPECT_DOUBLE_EQ(t[0].Get<double>(48), 6) << c.setting;
    const PrimitiveRecord* on_paper = t + 2;
    EXPECT_DOUBLE_EQ(on_paper[0].Get<double>(40), c.paper_width) << c.setting;
    EXPECT_DOUBLE_EQ(on_paper[0].Get<double>(48), c.paper_height) << c.setting;
  }
  platform::SetAppProfile(nullptr);
}

}  // namespace
}  // namespace document
