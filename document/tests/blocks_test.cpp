/*
 * Tests the life of a block: defining it from selected primitives, looking it up by name,
 * referencing it, expanding a reference into placed records, exporting it and purging it. Most
 * tests build a few records, pass them through Define and then compare stored or expanded
 * coordinates with values worked out by hand. Records are read by byte offset, so the tests also
 * pin down the record layout. An expanded reference is a package header followed by its members,
 * which is why results are read from package + 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/matrix.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"

namespace document {
namespace {

using namespace geometry;

class Blocks : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc_.InitDrawingData(), 1); }

  // Defines a block of the given records (added selected) with base point b.
  int Define(const std::string& name, const std::vector<PrimitiveRecord>& records, double bx = 0,
             double by = 0, double bz = 0) {
    // Taken before the records are added, so it is the index of the first new one; DefineBlock
    // then considers only primitives from there on.
    const int start = doc_.used_count();
    doc_.AddPrimitive(static_cast<int>(records.size()), records.data());
    // Selects the one primitive that begins at start. Records passed to Define should therefore
    // form a single primitive, and several are wrapped in a package.
    doc_.SetPrimitiveFlags(start, kFlagSelected, 1);
    return doc_.DefineBlock(start, name, bx, by, bz, 0);
  }
  std::vector<PrimitiveRecord> Line(double x1, double y1, double x2, double y2,
                                    std::uint8_t colour = 1) {
    std::vector<PrimitiveRecord> r(1);
    doc_.MakeLine(r.data(), x1, y1, x2, y2, 0, 0);
    r[0].set_color(colour);
    return r;
  }
  // An arc takes two records: centre in the first, radius and angles in the second.
  std::vector<PrimitiveRecord> Arc(double sdeg, double edeg) {
    std::vector<PrimitiveRecord> r(2);
    doc_.MakeArc(r.data(), 0, 0, 1, sdeg, edeg, 0, 0);
    return r;
  }
  // Only for names that are defined, because FindBlockIndex gives -1 for others.
  const PrimitiveRecord* BlockRecords(const std::string& name) {
    return doc_.block_table().records(doc_.FindBlockIndex(name))->data();
  }

  COrvaneDoc doc_;
};

TEST_F(Blocks, DefiningMakesRecordsRelativeToTheBasePoint) {
  ASSERT_EQ(Define("A", Line(10, 20, 30, 40), 10, 20, 0), 1);
  // Defined as "A" and found as "a": letter case does not matter.
  const BlockDefinition* entry = doc_.FindBlock("a");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(BlockRecordCount(*entry), 1);
  const PrimitiveRecord* r = BlockRecords("A");
  EXPECT_EQ(r[0].type(), OBJ_LINE);
  EXPECT_EQ(r[0].flag() & kFlagSelected, 0);
  EXPECT_DOUBLE_EQ(r[0].Get<double>(16), 0);
  EXPECT_DOUBLE_EQ(r[0].Get<double>(24), 0);
  // The base point (10, 20) is subtracted from both ends: (10, 20) becomes (0, 0) and (30, 40)
  // becomes (20, 20).
  EXPECT_DOUBLE_EQ(r[0].Get<double>(32), 20);
  EXPECT_DOUBLE_EQ(r[0].Get<double>(40), 20);
  // The stored run is closed by an end marker that BlockRecordCount does not include.
  EXPECT_EQ(r[1].type(), EMARK);
  double box[6];
  GetBlockExtents(*entry, box);
  // The box holds the three minima first and then the three maxima, so 0 and 1 are the low x and
  // y, 3 and 4 the high ones.
  EXPECT_DOUBLE_EQ(box[0], 0);
  EXPECT_DOUBLE_EQ(box[1], 0);
  EXPECT_DOUBLE_EQ(box[3], 20);
  EXPECT_DOUBLE_EQ(box[4], 20);
  EXPECT_EQ(doc_.HasBlock("A"), 1);
  EXPECT_EQ(doc_.HasBlock("B"), 0);
}

TEST_F(Blocks, EmptySelectionKeepsAnExistingDefinition) {
  ASSERT_EQ(Define("A", Line(0, 0, 5, 5)), 1);
  // Starting at the used count leaves no primitive to collect, so the definition fails and the old
  // one must survive.
  const int start = doc_.used_count();
  EXPECT_EQ(doc_.DefineBlock(start, "A", 0, 0, 0, 0), 0);
  EXPECT_EQ(BlockRecordCount(*doc_.FindBlock("A")), 1);
  EXPECT_EQ(doc_.DefineBlock(0, "", 0, 0, 0, 0), 0);
  EXPECT_EQ(doc_.block_table().count(), 1);
}

TEST_F(Blocks, NamesAreCutAtAWholeCharacterBeforeTheLookup) {
  const std::string long_name(40, 'N');
  ASSERT_EQ(Define(long_name, Line(0, 0, 1, 1)), 1);
  EXPECT_EQ(BlockName(*doc_.block_table().entry(0)), std::string(31, 'N'));
  // The same long name redefines the block instead of adding a second one.
  ASSERT_EQ(Define(long_name, Line(0, 0, 2, 2)), 1);
  EXPECT_EQ(doc_.block_table().count(), 1);
  // A double-byte character that would straddle byte 31 is left out whole.
  const std::string dbcs = std::string(30, 'K') + "\x82\xa0";
  ASSERT_EQ(Define(dbcs, Line(0, 0, 1, 1)), 1);
  EXPECT_EQ(BlockName(*doc_.block_table().entry(1)), std::string(30, 'K'));
}

// A name is looked up as it would be stored (cut at a zero byte and to 31
// bytes at a whole character), ASCII letters in either case, the bytes of a
// double-byte character exactly.
TEST_F(Blocks, LookupComparesNamesAsStored) {
  // In the second and third names 0x61 follows the lead byte 0x82. On its own it would be the
  // letter a, but here it is half of a character.
  const std::string names[] = {"abc", "\x82\x61", "Q\x82\x61z", std::string(40, 'x')};
  for (const std::string& name : names) ASSERT_EQ(Define(name, Line(0, 0, 1, 1)), 1);
  // The query with an embedded zero byte needs its explicit length, or the string would already
  // end at the zero before the lookup sees it.
  const struct {
    std::string query;
    int index;
  } cases[] = {
      {"abc", 0},
      {"ABC", 0},
      {std::string("aBc\0zz", 6), 0},
      {"ab", -1},
      {"abcd", -1},
      {"\x82\x61", 1},
      {"\x82\x41", -1},  // the trail byte is not a letter to fold
      {"q\x82\x61Z", 2},
      {"q\x82\x41Z", -1},
      {std::string(31, 'X'), 3},
      {std::string(35, 'x'), 3},
      {std::string(30, 'x'), -1},
      {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(doc_.FindBlockIndex(c.query), c.index) << c.query;
}

TEST_F(Blocks, TableGrowsByFiftyWhenTenEntriesAreLeft) {
  EXPECT_EQ(doc_.block_table().capacity(), 100);
  // After 91 definitions the first capacity still holds. The next one finds 91 entries in 100
  // places and enlarges the table to 91 + 50 = 141, counted from the entries and not from the old
  // capacity.
  for (int i = 0; i < 91; ++i) ASSERT_EQ(Define("B" + std::to_string(i), Line(0, 0, 1, i)), 1);
  EXPECT_EQ(doc_.block_table().capacity(), 100);
  ASSERT_EQ(Define("LAST", Line(0, 0, 1, 1)), 1);
  EXPECT_EQ(doc_.block_table().capacity(), 141);
  EXPECT_EQ(doc_.block_table().count(), 92);
}

TEST_F(Blocks, SkippedReferencesAndGeneratedRecordsContributeNothing) {
  ASSERT_EQ(Define("A", Line(0, 0, 1, 1)), 1);
  const int ref = doc_.AddBlockReference("A", 0, 0, 0, 1, 1, 0);
  ASSERT_GE(ref, 0);
  doc_.SetPrimitiveFlags(ref, kFlagSelected, 1);
  // The selection holds only a reference, which adds no records, so no block "B" comes into being.
  EXPECT_EQ(doc_.DefineBlock(ref, "B", 0, 0, 0, 0), 0);  // only a reference
  EXPECT_EQ(doc_.HasBlock("B"), 0);
  EXPECT_EQ(doc_.AddBlockReference("missing", 0, 0, 0, 1, 1, 0), -1);
}

TEST_F(Blocks, PurgeKeepsBlocksWhoseReferencesSitInUndoLevels) {
  ASSERT_EQ(Define("A", Line(0, 0, 1, 1)), 1);
  ASSERT_EQ(Define("B", Line(0, 0, 1, 1)), 1);
  ASSERT_EQ(Define("C", Line(0, 0, 1, 1)), 1);
  doc_.AddBlockReference("A", 0, 0, 0, 1, 1, 0);
  const int deleted = doc_.AddBlockReference("B", 0, 0, 0, 1, 1, 0);
  // The reference to B is deleted but can return through undo, so B has to count as used.
  doc_.RecordAt(deleted)->set_delundo(1);  // deleted, undo brings it back
  EXPECT_EQ(doc_.IsBlockUsed("b"), 1);
  // Only C has no reference at all; a second purge therefore finds nothing to remove.
  EXPECT_EQ(doc_.PurgeUnusedBlocks(), 1);
  EXPECT_EQ(doc_.HasBlock("C"), 0);
  EXPECT_EQ(doc_.HasBlock("A"), 1);
  EXPECT_EQ(doc_.DeleteBlockIfUnused("A"), 0);
  EXPECT_EQ(doc_.PurgeUnusedBlocks(), 0);
}

TEST_F(Blocks, ExportCopiesIntoAnotherDocument) {
  ASSERT_EQ(Define("A", Line(10, 20, 30, 40), 10, 20, 0), 1);
  COrvaneDoc target;
  ASSERT_EQ(target.InitDrawingData(), 1);
  EXPECT_EQ(doc_.ExportBlockDefinition(&target, "missing"), 0);
  ASSERT_EQ(doc_.ExportBlockDefinition(&target, "a"), 1);
  // The lookup in the target ignores case as well, so "A" replaces the block that was exported as
  // "a".
  ASSERT_EQ(doc_.ExportBlockDefinition(&target, "A"), 1);  // replaces, not adds
  EXPECT_EQ(target.block_table().count(), 1);
  const RecordBuffer& copied = *target.block_table().records(0);
  EXPECT_EQ(copied[0].type(), OBJ_LINE);
  EXPECT_EQ(copied[1].type(), EMARK);
}

TEST_F(Blocks, PlacementMatricesAndMirroredArcs) {
  Matrix4x4 m;
  SetIdentity4x4(&m);
  // Shift (1, 2, 3), scale 1, no turn, normal along z: the point (5, 6, 7) goes to (6, 8, 10).
  COrvaneDoc::BuildPlacementMatrix(&m, 1, 2, 3, 1, 1, 0, 0, 0, 1);
  double x = 5, y = 6, z = 7;
  TransformPoint4x4(m, &x, &y, &z);
  EXPECT_DOUBLE_EQ(x, 6);
  EXPECT_DOUBLE_EQ(y, 8);
  EXPECT_DOUBLE_EQ(z, 10);
  Matrix3x3 m2;
  SetIdentity3x3(&m2);
  COrvaneDoc::TransformRecordMatrix3x3(&m2, 10, 0, 0, 2, 1, 90);
  x = 1, y = 0;
  TransformPoint3x3(m2, &x, &y);  // scaled to (2, 0), turned to (0, 2), moved
  EXPECT_NEAR(x, 10, 1e-12);
  EXPECT_NEAR(y, 2, 1e-12);

  ASSERT_EQ(Define("ARC", Arc(0, 90)), 1);
  const int ref = doc_.AddBlockReference("ARC", 0, 0, 0, -1, 1, 0);
  const int package = doc_.ExpandBlockReference(ref);
  ASSERT_GE(package, 0);
  const PrimitiveRecord* arc = doc_.RecordAt(package + 1);
  ASSERT_EQ(arc->type(), OBJ_ARC);
  // Mirroring in x sends 0 degrees to 180 and leaves 90 where it is. It also reverses the
  // direction, so start and end change places and the arc runs from 90 to 180.
  EXPECT_NEAR(arc[1].Get<double>(24), 90, 1e-9);
  EXPECT_NEAR(arc[1].Get<double>(32), 180, 1e-9);
}

}  // namespace
}  // namespace document

namespace document {
namespace {

TEST_F(Blocks, ReferenceExtentsArePlacedCornersOfTheDefinition) {
  ASSERT_EQ(Define("A", Line(10, 20, 30, 40), 10, 20, 0), 1);
  const int ref = doc_.AddBlockReference("A", 100, 0, 5, 2, 1, 0);
  double b[6];
  doc_.GetRecordExtents(doc_.RecordAt(ref), b[0], b[1], b[2], b[3], b[4], b[5]);
  // The definition spans 0 to 20 in x and y. Scaled by 2 in x and placed at (100, 0, 5) it spans
  // 100 to 140 in x, 0 to 20 in y, and lies at z 5.
  EXPECT_DOUBLE_EQ(b[0], 100);
  EXPECT_DOUBLE_EQ(b[3], 140);
  EXPECT_DOUBLE_EQ(b[4], 20);
  EXPECT_DOUBLE_EQ(b[2], 5);
  PrimitiveRecord missing[2] = {};
  missing[0].set_type(OBJ_BLOCK);
  missing[0].set_nrec(2);
  doc_.GetRecordExtents(missing, b[0], b[1], b[2], b[3], b[4], b[5]);
  // A reference that finds no definition yields an inverted box, minimum above maximum, which is
  // how an empty extent can be told from a real one.
  EXPECT_GT(b[0], b[3]);
}

}  // namespace
}  // namespace document

namespace document {
namespace {

TEST_F(Blocks, MirroredEllipsesTakeTheTrueImage) {
  std::vector<PrimitiveRecord> ellipse(2);
  doc_.MakeEllipse(ellipse.data(), 0, 0, 2, 1, 30, 0, 0);
  ASSERT_EQ(Define("E", ellipse), 1);
  const int ref = doc_.AddBlockReference("E", 0, 0, 0, -1, 1, 0);
  const int package = doc_.ExpandBlockReference(ref);
  ASSERT_GE(package, 0);
  const PrimitiveRecord* e = doc_.RecordAt(package + 1);
  ASSERT_EQ(e->type(), OBJ_ELLIPSE);
  // The first axis pointed at 30 degrees; mirrored in y it points at 150.
  const double rotation = std::fmod(e[1].Get<double>(16) + 360.0, 180.0);
  // An axis turned by half a turn is the same ellipse, so adding 360 and reducing modulo 180 lets
  // -30, 150 and 330 all pass as 150.
  EXPECT_NEAR(rotation, 150, 1e-9);
  EXPECT_NEAR(e->Get<double>(32), 2, 1e-9);
  EXPECT_NEAR(e->Get<double>(40), 1, 1e-9);
  // Validation keeps references whose block exists.
  EXPECT_EQ(BlockRecordCountOfReference(doc_, *doc_.RecordAt(ref)), 2);
}

}  // namespace
}  // namespace document

namespace document {
namespace {

// An arc off the base point, on layer 3 with its own colour, placed by
// mirrors, uneven scales and a turn: centre, radius and the part of the
// circle are worked out by hand.
TEST_F(Blocks, PlacedArcsOffTheBasePoint) {
  std::vector<PrimitiveRecord> arc(2);
  doc_.MakeArc(arc.data(), 10, 0, 2, 30, 120, 0, 0);
  // Replaces only the layer bits and keeps whatever else the attribute word holds.
  arc[0].set_attr(static_cast<std::uint16_t>((arc[0].attr() & ~kLayerMask) | 3));
  arc[0].set_color(7);
  ASSERT_EQ(Define("OFF", arc), 1);
  struct Case {
    double sx, sy, rotate, cx, cy, r, sdeg, edeg;
  };
  const double c = std::cos(33.3 * M_PI / 180), s = std::sin(33.3 * M_PI / 180);
  // In the first case the centre offset (10, 0) is mirrored to (-10, 0) and then turned by 33.3.
  // The angles 30 to 120 become 180 - 120 = 60 to 150, plus 33.3 gives 93.3 to 183.3. Two negative
  // scales are a half turn, 210 to 300. With scales 2 and 0.5 the arc stays an arc, its radius
  // follows the x scale and its angles stay.
  const Case cases[] = {
      {-1, 1, 33.3, 100 - 10 * c, 50 - 10 * s, 2, 93.3, 183.3},
      {-1, -1, 0, 90, 50, 2, 210, 300},
      {1, -1, 0, 110, 50, 2, 240, 330},
      {2, 0.5, 0, 120, 50, 4, 30, 120},
      {0.25, 0.25, 33.3, 100 + 2.5 * c, 50 + 2.5 * s, 0.5, 63.3, 153.3},
  };
  for (const Case& k : cases) {
    const int ref = doc_.AddBlockReference("OFF", 100, 50, 0, k.sx, k.sy, k.rotate);
    const int package = doc_.ExpandBlockReference(ref);
    ASSERT_GE(package, 0);
    const PrimitiveRecord* placed = doc_.RecordAt(package + 1);
    ASSERT_EQ(placed->type(), OBJ_ARC);
    SCOPED_TRACE(testing::Message() << k.sx << " " << k.sy << " " << k.rotate);
    // Layer and colour come from the definition, not from the reference, since the arc has a
    // colour of its own.
    EXPECT_EQ(placed->layer(), 3);
    EXPECT_EQ(placed->color(), 7);
    EXPECT_NEAR(placed->Get<double>(16), k.cx, 1e-9);
    EXPECT_NEAR(placed->Get<double>(24), k.cy, 1e-9);
    EXPECT_NEAR(placed[1].Get<double>(16), k.r, 1e-9);
    EXPECT_NEAR(placed[1].Get<double>(24), k.sdeg, 1e-9);
    EXPECT_NEAR(placed[1].Get<double>(32), k.edeg, 1e-9);
  }
}

}  // namespace
}  // namespace document

namespace document {
namespace {

// A block holding a plain package of an arc "by block" and a Japanese
// text, placed mirrored, halved and turned.
TEST_F(Blocks, NestedPackageMembersFollowAMirroredPlacement) {
  std::vector<PrimitiveRecord> run(1);
  run[0].set_type(OBJ_PACKAGE);
  std::vector<PrimitiveRecord> arc(2);
  doc_.MakeArc(arc.data(), 15, 5, 2, 0, 90, 0, 0);
  // 255 means "by block": on expansion the arc must take the colour of the reference, as checked
  // below.
  arc[0].set_color(255);
  run.insert(run.end(), arc.begin(), arc.end());
  std::vector<PrimitiveRecord> text(8);
  // MakeText returns how many records it filled; the buffer is cut to that, or unused records
  // would end up inside the package.
  const int n = doc_.MakeText(text.data(), "\x93\xfa\x96\x7b", 5, 15, 3);
  text.resize(static_cast<std::size_t>(n));
  text[0].set_color(6);
  run.insert(run.end(), text.begin(), text.end());
  // The count includes the header itself and can only be set once the arc and the text are in.
  run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
  ASSERT_EQ(Define("NEST", run, 5, 5), 1);
  // The reference picks up this current colour, which differs from the text's 6, so the two
  // sources cannot be confused.
  doc_.current_attributes().color = 4;
  const int ref = doc_.AddBlockReference("NEST", 100, 50, 0, -0.5, 0.5, 33.3);
  const int package = doc_.ExpandBlockReference(ref);
  ASSERT_GE(package, 0);
  const PrimitiveRecord* inner = doc_.RecordAt(package + 1);
  ASSERT_EQ(inner->type(), OBJ_PACKAGE);
  const PrimitiveRecord* placed = inner + 1;
  ASSERT_EQ(placed->type(), OBJ_ARC);
  const double c = std::cos(33.3 * M_PI / 180), s = std::sin(33.3 * M_PI / 180);
  // (10, 0) from the base point, scaled to (-5, 0), turned.
  EXPECT_NEAR(placed->Get<double>(16), 100 - 5 * c, 1e-9);
  EXPECT_NEAR(placed->Get<double>(24), 50 - 5 * s, 1e-9);
  EXPECT_NEAR(placed[1].Get<double>(16), 1, 1e-9);
  // The arc from 0 to 90 is mirrored to 90 to 180 and turned by 33.3, giving 123.3 to 213.3; its
  // radius of 2 is halved.
  EXPECT_NEAR(placed[1].Get<double>(24), 123.3, 1e-9);
  EXPECT_NEAR(placed[1].Get<double>(32), 213.3, 1e-9);
  EXPECT_EQ(placed->color(), doc_.RecordAt(ref)->color());
  // Skips the two records of the arc.
  const PrimitiveRecord* t = placed + 2;
  ASSERT_EQ(t->type(), OBJ_TEXT);
  EXPECT_EQ(t->color(), 6);
  // (0, 10) from the base point, scaled to (0, 5), turned.
  EXPECT_NEAR(t->Get<double>(16), 100 - 5 * s, 1e-9);
  EXPECT_NEAR(t->Get<double>(24), 50 + 5 * c, 1e-9);
  // The text takes only the turn; the mirrored scale does not flip its direction.
  EXPECT_NEAR(t[2].Get<double>(16), 33.3, 1e-9);
}

}  // namespace
}  // namespace document

namespace document {
namespace {

// A text placed by a block's placement outside a package (the exploded
// placement, a drawing's blocks read exploded): widths follow |xscale|,
// heights |yscale|, and texts sized on paper keep their sizes unless
// "bTextSymbolScale" asks for every text to follow, in 2D as in 3D.
TEST_F(Blocks, PlacedTextSizesFollowEachScaleAndKeepPaperSizes) {
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\TeskSystem\\VEL-MOR4"};
  // The transforms read the setting from this application-wide profile, which is local to the test
  // and must be taken out again at the end.
  platform::SetAppProfile(&profile);
  struct Case {
    int setting, paper;
    double sx, sy;
    double width, spacing, height, pitch;  // from 1.5, 0.25, 2.5, 3
  };
  // With scales 2 and 0.5, width 1.5 becomes 3 and spacing 0.25 becomes 0.5, while height 2.5
  // becomes 1.25 and pitch 3 becomes 1.5. Negative scales count by their size. A paper-sized text
  // keeps all four values unless the setting is 1.
  const Case cases[] = {
      {0, 0, 2, 0.5, 3, 0.5, 1.25, 1.5},   {0, 0, -2, 0.5, 3, 0.5, 1.25, 1.5},
      {0, 1, 2, 0.5, 1.5, 0.25, 2.5, 3},   {0, 1, 2, 2, 1.5, 0.25, 2.5, 3},
      {1, 1, 2, -0.5, 3, 0.5, 1.25, 1.5},  {1, 0, 0.5, 0.5, 0.75, 0.125, 1.25, 1.5},
  };
  Matrix3x3 m2;
  Matrix4x4 m3;
  for (const Case& k : cases) {
    profile.WriteInt("General", "bTextSymbolScale", k.setting);
    // The 2D and the 3D path must give the same numbers, so each case runs through both.
    for (const bool three_d : {false, true}) {
      SCOPED_TRACE(testing::Message() << "setting " << k.setting << " paper " << k.paper << " "
                                      << k.sx << " " << k.sy << (three_d ? " 3D" : " 2D"));
      std::vector<PrimitiveRecord> text(8);
      text.resize(static_cast<std::size_t>(doc_.MakeText(text.data(), "\x93\xfa", 4, 6, 2.5)));
      // Sets the four sizes directly, so the expected values do not depend on what MakeText
      // derives from the height.
      text[0].Set<double>(40, 1.5);
      text[0].Set<double>(56, 0.25);
      text[0].Set<double>(48, 2.5);
      text[1].Set<double>(24, 3);
      // Marks the text as sized on paper when it is 1.
      text[1].bytes[12] = static_cast<std::uint8_t>(k.paper);
      if (three_d) {
        SetIdentity4x4(&m3);
        COrvaneDoc::BuildPlacementMatrix(&m3, 10, 20, 0, k.sx, k.sy, 0, 0, 0, 1);
        doc_.TransformRecord(text.data(), m3, k.sx, k.sy, 0, 0, 0, 1);
      } else {
        SetIdentity3x3(&m2);
        COrvaneDoc::TransformRecordMatrix3x3(&m2, 10, 20, 0, k.sx, k.sy, 0);
        doc_.TransformRecord2D(text.data(), m2, k.sx, k.sy, 0);
      }
      // The insertion point follows the placement even when the sizes do not: with a y scale of
      // -0.5 it lands at 20 - 3 = 17.
      EXPECT_NEAR(text[0].Get<double>(16), 10 + 4 * k.sx, 1e-12);
      EXPECT_NEAR(text[0].Get<double>(24), 20 + 6 * k.sy, 1e-12);
      EXPECT_NEAR(text[0].Get<double>(40), k.width, 1e-12);
      EXPECT_NEAR(text[0].Get<double>(56), k.spacing, 1e-12);
      EXPECT_NEAR(text[0].Get<double>(48), k.height, 1e-12);
      EXPECT_NEAR(text[1].Get<double>(24), k.pitch, 1e-12);
    }
  }
  platform::SetAppProfile(nullptr);
}

}  // namespace
}  // namespace document
