// Arrowheads on a picked line, arc, circle or polyline of the drawing.
//
// Two families of builders. The overlay builders (every figure but 1 and 6)
// give the heads alone; the picked figure stays as it is. The trimming
// builders (figures 1 and 6) also give a copy of the picked figure cut back
// to the head, which replaces it in the drawing.
//
// Head set 0 sits at a line's first point and at an arc's start angle S,
// head set 1 at the second point and at the end angle E, whatever direction
// a polyline travels the arc in. With one head asked for, the pick point
// chooses the end. Every builder writes into its output, ends it with an end
// marker and returns the number of records before it, or -1 when it cannot
// build; nothing of a failed build is used. Outputs grow as the builder
// needs, so no picked figure is too long for them.
//
// The builders never change the drawing; they read the picked records from
// it, and the member picks of polylines from the view.
#pragma once

#include <vector>

#include "command/input_request.h"
#include "commands/annotation/arrow_heads.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}
namespace geometry {
class PolylineSegmentPicker;
}

namespace commands::annotation {

// Distance of the pick points put beside a polyline member to steer the
// element builders; on an arc member it stays below the radius, so the
// inner point lies on the concave side.
inline constexpr double kSubstituteOffset = 100.0;

class ArrowOnData {
 public:
  using Records = std::vector<geometry::PrimitiveRecord>;

  // `head` gives the figure, one head or both (both_ends), the head length in
  // drawing units and the angle; its direction point is the pick point.
  // `picker` answers the member picks of polylines (null: no polyline can
  // be built).
  ArrowOnData(const document::COrvaneDoc& doc, geometry::PolylineSegmentPicker* picker,
              const ArrowHeadShape& head);

  // ----- The dispatchers the command calls with the picked primitive.
  // Figures other than 1 and 6: heads on the picked line, arc, circle or the
  // ends of a whole polyline.
  int BuildOnPickedFigure(int index);
  // The same on the member of a polyline under the pick (a line, arc or
  // circle is used as it is).
  int BuildOnPickedElement(int index);
  // Figures 1 and 6: the cut-back figure first, the head records last,
  // (AnEnd - DroppedEnds + 1) x t of them. A polyline of one member is cut
  // as that member; others at their ends.
  int BuildTrimmedOnPickedFigure(int index);
  // The same, a polyline split at the member under the pick.
  int BuildTrimmedOnPickedElement(int index);

  // ----- Single figures (records of the drawing or copies): a line of one
  // record, an arc or circle of two.
  int BuildHeadsOnLine(const geometry::PrimitiveRecord* line, Records* out);
  int BuildHeadsOnArc(const geometry::PrimitiveRecord* arc, Records* out);
  int BuildHeadsOnCircle(const geometry::PrimitiveRecord* circle, Records* out);
  // Heads first, then the cut-back figure (a circle becomes an arc).
  int BuildTrimmedLine(const geometry::PrimitiveRecord* line, Records* out);
  int BuildTrimmedArc(const geometry::PrimitiveRecord* arc, Records* out);
  int BuildTrimmedCircle(const geometry::PrimitiveRecord* circle, Records* out);

  // ----- Polylines, by the index of the head record.
  // Heads at the start and/or the end of the whole polyline.
  int BuildHeadsOnPolyline(int index);
  // Figures 1 and 6: the polyline copy cut back at its end(s), then heads.
  int BuildTrimmedPolyline(int index);
  // Figures 1 and 6: the polyline split into parts around the member under
  // the pick, the member cut back, then heads.
  int BuildTrimmedPolylineElement(int index);

  // The figure, one head (0) or both (1) and the pick point; builders change
  // them only for the length of a call.
  int Figure = 0;
  int AnEnd = 0;
  command::Point2d ThirdPoint;
  // The curve behind a picked generated polyline (-1: none); a curve
  // polyline is never cut.
  int PickedCurve = -1;
  // 1 when a trimming builder made one head although both were asked for.
  int DroppedEnds = 0;
  // The output of the dispatchers and polyline builders, and scratch.
  Records ResultRecords, SourceRecords;

  // Records per head set of the current figure.
  int t() const;

 private:
  ArrowHeadShape Shape() const;
  const geometry::PrimitiveRecord* At(int index) const;
  int Span(int index) const;
  // The member under the pick: its index, or -1; sets PickedCurve.
  int ResolvePick(int polyline);
  // Carrier first after a trimming builder.
  int PutCarrierFirst(int n);
  int TrimmedSingle(const geometry::PrimitiveRecord* record);
  int HeadsOnElement(const geometry::PrimitiveRecord* element, Records* out);
  int TrimmedElement(const geometry::PrimitiveRecord* element, Records* out);

  const document::COrvaneDoc& doc_;
  geometry::PolylineSegmentPicker* picker_;
  ArrowHeadShape head_;
};

// Records the command's buffers need for a picked primitive of `records`
// records: the polyline copy and both head sets with room to spare.
int ArrowOnDataBufferRecords(int figure, int records);

}  // namespace commands::annotation
