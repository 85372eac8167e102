// The tally of the kinds a drawing holds is made run by run while a file is
// read, several runs at once: whatever the runs, it must answer as one
// look at the whole array would.
#include <gtest/gtest.h>

#include <vector>

#include "fileio/held_kinds.h"
#include "geometry/curve_polyline.h"
#include "geometry/primitive_record.h"

namespace fileio {
namespace {

using geometry::PrimitiveRecord;

PrimitiveRecord Record(int type, int byte = -1, std::uint8_t value = 0) {
  PrimitiveRecord r{};
  r.bytes[0] = static_cast<std::uint8_t>(type);
  if (byte >= 0) r.bytes[byte] = value;
  return r;
}

HeldKinds Whole(const std::vector<PrimitiveRecord>& records) {
  KindsTally tally;
  tally.Add(records.data(), static_cast<int>(records.size()));
  return tally.Held();
}

// Whatever the runs the records are cut into, the tally answers as one of
// the whole array does.
void ExpectTheSameWhereverCut(const std::vector<PrimitiveRecord>& records) {
  const int n = static_cast<int>(records.size());
  for (int cut = 0; cut <= n; ++cut) {
    SCOPED_TRACE(cut);
    // Two runs added to one tally, and two tallies of a run each joined.
    KindsTally added, first, second;
    added.Add(records.data(), cut);
    added.Add(records.data() + cut, n - cut);
    first.Add(records.data(), cut);
    second.Add(records.data() + cut, n - cut);
    first.Add(second);
    EXPECT_EQ(added.Held(), Whole(records));
    EXPECT_EQ(first.Held(), Whole(records));
    // Three tallies, the middle one empty.
    KindsTally a, empty, b;
    a.Add(records.data(), cut);
    b.Add(records.data() + cut, n - cut);
    a.Add(empty);
    a.Add(b);
    EXPECT_EQ(a.Held(), Whole(records));
  }
}

TEST(KindsTally, FillsWhereverTheRunsAreCut) {
  using namespace geometry;
  struct Case {
    const char* name;
    std::vector<PrimitiveRecord> records;
    bool fills;
  };
  const Case cases[] = {
      {"plain figures", {Record(OBJ_LINE), Record(OBJ_CIRCLE), Record(OBJ_CIRCLE), Record(OBJ_POINT)}, false},
      {"a circle's fill colour in its second record",
       {Record(OBJ_LINE), Record(OBJ_CIRCLE), Record(OBJ_CIRCLE, 48, 5), Record(OBJ_POINT)}, true},
      {"an ellipse's", {Record(OBJ_ELLIPSE), Record(OBJ_ELLIPSE, 48, 1)}, true},
      {"the same byte of an arc fills nothing", {Record(OBJ_ARC), Record(OBJ_ARC, 48, 5)}, false},
      {"the byte in a circle's head fills nothing",
       {Record(OBJ_CIRCLE, 48, 5), Record(OBJ_CIRCLE), Record(OBJ_LINE)}, false},
      {"a circle's head last, its second record not read", {Record(OBJ_LINE), Record(OBJ_CIRCLE)}, false},
      {"a filled polyline", {Record(OBJ_POLYLINE, 18, 1), Record(OBJ_LINE)}, true},
      {"a filled 3D polyline", {Record(OBJ_POINT), Record(OBJ_3DPOLY, 18, 2)}, true},
      {"the polyline byte of a line fills nothing", {Record(OBJ_LINE, 18, 1)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Whole(c.records).fills, c.fills);
    ExpectTheSameWhereverCut(c.records);
  }
}

// A curve or a generated polyline anywhere keeps the open's walk over the
// curves; plain polylines and a kind byte in another figure do not.
TEST(KindsTally, CurvesWhereverTheRunsAreCut) {
  using namespace geometry;
  const struct {
    const char* name;
    std::vector<PrimitiveRecord> records;
    bool curves;
  } cases[] = {
      {"plain polylines", {Record(OBJ_LINE), Record(OBJ_POLYLINE), Record(OBJ_POLYLINE, 16, kPolyPlain)}, false},
      {"a generated polyline", {Record(OBJ_LINE), Record(OBJ_POLYLINE, 16, kPolyGenerated)}, true},
      {"a quadratic spline", {Record(OBJ_POLYLINE, 16, kPolyQuadBSpline), Record(OBJ_LINE)}, true},
      {"a Bezier curve", {Record(OBJ_POINT), Record(OBJ_POLYLINE, 16, kPolyBezier)}, true},
      {"a kind past the curves'", {Record(OBJ_POLYLINE, 16, kPolyBezier + 1)}, false},
      {"the kind byte of a package", {Record(OBJ_PACKAGE, 16, kPolyQuadBSpline)}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Whole(c.records).curves, c.curves);
    ExpectTheSameWhereverCut(c.records);
  }
}

}  // namespace
}  // namespace fileio
