/*
 * Gives the editing commands their common tools: arc and angle geometry, cleaning of record runs,
 * work copies, input requests, redrawing, selections, picking, undo and trial runs of a change. A
 * record run has its head at index 0 with the record count, its members behind it and an end
 * marker after the last one; LoadWorkBuffer makes such a copy and the cleaning functions shorten
 * it in place. A pick goes from PickFigureWithCycling through PickWithCycling to
 * PickCycler::Choose. PickCycler and OwnUndoStep remember things between calls, while the
 * application's settings are read afresh at each use.
 */
#include "commands/edit/edit_kit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numeric>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_view.h"
#include "command/drawing_pixel.h"
#include "commands/draw/option_dialog.h"
#include "document/document_view.h"
#include "document/link_lookup.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/chain_sort.h"
#include "geometry/clip_crossings.h"
#include "geometry/curve_points.h"
#include "geometry/record_attributes.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {
constexpr int kPerspectiveProjection = 7;
}  // namespace

using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;

namespace {
// In degrees, for directions and arc angles alike.
constexpr double kAngleTolerance = 1e-6;
// As a square it stands for a distance of 0.001, since 0.001 * 0.001 = 1e-6.
constexpr double kEndTolerance2 = 1e-6;  // squared distance
// Compared with each axis on its own and also used as the least radius of an arc.
constexpr double kSameCoordinate = 1e-6;

double Normalized(double a) {
  geometry::NormalizeAngleDeg(&a);
  return a;
}

// The difference of two directions folded into 0..90: parallel or
// antiparallel directions give 0.
double FoldedDifference(double a, double b) {
  // For 10 and 200 degrees the difference -190 normalizes to 170, and 180 - 170 gives 10. For 350
  // and 10 it is 340, which folds to 20.
  double d = Normalized(a - b);
  if (d > 180.0) d = 360.0 - d;
  if (d > 90.0) d = 180.0 - d;
  return d;
}

// Writes the count and the end marker behind a cleaned run.
void CloseRun(PrimitiveRecord* run, int count) {
  // An emptied run is marked twice, by the end marker in place of the head and by a count of 0, so
  // a caller can test either.
  if (count == 0) {
    run[0].set_type(geometry::EMARK);
    run[0].set_nrec(0);
    return;
  }
  run[0].set_nrec(static_cast<std::uint16_t>(count));
  // Writes one record past the counted ones, so the run needs room for count + 1 records even when
  // nothing was removed.
  run[count].set_type(geometry::EMARK);
}

// Closes the gap with memmove because source and target overlap. The old end marker is not moved
// along, so CloseRun has to follow once the removals are done.
void RemoveRecords(PrimitiveRecord* run, int* count, int at, int n) {
  std::memmove(run + at, run + at + n, sizeof(PrimitiveRecord) * (*count - at - n));
  *count -= n;
}
}  // namespace

// Compares around the circle, so 0 and 360 are equal, and so are 359.9999999 and 0: their
// difference of 359.9999999 folds to 0.0000001, below the tolerance.
int AnglesEqual(double a, double b) {
  double d = Normalized(Normalized(a) - Normalized(b));
  if (d > 180.0) d = 360.0 - d;
  return d < kAngleTolerance ? 1 : 0;
}

// Returns nonzero when point 3 lies to the left, seen from point 1 towards point 2. The left side
// is the half turn counterclockwise from the line's direction. For the line (0,0) to (10,0) and
// the point (5,5), g is 0, h is 180 and t is 45, so the point is on the left; (5,-5) gives 315 and
// is not.
int IsLeftOfLine(double x1, double y1, double x2, double y2, double x3, double y3) {
  const double area = x1 * (y2 - y3) + x3 * (y1 - y2) + x2 * (y3 - y1);
  // A point on the line counts as not left. The test also catches a line of no length and a point
  // equal to the first end, whose directions would have no meaning below.
  if (area == 0.0) return 0;
  const double g = geometry::CalcAngleDeg(x2 - x1, y2 - y1);
  const double h = Normalized(g + 180.0);
  const double t = geometry::CalcAngleDeg(x3 - x1, y3 - y1);
  return geometry::IsAngleOnArc(g, h, t);
}

// Returns 0 when the point is within 0.001 of either end and 1 otherwise. It says nothing about
// whether the point is on the segment.
int PointAwayFromEnds(double ax, double ay, double bx, double by, double px, double py) {
  if ((ax - px) * (ax - px) + (ay - py) * (ay - py) < kEndTolerance2) return 0;
  if ((bx - px) * (bx - px) + (by - py) * (by - py) < kEndTolerance2) return 0;
  return 1;
}

