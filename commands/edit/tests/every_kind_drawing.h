// The drawing the tables of edits that must survive a save work on: lines,
// circles and arcs, or with them one figure of every other kind.
#pragma once

#include "commands/edit/tests/edit_test_support.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace commands::edit::testing {

// Where the figures the rows edit are.
struct Targets {
  int line = -1;       // (0, 0)-(10, 0), a break's target
  int circle = -1;     // at (40, 40)
  int arc = -1;
  int polyline = -1;   // only in the drawing of every kind
  int first_added = -1, second_added = -1;  // a row's own figures
};

inline void AddEveryOtherKind(document::COrvaneDoc& doc);

// The first live figure of a type.
inline int FirstOf(const document::COrvaneDoc& doc, int type) {
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (doc.records()[p.index].type() == type) return p.index;
  return -1;
}

// Lines, circles and arcs only, or with them one figure of every other
// kind, a dimension and a leader with the packages a read derives from
// them, and a text. (Curves and packages make the save's preparation
// compact the records on their own account; the plain drawing shows what
// happens without them.)
inline Targets MakeDrawing(document::COrvaneDoc& doc, bool every_kind) {
  doc.AddLine(0, 0, 10, 0, 0, 0);
  doc.AddLine(0, 30, 100, 30, 0, 0);
  doc.AddCircle(40, 40, 5, 0, 0);
  doc.AddArc(60, 60, 8, 0, 120, 0, 0);
  doc.AddCircle(-40, 40, 5, 0, 0);
  doc.AddArc(-60, 60, 8, 0, 120, 0, 0);
  if (every_kind) AddEveryOtherKind(doc);
  // Found after the rebuild, which moves records.
  Targets t;
  t.line = FirstOf(doc, geometry::OBJ_LINE);
  t.circle = FirstOf(doc, geometry::OBJ_CIRCLE);
  t.arc = FirstOf(doc, geometry::OBJ_ARC);
  t.polyline = FirstOf(doc, geometry::OBJ_POLYLINE);
  return t;
}

inline void AddEveryOtherKind(document::COrvaneDoc& doc) {
  doc.AddPoint(-20, -20, 0, 1);
  doc.AddEllipse(80, 20, 10, 4, 30, 0, 0);
  doc.AddEllipticArc(90, 50, 10, 5, 0, 10, 200, 0, 0);
  const double xs[] = {0, 20, 20, 0}, ys[] = {100, 100, 120, 120};
  geometry::PrimitiveRecord buffer[8];
  doc.AddPrimitive(doc.MakePolyline(buffer, 4, xs, ys, 0, 0, 0, 0, 0), buffer);
  doc.AddText("ABC", 5, 140, 0);
  const double zs[] = {0, 5, 10, 15};
  doc.Add3DLine(0, 0, 0, 10, 10, 10);
  doc.Add3DPolyline(4, xs, ys, zs, 0);
  doc.AddLight(0, 0, 100, 0, 0, 0, 1);
  AddDimension(doc);
  AddLeader(doc);
  doc.RebuildDerivedRecordsAfterOpen(false);
}

}  // namespace commands::edit::testing
