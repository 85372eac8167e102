#include "geometry/packages.h"

#include <gtest/gtest.h>

#include <vector>

namespace geometry {
namespace {

PrimitiveRecord Head(std::uint8_t type, int nrec) {
  PrimitiveRecord r{};
  r.set_type(type);
  r.set_nrec(static_cast<std::uint16_t>(nrec));
  return r;
}

// 0 line; 1 outer package (8 records): 2 line, 3 inner package (4): 4 arc
// (2), 6 line; 7 polyline (2): 8 line segment; 9 line; 10 end marker.
std::vector<PrimitiveRecord> NestedRun() {
  return {Head(OBJ_LINE, 1),    Head(OBJ_PACKAGE, 8), Head(OBJ_LINE, 1), Head(OBJ_PACKAGE, 4),
          Head(OBJ_ARC, 2),     Head(CMARK, 0),       Head(OBJ_LINE, 1), Head(OBJ_POLYLINE, 2),
          Head(OBJ_LINE, 1),    Head(OBJ_LINE, 1),    Head(EMARK, 0)};
}

TEST(Packages, FindContainingForwardAndBackward) {
  const std::vector<PrimitiveRecord> run = NestedRun();
  struct Case {
    int target, first, last, forward, backward;
  };
  const Case cases[] = {
      {4, 0, 9, 1, 3},   // inner member: forward gives the outer, backward the inner
      {6, 0, 9, 1, 3},
      {2, 0, 9, 1, 1},
      {3, 0, 9, 1, 3},   // the inner head is its own innermost package
      {1, 0, 9, 1, 1},   // a head that is the target
      {4, 2, 9, 3, 3},   // starting inside the outer package finds the inner
      {8, 0, 9, 1, 1},
      {9, 0, 9, -1, -1},
      {0, 0, 9, -1, -1},
      {-1, 0, 9, -1, -1},
      {4, 5, 9, -1, 3},  // target before the first index
      {4, 0, 3, -1, 3},  // target beyond the last index
      {4, 6, 2, -1, 3},  // last below first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindPackageContaining(run.data(), c.target, c.first, c.last), c.forward)
        << c.target << " from " << c.first;
    if (c.target >= 0) {
      EXPECT_EQ(FindPackageContainingBackward(run.data(), c.target), c.backward) << c.target;
    }
  }
}

TEST(Packages, ReplaceMemberGrowsEveryEnclosingHead) {
  const std::vector<PrimitiveRecord> run = NestedRun();
  RecordBuffer out;
  // The 2-record arc inside the inner package becomes a 1-record line.
  PrimitiveRecord line = Head(OBJ_LINE, 1);
  line.set_color(9);
  ASSERT_EQ(ReplaceRecordInPackage(run.data(), 11, 4, &line, &out), 7);
  ASSERT_EQ(out.count(), 7);
  EXPECT_EQ(out[0].nrec(), 7);
  EXPECT_EQ(out[2].nrec(), 3);
  EXPECT_EQ(out[3].color(), 9);
  EXPECT_EQ(out[4].type(), OBJ_LINE);
  EXPECT_EQ(out[5].type(), OBJ_POLYLINE);
  EXPECT_EQ(out[6].type(), OBJ_LINE);

  // The other way: a line becomes a 3-record camera.
  PrimitiveRecord camera[3] = {Head(OBJ_CAMERA, 3), Head(CMARK, 0), Head(CMARK, 0)};
  ASSERT_EQ(ReplaceRecordInPackage(run.data(), 11, 6, camera, &out), 10);
  EXPECT_EQ(out[2].nrec(), 6);
  EXPECT_EQ(out[5].type(), OBJ_CAMERA);
  EXPECT_EQ(out[8].type(), OBJ_POLYLINE);
}

TEST(Packages, ReplaceRefusesBadArguments) {
  const std::vector<PrimitiveRecord> run = NestedRun();
  RecordBuffer out;
  PrimitiveRecord line = Head(OBJ_LINE, 1);
  ASSERT_TRUE(out.Append(line));
  EXPECT_EQ(ReplaceRecordInPackage(run.data(), 11, 0, &line, &out), kReplaceNoPackage);
  EXPECT_EQ(ReplaceRecordInPackage(run.data(), 11, 9, &line, &out), kReplaceNoPackage);
  EXPECT_EQ(ReplaceRecordInPackage(run.data(), 11, -1, &line, &out), kReplaceNoPackage);
  EXPECT_EQ(ReplaceRecordInPackage(run.data(), 11, 40, &line, &out), kReplaceNoPackage);
  EXPECT_EQ(ReplaceRecordInPackage(run.data(), 11, 4, nullptr, &out), kReplaceNoPackage);
  EXPECT_EQ(ReplaceRecordInPackage(run.data(), 11, 5, &line, &out), kReplaceNotAHead);
  EXPECT_EQ(out.count(), 1);  // untouched

  // A package whose count runs past the run is copied only up to the run's end.
  std::vector<PrimitiveRecord> damaged = {Head(OBJ_PACKAGE, 900), Head(OBJ_LINE, 1),
                                          Head(OBJ_LINE, 1)};
  EXPECT_EQ(ReplaceRecordInPackage(damaged.data(), 3, 1, &line, &out), 900);
  EXPECT_EQ(out.count(), 3);
}

TEST(Packages, CompoundDimensions) {
  struct Case {
    std::vector<PrimitiveRecord> records;
    int bits;
  };
  const Case cases[] = {
      {{Head(OBJ_PACKAGE, 3), Head(OBJ_LINE, 1), Head(OBJ_3DLINE, 1)}, 3},
      {{Head(OBJ_PACKAGE, 5), Head(OBJ_ELLIPSE, 2), Head(CMARK, 0), Head(OBJ_EARC, 2),
        Head(CMARK, 0)},
       0},
      // A nested package's members are examined; a 3D polyline is stepped whole.
      {{Head(OBJ_PACKAGE, 5), Head(OBJ_PACKAGE, 2), Head(OBJ_3DPOLY, 2), Head(OBJ_3DLINE, 1),
        Head(OBJ_CAMERA, 1)},
       2},
      {{Head(OBJ_PACKAGE, 3), Head(OBJ_BLOCK, 2), Head(CMARK, 0)}, 1},
      {{Head(OBJ_PACKAGE, 4), Head(OBJ_BLOCK, 3), Head(CMARK, 0), Head(CMARK, 0)}, 2},
      {{Head(OBJ_PACKAGE, 3), Head(OBJ_TEXT, 1), Head(OBJ_RECTITEM, 1)}, 1},
      // A count claiming more records than there are is cut.
      {{Head(OBJ_PACKAGE, 500), Head(OBJ_POINT, 1)}, 1},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.records.size());
    EXPECT_EQ(GetCompoundDimensions(c.records.data(), n), c.bits);
    EXPECT_EQ(IsCompound2D(c.records.data(), n), c.bits == 1 ? 1 : 0);
    EXPECT_EQ(IsCompound3D(c.records.data(), n), c.bits == 2 ? 1 : 0);
  }
}

TEST(Packages, SetFlagsVisitsHeadsAndSystemRecords) {
  std::vector<PrimitiveRecord> run = {Head(OBJ_ARC, 2),  Head(CMARK, 0),   Head(OBJ2_DIML, 4),
                                      Head(OBJ_LINE, 0), Head(OBJ_LINE, 1), Head(EMARK, 0),
                                      Head(OBJ_LINE, 1)};
  EXPECT_EQ(SetFlagsInRecords(run.data(), 7, kFlagTaken | kFlagSelected, 1), 0);
  const int expected[] = {1, 0, 1, 1, 1, 0, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(TestRecordFlag(run[i], kFlagTaken), expected[i]) << i;
  SetFlagsInRecords(run.data(), 3, kFlagTaken, 0);
  EXPECT_EQ(TestRecordFlag(run[0], kFlagTaken), 0);
  EXPECT_EQ(TestRecordFlag(run[0], kFlagSelected), 1);
  EXPECT_EQ(TestRecordFlag(run[3], kFlagTaken), 1);
}

}  // namespace
}  // namespace geometry