// Compares the directions as seen in the xy, xz and zy planes and needs all three to agree.
// Segments running in opposite directions count as parallel, since FoldedDifference maps 180 to 0.
int IsParallel3DByAngle(double x1, double y1, double z1, double x2, double y2, double z2,
                        double x3, double y3, double z3, double x4, double y4, double z4) {
  const double ax = x2 - x1, ay = y2 - y1, az = z2 - z1;
  const double bx = x4 - x3, by = y4 - y3, bz = z4 - z3;
  using geometry::CalcAngleDeg;
  const double xy = FoldedDifference(CalcAngleDeg(ax, ay), CalcAngleDeg(bx, by));
  const double xz = FoldedDifference(CalcAngleDeg(ax, az), CalcAngleDeg(bx, bz));
  const double zy = FoldedDifference(CalcAngleDeg(az, ay), CalcAngleDeg(bz, by));
  return xy < kAngleTolerance && xz < kAngleTolerance && zy < kAngleTolerance ? 1 : 0;
}

// Fills index 0 with the start point, 1 with the end point and 2 with the middle one; callers that
// swap the ends rely on this layout.
void CalcArcStartEndMid(double cx, double cy, double r, double start, double end, double xs[3],
                        double ys[3]) {
  // An arc that passes 0 degrees has its end below its start and needs a full turn added. From 350
  // to 10 the middle is (350 + 10 + 360) / 2 = 360, not the 180 on the far side.
  const double mid = end >= start ? (start + end) / 2.0 : (start + end + 360.0) / 2.0;
  const double angles[3] = {start, end, mid};
  for (int i = 0; i < 3; ++i)
    geometry::CalcPointOnCircle(cx, cy, r, angles[i], &xs[i], &ys[i]);
}

// Gives the ends and middle of a whole arc or circle, or of its first (piece 1) or second (piece
// 2) half. For an arc, side 1 puts the end of travel first and side 2 the start of travel,
// whichever way the arc runs; with another side the order follows the stored angles. A circle
// ignores side.
void CalcArcSegmentEnds(const PrimitiveRecord* arc, double xs[3], double ys[3], int side,
                        int piece) {
  const double cx = Get(arc, circle::x), cy = Get(arc, circle::y), r = Get(arc, circle::r);
  if (arc->type() == geometry::OBJ_CIRCLE) {
    const double start = piece == 2 ? 180.0 : 0.0;
    const double end = piece == 1 ? 180.0 : 360.0;
    CalcArcStartEndMid(cx, cy, r, start, end, xs, ys);
    // After the swap index 0 is the point at 0 degrees and index 1 the one at 180, as in the first
    // half, so both halves of a circle lead between the same two points in the same order.
    if (piece == 2) {
      std::swap(xs[0], xs[1]);
      std::swap(ys[0], ys[1]);
    }
    return;
  }
  double start = Get(arc, circle::sdeg), end = Get(arc, circle::edeg);
  // Unwraps the arc so that the plain average below is its middle. From 350 to 10 the end becomes
  // 370 and the middle 360.
  if (start > end) end += 360.0;
  const bool clockwise = (arc->flag() & geometry::kFlagReversed) != 0;
  const double mid = (start + end) / 2.0;
  // The first half is meant in the direction of travel. A reversed arc travels from its end angle
  // down to its start angle, so there the start angle moves to the middle.
  if (piece == 1) (clockwise ? start : end) = mid;
  if (piece == 2) (clockwise ? end : start) = mid;
  CalcArcStartEndMid(cx, cy, r, Normalized(start), Normalized(end), xs, ys);
  // The points come back in counterclockwise order. A counterclockwise arc therefore needs the
  // swap to put its end of travel first, a reversed one to put its start of travel first.
  if ((!clockwise && side == 1) || (clockwise && side == 2)) {
    std::swap(xs[0], xs[1]);
    std::swap(ys[0], ys[1]);
  }
}

void EllipsePointAtAngle(double cx, double cy, double a, double b, double rotation, double angle,
                         double* x, double* y) {
  geometry::CalcPointOnEllipse(cx, cy, a, b, rotation, angle, x, y);
}

// Drops zero-length lines and arcs without sweep or radius from a polyline run and rewrites count
// and end marker. When too little is left, the run comes back empty, so callers must look at the
// head afterwards.
void RemoveDegenerateSegments(PrimitiveRecord* run) {
  int count = geometry::RecordStep(run[0]);
  namespace line = geometry::fields::line;
  for (int i = 1; i < count;) {
    const PrimitiveRecord* r = run + i;
    if (r->type() == geometry::OBJ_LINE) {
      if (std::fabs(Get(r, line::x1) - Get(r, line::x2)) < kSameCoordinate &&
          std::fabs(Get(r, line::y1) - Get(r, line::y2)) < kSameCoordinate) {
        // The index stays where it is, because the next segment has slid into this place and must
        // be tested too.
        RemoveRecords(run, &count, i, 1);
      } else {
        ++i;
      }
    } else if (r->type() == geometry::OBJ_ARC && i + 1 < count) {
      // An arc member takes two records, which are removed or stepped over together. Equal start
      // and end angles count as no sweep, 0 and 360 included. The negated comparison also removes
      // an arc whose radius is not a number.
      if (AnglesEqual(Get(r, circle::sdeg), Get(r, circle::edeg)) ||
          !(Get(r, circle::r) > kSameCoordinate)) {
        RemoveRecords(run, &count, i, 2);
      } else {
        i += 2;
      }
    } else {
      ++i;
    }
  }
  // Besides the head a run needs at least one line, which is one record, or an arc, which is two.
  // A count of 2 with something other than a line at index 1 is half an arc, so the run is
  // emptied.
  if (count < 2 || (count < 3 && run[1].type() != geometry::OBJ_LINE)) count = 0;
  CloseRun(run, count);
}

// Works like RemoveDegenerateSegments, but each member is a single record and a line goes when x,
// y and z all coincide. A vertical line, with equal x and y and different z, is kept.
void RemoveDegenerate3DSegments(PrimitiveRecord* run) {
  int count = geometry::RecordStep(run[0]);
  namespace l3 = geometry::fields::line3d;
  for (int i = 1; i < count;) {
    const PrimitiveRecord* r = run + i;
    if (r->type() == geometry::OBJ_3DLINE &&
        std::fabs(Get(r, l3::x1) - Get(r, l3::x2)) < kSameCoordinate &&
        std::fabs(Get(r, l3::y1) - Get(r, l3::y2)) < kSameCoordinate &&
        std::fabs(Get(r, l3::z1) - Get(r, l3::z2)) < kSameCoordinate) {
      RemoveRecords(run, &count, i, 1);
    } else {
      ++i;
    }
  }
  if (count < 2) count = 0;
  CloseRun(run, count);
}

// Byte 20 of the head holds how many leader lines follow it. They are cleaned, the records behind
// them move up unchanged, and the byte is brought in step with what is left.
void RemoveDegenerateLeaderLines(PrimitiveRecord* run) {
  int count = geometry::RecordStep(run[0]);
  // Bounds the stored number by the records that are there behind the head.
  int lines = std::min<int>(run[0].bytes[20], count - 1);
  namespace line = geometry::fields::line;
  int kept = 0;
  // Counts the lines looked at, not the position, since a removal shifts the next record into the
  // same place. With 3 lines of which the second has no length, the loop looks three times, keeps
  // 2 and does not run on into the records behind them.
  for (int i = 1, seen = 0; seen < lines && i < count; ++seen) {
    const PrimitiveRecord* r = run + i;
    if (r->type() == geometry::OBJ2_LEADL &&
        std::fabs(Get(r, line::x1) - Get(r, line::x2)) < kSameCoordinate &&
        std::fabs(Get(r, line::y1) - Get(r, line::y2)) < kSameCoordinate) {
      RemoveRecords(run, &count, i, 1);
    } else {
      ++kept;
      ++i;
    }
  }
  run[0].bytes[20] = static_cast<std::uint8_t>(kept);
  // Fewer than 5 records in all, head included, count as no leader any more and the run is
  // emptied.
  if (count < 5) count = 0;
  CloseRun(run, count);
}

// Leaves n zeroed records with a count of 0; the caller fills them and sets the count. With n of 0
// or less, or when the allocation fails, the buffer is released and false returned.
bool AllocRecordBuffer(geometry::RecordBuffer* buffer, int n) {
  // A buffer that has exactly that room already is cleared in place: a pass
  // that copies each of many figures it cuts then allocates once.
  if (n > 0 && buffer->capacity() == n) {
    std::memset(buffer->data(), 0, sizeof(PrimitiveRecord) * n);
    buffer->set_count(0);
    return true;
  }
  FreeWorkBuffer(buffer);
  if (n <= 0 || !buffer->Reallocate(n)) {
    FreeWorkBuffer(buffer);
    return false;
  }
  std::memset(buffer->data(), 0, sizeof(PrimitiveRecord) * n);
  buffer->set_count(0);
  return true;
}

void FreeWorkBuffer(geometry::RecordBuffer* buffer) {
  if (buffer->capacity() != 0) *buffer = geometry::RecordBuffer();
}

// Copies one live primitive, head and members, and closes it with an end marker. For a bad index
// or a record that is not live it returns false before touching the buffer, which then still holds
// its earlier contents, so the result must be checked.
bool LoadWorkBuffer(const document::COrvaneDoc& doc, int index, geometry::RecordBuffer* buffer) {
  if (index < 0 || index >= doc.used_count() || !geometry::IsLive(doc.records()[index]))
    return false;
  // A record count that runs past the array ends the copy there.
  const int count = std::min(geometry::RecordStep(doc.records()[index]), doc.used_count() - index);
  // One record more than the copy for the end marker. It is not included in the count, so a
  // primitive of 4 records gets room for 5 and a count of 4.
  if (!AllocRecordBuffer(buffer, count + 1)) return false;
  std::memcpy(buffer->data(), doc.records() + index, sizeof(PrimitiveRecord) * count);
  (*buffer)[count] = geometry::EndMarkerRecord();
  buffer->set_count(count);
  return true;
}

// Prepares a request for the next input. In a view that is not plan, a 2D point becomes a 3D point
// and a selection becomes kind 14; without a view the kind stays as asked.
void SetInputKind(command::CCommand& command, command::InputRequest* request, int kind,
                  int snap) {
  // Must come first, so that the fields set below are not lost to the initialization.
  command.InitInputRequest(request);
  request->point_input = snap;
  const command::CommandView* view = command.view();
  if (view && !view->IsPlan()) {
    if (kind == command::kKindPoint2D) kind = command::kKindPoint3D;
    if (kind == command::kKindSelect) kind = 14;
  }
  request->input_kind = kind;
}

// Sets the anchor that belongs to the view together with the matching shape, so the two have to
// change as a pair. In plan, or without a view, z is dropped.
void SetRubberBand(const command::CommandView* view, command::InputRequest* request,
                   command::Point3d reference) {
  if (view && !view->IsPlan()) {
    request->anchor3d = reference;
    request->shape = command::kShapeLine3D;
  } else {
    request->anchor2d = {reference.x, reference.y};
    request->shape = command::kShapeLine2D;
  }
}

// The same choice with two anchors, for a figure that hangs on two fixed points.
void SetRubberBand(const command::CommandView* view, command::InputRequest* request,
                   command::Point3d reference, command::Point3d second) {
  if (view && !view->IsPlan()) {
    request->anchor3d = reference;
    request->second_anchor3d = second;
    request->shape = 12;
  } else {
    request->anchor2d = {reference.x, reference.y};
    request->second_anchor2d = {second.x, second.y};
    request->shape = command::kShapeTwoLines2D;
  }
}

// The plan point is in drawing coordinates, the other one in view coordinates. A caller comparing
// it with a segment has to bring that segment into the same coordinates first.
command::Point2d PlanOrViewPoint(const command::CommandView* view,
                                 const command::InputRequest& request) {
  if (!view || view->IsPlan()) return {request.world.x, request.world.y};
  return request.view_point;
}

namespace {
void ProjectSegment(const command::CommandView& view, double& x1, double& y1, double& z1,
                    double& x2, double& y2, double& z2) {
  // Both ends are projected with their depth before the clip, which works on the pair and may move
  // either end.
  command::Point3d a = view.ProjectWithDepth({x1, y1, z1});
  command::Point3d b = view.ProjectWithDepth({x2, y2, z2});
  // Its result is not used: a segment wholly outside keeps the ends the
  // clip left.
  if (view.Projection() == kPerspectiveProjection) view.ClipPerspectiveSegment(&a, &b);
  x1 = a.x, y1 = a.y, z1 = a.z, x2 = b.x, y2 = b.y, z2 = b.z;
}
}  // namespace

// Rewrites the ends in place for a view that is not plan, and leaves them alone in plan or without
// a view.
void SegmentToViewCoords3D(const command::CommandView* view, double& x1, double& y1, double& z1,
                           double& x2, double& y2, double& z2) {
  if (!view || view->IsPlan()) return;
  ProjectSegment(*view, x1, y1, z1, x2, y2, z2);
}

// Differs from SegmentToViewCoords3D in plan, where the ends are turned by the drafter if it is on
// and in mode 0. The z values then stay as they are.
void SegmentToViewCoords(const command::CommandView* view, double& x1, double& y1, double& z1,
                         double& x2, double& y2, double& z2) {
  if (!view) return;
  if (!view->IsPlan()) {
    ProjectSegment(*view, x1, y1, z1, x2, y2, z2);
    return;
  }
  if (!view->DrafterOn() || view->DrafterMode() != 0) return;
  const command::Point3d a = view->RotateToView({x1, y1, z1});
  const command::Point3d b = view->RotateToView({x2, y2, z2});
  x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
}

// ----- Selections

namespace {
const AppSettings* SettingsOrNull() { return TheAppSettings(); }
}  // namespace

// As with the two tests below, absent settings count as the option being off.
bool HighLightOn() { return SettingsOrNull() && SettingsOrNull()->HighLight != 0; }
bool KeepSelOn() { return SettingsOrNull() && SettingsOrNull()->KeepSel != 0; }
bool BlocksShownAsBoxes() { return SettingsOrNull() && SettingsOrNull()->BlockRect == 1; }

// With highlighting on, a pass over the highlight comes before the plain drawing, which then shows
// or removes the figures according to on.
void RedrawSelection(document::COrvaneDoc* doc, bool on) {
  if (!doc) return;
  if (HighLightOn()) doc->DrawSelection(1, 0, 0, document::kR2CopyPen);
  doc->DrawSelection(0, on ? 1 : 0, 0, document::kR2CopyPen);
}

namespace {
// The primitives that have a picture of their own to redraw.
bool HasPicture(int type) {
  return (type >= 1 && type <= 6) || type == 10 || (type >= 18 && type <= 20) || type == 22 ||
         type == 23 || type == 25 || type == 32 || (type >= 48 && type <= 50);
}
bool DrawCtrlBoxAllOn() { return SettingsOrNull() && SettingsOrNull()->DrawCtrlBoxAll != 0; }
}  // namespace

// Shows or removes the picture of one primitive. A selected one being shown with highlighting on
// gets just its highlight and returns early; otherwise the control marks, if drawn for all, are
// handled before the figure.
void RedrawPrimitive(document::COrvaneDoc* doc, int index, bool on) {
  if (!doc || index < 0 || index >= doc->used_count()) return;
  const PrimitiveRecord* r = doc->RecordAt(index);
  if (!HasPicture(r->type())) return;
  if (on && (r->flag() & geometry::kFlagSelected) && HighLightOn()) {
    doc->HighlightPrimitive(index, 1, document::kR2CopyPen);
    return;
  }
  if (DrawCtrlBoxAllOn()) doc->HighlightPrimitive(index, 0, document::kR2CopyPen);
  doc->DrawPrimitive(index, on ? 1 : 0);
}

// Like RedrawPrimitive, but the caller decides through marks whether the control marks are
// touched, and an unselected figure on a locked layer is shown through DrawUndoRecordInViews
// instead of DrawPrimitive.
void RedrawHeldFigure(document::COrvaneDoc* doc, int index, bool on, bool marks) {
  if (!doc || index < 0 || index >= doc->used_count()) return;
  const PrimitiveRecord* r = doc->RecordAt(index);
  if (!HasPicture(r->type())) return;
  const bool selected = (r->flag() & geometry::kFlagSelected) != 0;
  if (on && selected && HighLightOn()) {
    doc->HighlightPrimitive(index, 1, document::kR2CopyPen);
    return;
  }
  if (marks && DrawCtrlBoxAllOn()) doc->HighlightPrimitive(index, 0, document::kR2CopyPen);
  if (on && !selected && doc->IsLayerLocked(r->layer()))
    doc->DrawUndoRecordInViews(r);
  else
    doc->DrawPrimitive(index, on ? 1 : 0);
}

// Deletes a primitive that the command has replaced and keeps the drawing's counters right.
void DeleteReplacedPrimitive(document::COrvaneDoc* doc, int index) {
  if (!doc || index < 0 || index >= doc->used_count()) return;
  // Record count and selected state are read up front, since the calls below clear the flag and
  // delete the primitive.
  const int records = geometry::RecordStep(*doc->RecordAt(index));
  const bool selected = doc->RecordAt(index)->flag() & geometry::kFlagSelected;
  doc->SetPrimitiveFlags(index, geometry::kFlagSelected, 0);
  doc->DeletePrimitive(index, 1);
  // Lowered by all records of the primitive, so a polyline of 4 records takes off 4, and held at 0
  // from below.
  doc->set_live_count(std::max(0, doc->live_count() - records));
  if (selected) doc->CountSelected();
}

// Redraws before deselecting, because afterwards the figures are no longer marked as selected and
// DrawSelection could not find them.
void DropSelection(document::COrvaneDoc* doc, int unselected_before) {
  if (!doc) return;
  RedrawSelection(doc, true);
  doc->DeselectFrom(unselected_before, 0, 1);
}

// Returns true when the selection stays and the command can go on with it, false when it was
// dropped and a new one has been asked for. On false the caller should just return and wait.
bool KeepOrNextSelection(command::CCommand& command, document::COrvaneDoc* doc) {
  if (KeepSelOn()) {
    if (doc) doc->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
    return true;
  }
  DropSelection(doc);
  command.RequestSelection();
  return false;
}

// Changes one attribute of the selected figures. The attribute indexes both arrays, so it must lie
// in 0 to kAttrCount - 1; the other entries stay 0 in on and are thereby left out of the change.
void SetSelectionAttribute(document::COrvaneDoc* doc, int attribute, int value) {
  int on[geometry::kAttrCount] = {};
  int values[geometry::kAttrCount] = {};
  on[attribute] = 1;
  values[attribute] = value;
  doc->SetSelectionAttributes(on, 0, values, 0, 0);
}

// Returns the document to work on, or null after having asked for the next step itself, so a
// caller that gets null has nothing more to do.
document::COrvaneDoc* TakeSelectionAnswer(command::CCommand& command, int result,
                                          command::CommandView* view, bool with_dialog) {
  document::COrvaneDoc* picked = view ? view->Document() : nullptr;
  // A selection that is not empty wins whatever the result was, and the command is bound to the
  // view it was made in, which may differ from its earlier one.
  if (picked && picked->selected_count() > 0) {
    command.SetView(view);
    command.SetDocument(picked);
    return picked;
  }
  // Result 2 with nothing selected leads to the option dialog, or ends the command if it has none
  // or runs without dialogs. Any other result asks for the selection again.
  if (result != 2)
    command.RequestSelection();
  else if (!with_dialog || command.no_dialog())
    command.End();
  else
    command.RequestOptionDialog();
  return nullptr;
}

void ReleaseSelectionAtEnd(document::COrvaneDoc* doc) {
  if (doc && !KeepSelOn()) doc->SelectAll(0, 1, 1);
}

// A missing document is treated like a failed add. On a negative index the command has already
// been ended with the message, so the caller must stop there.
int AddPrimitiveOrEnd(command::CCommand& command, document::COrvaneDoc* doc,
                      const geometry::RecordBuffer& primitive, int full_message) {
  const int index = doc ? doc->AddPrimitive(primitive) : -1;
  if (index < 0) command.EndWithMessage(full_message);
  return index;
}

// Sorts both lists by value through an order of indices, equal values keeping their sequence.
// Values {3, 1, 2} with items {7, 8, 9} give the order {1, 2, 0}, hence {1, 2, 3} and {8, 9, 7}.
// If the sizes differ, the values are sorted and the items stay as they were.
void SortByValue(std::vector<double>& values, std::vector<int>& items) {
  std::vector<std::size_t> order(values.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
  std::vector<double> v(values.size());
  std::vector<int> it(items.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    v[i] = values[order[i]];
    if (order[i] < items.size() && i < it.size()) it[i] = items[order[i]];
  }
  values = std::move(v);
  if (items.size() == values.size()) items = std::move(it);
}

void SortIntersections(int n, double* xs, double* ys, double* positions) {
  geometry::SortCrossings(n, xs, ys, positions);
}

// Picks among figures equally near to the cursor, so that repeated clicks at one place reach each
// in turn. With 4 and 9 tied, three calls give 4, 9 and 4 again. Without candidates it forgets the
// earlier picks and returns -1.
int PickCycler::Choose(const std::vector<Candidate>& candidates) {
  if (candidates.empty()) {
    Reset();
    return -1;
  }
  const int n = std::min<int>(static_cast<int>(candidates.size()), kMaxCandidates);
  double nearest = candidates[0].distance;
  for (int i = 1; i < n; ++i) nearest = std::min(nearest, candidates[i].distance);
  std::vector<int> tied;
  for (int i = 0; i < n; ++i)
    if (candidates[i].distance <= nearest + 1e-6) tied.push_back(candidates[i].index);
  int chosen = tied[0];
  // Compares the whole tied list, order included. As soon as it differs from the last one the
  // choice starts again at its first entry.
  if (tied == last_set_) {
    // The same place again: the candidate after the one taken last.
    const auto at = std::find(tied.begin(), tied.end(), last_);
    if (at != tied.end()) chosen = (at + 1 == tied.end()) ? tied[0] : *(at + 1);
  }
  last_set_ = std::move(tied);
  last_ = chosen;
  return chosen;
}

// Runs a pick and lets the cycler choose among its hits, so the result can be another figure than
// the one PickEntityEx reported. A miss resets the cycler, and the next hit starts from the
// beginning.
int PickWithCycling(command::CommandPicks& picks, const command::CommandPicks::Filter& filter,
                    PickCycler& cycler) {
  if (picks.PickEntityEx(filter) < 0) {
    cycler.Reset();
    return -1;
  }
  const double tolerance = picks.PickTolerance();
  std::vector<PickCycler::Candidate> candidates;
  // The hits belong to the pick just made. The list ends at the first negative index, and the
  // break at the tolerance relies on the hits being ordered from near to far.
  for (const command::CommandPicks::Hit& hit : picks.NearestHits()) {
    if (hit.index < 0) break;
    if (filter.checkTolerance && hit.distance >= tolerance) break;
    candidates.push_back({hit.index, hit.distance});
  }
  return cycler.Choose(candidates);
}

// Returns the index of the figure, or -1. For a polyline member gets the position of the hit
// segment inside the run, counted from the head; for other figures it stays 0.
int PickFigureWithCycling(command::CommandView* view, command::Point2d p, std::uint32_t mask,
                          PickCycler& cycler, int* member, int lock_filter, int start_index) {
  *member = 0;
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  if (!doc || !picks) return -1;
  command::CommandPicks::Filter filter;
  filter.typeMask = mask;
  // The member test below takes the point in the drawing.
  const command::Point2d shown = command::ShownPointOfDrawing(*view, p);
  filter.x = shown.x;
  filter.y = shown.y;
  filter.stateFilter = 3;
  filter.lockFilter = lock_filter;
  filter.checkTolerance = 1;
  filter.startIndex = start_index;
  const int index = PickWithCycling(*picks, filter, cycler);
  if (index < 0 || index >= doc->used_count()) return -1;
  const PrimitiveRecord* r = doc->RecordAt(index);
  if (r->type() == geometry::OBJ_POLYLINE || r->type() == geometry::OBJ_3DPOLY) {
    double distance = 0;
    int hit = -1;
    // The record count passed is what remains from this figure to the end of the array. A hit of 0
    // would be the head, which is no segment, and counts as a miss.
    if (!picks->HitTestPrimitive(r, doc->used_count() - index, p, &distance, &hit) || hit <= 0)
      return -1;
    *member = hit;
  }
  return index;
}

// Tells where to start a pick inside a compound figure. The result is the first record behind the
// package or hole head, -1 when the figure is not compound, and -2 when the index is bad or a
// block cannot be entered.
int CompoundPickStart(const document::COrvaneDoc& doc, int index, bool holes) {
  if (index < 0 || index >= doc.used_count()) return -2;
  const PrimitiveRecord* r = doc.RecordAt(index);
  if (r->type() == geometry::OBJ_BLOCK) {
    // A block drawn as a box shows no members, so there is nothing inside it to pick.
    if (BlocksShownAsBoxes()) return -2;
    const int refno = r->Get<std::uint16_t>(document::kRefNoOffset);
    // Reference number 0 means no package and is not looked up. A package found at 40 gives 41,
    // its first member.
    const int package = refno ? doc.FindBlockPackage(refno, 0) : -1;
    return package < 0 ? -2 : package + 1;
  }
  if (r->type() == geometry::OBJ_PACKAGE || (holes && r->type() == geometry::OBJ_3DHOLE))
    return index + 1;
  return -1;
}

// The ends come by value, so converting them leaves the caller's points alone. The test point is
// used as given and must already be in view coordinates.
int IsLeftOfLineInView(const command::CommandView* view, command::Point3d p1, command::Point3d p2,
                       command::Point2d point) {
  SegmentToViewCoords(view, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z);
  return IsLeftOfLine(p1.x, p1.y, p2.x, p2.y, point.x, point.y);
}

// To be called right after the command has made its step, since the undo count of that moment
// identifies it. A null document withdraws the note.
void OwnUndoStep::Note(document::COrvaneDoc* doc) {
  doc_ = doc;
  if (!doc) return;
  undo_count_ = doc->undo_count();
}

// Takes back the noted step if it is still the top one, and returns whether it did.
bool OwnUndoStep::Undo() {
  document::COrvaneDoc* doc = doc_;
  // Cleared before the checks, so one note serves one attempt and a second call returns false
  // until Note is called again.
  doc_ = nullptr;
  // An Undo of the application (or any later step) in between means the top
  // step is no longer the command's own.
  if (!doc || doc->undo_count() != undo_count_ || doc->redo_count() != 0 ||
      doc->undo_count() <= 0)
    return false;
  doc->UndoStep();
  doc->set_undo_count(doc->undo_count() - 1);
  doc->set_redo_count(doc->redo_count() + 1);
  return true;
}

// Lets a command that holds a figure find out whether the coming Undo or Redo makes it vanish.
// Undo removes what the latest step created, Redo what the step being repeated deleted.
bool UndoTakesAway(const document::COrvaneDoc* doc, int index, bool redo) {
  if (!doc || index < 0 || index >= doc->used_count()) return false;
  const PrimitiveRecord* r = doc->RecordAt(index);
  return redo ? r->delundo() == -1 : r->creundo() == 1;
}

// Returns 1, after a beep, when the Undo is refused because the command holds something, and 0
// when it may go ahead.
int RefuseUndoWhileHeld(bool held) {
  if (!held) return 0;
  platform::ErrorBeep();
  return 1;
}

// Handles the answer to either corner of a rectangle through TakeTwoClickAnswer, which works on
// the caller's step and first point.
bool TakeRectangleCorner(command::CCommand& command, const command::InputRequest& request,
                         command::CommandView* view, int* step, command::Point2d* first,
                         const std::function<void()>& again) {
  // Start as the command's present view and drawing and are passed by address, so the two-click
  // code can replace them.
  command::CommandView* click_view = command.view();
  document::COrvaneDoc* click_doc = command.document();
  auto bound_again = [&] {
    // At step 1 the command is bound to the view and drawing held here before the next input is
    // asked for, so the second corner is requested in the right one.
    if (*step == 1) {
      command.SetView(click_view);
      command.SetDocument(click_doc);
    }
    again();
  };
  return draw::TakeTwoClickAnswer(command, request, view, {step, first, &click_view, &click_doc},
                                  bound_again);
}

// Judges a changed primitive by its new type: its coordinates must still be finite, and a line
// must not have shrunk to a point. Circles, ellipses and texts are judged by their reference
// point, and types not listed pass.
bool KeepsItsFigure(const geometry::PrimitiveRecord& before,
                    const geometry::PrimitiveRecord& after) {
  namespace f = geometry::fields;
  auto finite = [&after](std::initializer_list<geometry::RecordField<double>> fields) {
    for (const auto& field : fields)
      if (!std::isfinite(Get(&after, field))) return false;
    return true;
  };
  switch (after.type()) {
    case geometry::OBJ_POINT:
      return finite({f::point::x, f::point::y});
    case geometry::OBJ_LINE: {
      if (!finite({f::line::x1, f::line::y1, f::line::x2, f::line::y2})) return false;
      auto one_point = [](const geometry::PrimitiveRecord& r) {
        return Get(&r, f::line::x1) == Get(&r, f::line::x2) &&
               Get(&r, f::line::y1) == Get(&r, f::line::y2);
      };
      // Large coordinates can swallow a length: moving a line from x = 0 to x = 1 by 1e17 rounds
      // both ends to 1e17, finite but equal. The exact comparison finds that, and a line that was
      // a point before is let through.
      return one_point(before) || !one_point(after);
    }
    case geometry::OBJ_3DLINE: {
      if (!finite({f::line3d::x1, f::line3d::y1, f::line3d::z1, f::line3d::x2, f::line3d::y2,
                   f::line3d::z2}))
        return false;
      auto one_point = [](const geometry::PrimitiveRecord& r) {
        return Get(&r, f::line3d::x1) == Get(&r, f::line3d::x2) &&
               Get(&r, f::line3d::y1) == Get(&r, f::line3d::y2) &&
               Get(&r, f::line3d::z1) == Get(&r, f::line3d::z2);
      };
      return one_point(before) || !one_point(after);
    }
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
      return finite({f::circle::x, f::circle::y});
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      return finite({f::ellipse::x, f::ellipse::y});
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT:
      return finite({f::text::x, f::text::y});
    default:
      return true;
  }
}


// Both arrays must have the same layout, since records are compared place by place. A polyline is
// checked record by record, other primitives by their first record.
bool KeepTheirFigures(const geometry::PrimitiveRecord* before,
                      const geometry::PrimitiveRecord* after, int count) {
  // The step is at least 1, so a record with a count of 0 cannot hold the loop in place.
  for (int i = 0; i < count; i += std::max<int>(after[i].nrec(), 1)) {
    const int type = after[i].type();
    const int members = type == geometry::OBJ_POLYLINE || type == geometry::OBJ_3DPOLY
                            ? std::max<int>(after[i].nrec(), 1)
                            : 1;
    for (int m = 0; m < members && i + m < count; ++m)
      if (!KeepsItsFigure(before[i + m], after[i + m])) return false;
  }
  return true;
}

namespace {

// Whether one primitive of `count` records keeps its figure after `change`
// is made to a copy of it.
bool PrimitiveKeepsItsFigure(
    const geometry::PrimitiveRecord* run, int count,
    const std::function<void(geometry::PrimitiveRecord* run, int count)>& change) {
  geometry::RecordBuffer changed = geometry::RecordBuffer::CopyOf(run, count);
  // A copy that did not come out complete counts as a figure not kept, so the caller refuses the
  // change instead of trusting an untested one.
  if (changed.count() != count) return false;
  change(changed.data(), count);
  return KeepTheirFigures(run, changed.data(), count);
}

}  // namespace

// A trial run for a command to make before it changes the drawing. The change is made to a copy of
// each selected primitive in turn and the first bad result stops the run. An empty selection
// returns true. As change is called once per primitive, it must not depend on seeing the whole
// selection at once.
bool SelectionKeepsItsFigures(
    const document::COrvaneDoc& doc,
    const std::function<void(geometry::PrimitiveRecord* run, int count)>& change) {
  const geometry::PrimitiveRecord* rec = doc.records();
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(rec, doc.used_count())) {
    if (!(rec[p.index].flag() & geometry::kFlagSelected)) continue;
    if (!PrimitiveKeepsItsFigure(rec + p.index, p.count, change)) return false;
  }
  return true;
}

// The same trial for records outside a selection: every live primitive in the array is tested,
// whatever its selected flag says.
bool RecordsKeepTheirFigures(
    const geometry::PrimitiveRecord* records, int count,
    const std::function<void(geometry::PrimitiveRecord* run, int count)>& change) {
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(records, count))
    if (!PrimitiveKeepsItsFigure(records + p.index, p.count, change)) return false;
  return true;
}

// The trial for a plain shift. It uses MovePrimitives on the copies, so the rounding it tests is
// that of the move itself.
bool SelectionKeepsItsFiguresMoved(const document::COrvaneDoc& doc, double dx, double dy,
                                   double dz) {
  return SelectionKeepsItsFigures(doc, [&](geometry::PrimitiveRecord* run, int count) {
    geometry::MovePrimitives(run, count, dx, dy, dz);
  });
}

}  // namespace commands::edit
