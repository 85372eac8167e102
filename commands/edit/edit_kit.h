// The kit the editing commands share: angle and side tests with fixed
// tolerances, the end and middle points of arcs, the clean-up of degenerate
// segments in a work copy of a primitive, work buffers, the input kind and
// rubber band of the next step, stable sorts by a key, cycling through
// overlapping pick candidates and the undo of a command's own step.
//
// The drawing half of the kit (settings, input-step rows, storing a figure,
// list menus) is commands/draw/draw_kit.h.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "command/command.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "command/input_request.h"
#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace document {
class COrvaneDoc;
}

namespace commands::edit {

// ----- Geometry tests with the editing tolerances.
// Same direction within 1e-6 degree (0 and 360 are the same).
int AnglesEqual(double a, double b);
// 1 when p3 lies strictly left of the directed line p1 -> p2.
int IsLeftOfLine(double x1, double y1, double x2, double y2, double x3, double y3);
// 1 when p is at squared distance 1e-6 or more from both ends.
int PointAwayFromEnds(double ax, double ay, double bx, double by, double px, double py);
// 1 when the segments are parallel or antiparallel in all three projections.
int IsParallel3DByAngle(double x1, double y1, double z1, double x2, double y2, double z2,
                        double x3, double y3, double z3, double x4, double y4, double z4);
// Points at the start (0), end (1) and middle (2) angle of a
// counter-clockwise arc.
void CalcArcStartEndMid(double cx, double cy, double r, double start, double end, double xs[3],
                        double ys[3]);
// The same for an arc or circle record (its head, then its second record),
// for the whole arc (piece 0) or one half (1 first, 2 second, in the
// direction of travel). Side 1 (the segment after a vertex) or 2 (before
// it) puts the end touching that vertex at index 1.
void CalcArcSegmentEnds(const geometry::PrimitiveRecord* arc, double xs[3], double ys[3],
                        int side, int piece);
// A point of an ellipse at a parametric angle (degrees).
void EllipsePointAtAngle(double cx, double cy, double a, double b, double rotation, double angle,
                         double* x, double* y);

// ----- Clean-up of a work copy: a head, its sub-records and room for one
// more record behind. Degenerate segments are removed in place; the head
// gets the new record count and an end marker follows the run. An emptied
// run reads as empty (the head becomes the end marker).
void RemoveDegenerateSegments(geometry::PrimitiveRecord* run);
void RemoveDegenerate3DSegments(geometry::PrimitiveRecord* run);
// The same for the lines of a leader: its line count (byte 20) follows;
// fewer than 5 records left empties the run.
void RemoveDegenerateLeaderLines(geometry::PrimitiveRecord* run);

// ----- Work buffers: a command's records outside the drawing.
// Allocates n zero-filled records (a buffer of exactly n is cleared in
// place); false (buffer empty) when memory runs out.
bool AllocRecordBuffer(geometry::RecordBuffer* buffer, int n);
// Frees the buffer; nothing when it is already empty.
void FreeWorkBuffer(geometry::RecordBuffer* buffer);
// The work copy of the primitive at `index`: its records followed by the end
// marker. False when the index is no live primitive or memory runs out.
bool LoadWorkBuffer(const document::COrvaneDoc& doc, int index, geometry::RecordBuffer* buffer);

// ----- Input steps.
// Resets the request, stores the snap flag and the input kind; in a view
// other than the plan, point kinds 1 and 2 become their 3D kinds 13 and 14.
void SetInputKind(command::CCommand& command, command::InputRequest* request, int kind,
                  int snap);
// The rubber band from the command's reference point: a 3D line (shape 10)
// outside the plan view, a 2D line (shape 1) in it.
void SetRubberBand(const command::CommandView* view, command::InputRequest* request,
                   command::Point3d reference);
// The rubber band from both reference points (the circle-baseline steps):
// two 2D lines (shape 7) in the plan view, two 3D lines (shape 12) in others.
void SetRubberBand(const command::CommandView* view, command::InputRequest* request,
                   command::Point3d reference, command::Point3d second);
// Where a click picks: the drawing point in the plan view, the point in the
// plane of the view in others.
command::Point2d PlanOrViewPoint(const command::CommandView* view,
                                 const command::InputRequest& request);
// A 2D segment into the coordinates of a 3D view (in place; nothing in the
// plan view), so that picks compare in the plane of the view. In the
// perspective view the projected segment is clipped to the view volume.
void SegmentToViewCoords3D(const command::CommandView* view, double& x1, double& y1, double& z1,
                           double& x2, double& y2, double& z2);
// The same, and in the plan view a segment turned into the drafter's frame
// when the drafter turns the display (mode 0).
void SegmentToViewCoords(const command::CommandView* view, double& x1, double& y1, double& z1,
                         double& x2, double& y2, double& z2);

// Whether a moved or copied record still holds its figure: its coordinates
// are finite and a line (2D or 3D) whose ends differed in `before` still has
// two ends.
// Far enough out the ends of a short line round to one number, or a move
// runs past the largest number; the save drops or cannot keep such records.
bool KeepsItsFigure(const geometry::PrimitiveRecord& before,
                    const geometry::PrimitiveRecord& after);
// The same for every primitive of a run of `count` records (a polyline's
// members too); `after` is laid out as `before`.
bool KeepTheirFigures(const geometry::PrimitiveRecord* before,
                      const geometry::PrimitiveRecord* after, int count);
// Whether every selected primitive keeps its figure after `change`, which is
// given a copy of each selected run in turn.
bool SelectionKeepsItsFigures(
    const document::COrvaneDoc& doc,
    const std::function<void(geometry::PrimitiveRecord* run, int count)>& change);
// The same for every live primitive of a run of records of the command's
// own (the clipped parts a copy places).
bool RecordsKeepTheirFigures(
    const geometry::PrimitiveRecord* records, int count,
    const std::function<void(geometry::PrimitiveRecord* run, int count)>& change);
// Whether every selected primitive keeps its figure moved by (dx, dy, dz).
bool SelectionKeepsItsFiguresMoved(const document::COrvaneDoc& doc, double dx, double dy,
                                   double dz);

// ----- Selections of the editing commands (the "General" settings
// "HighLight" and "KeepSel" decide how they are drawn and whether they stay).
bool HighLightOn();
bool KeepSelOn();
// "BlockRect": block references show, and are picked and caught by windows,
// as the box of their definition instead of their placed members.
bool BlocksShownAsBoxes();
// Draws the selection plainly (on) or erases it (off), every view of the
// drawing, from its first record; with "HighLight" the highlight is taken
// away first.
void RedrawSelection(document::COrvaneDoc* doc, bool on);
// Redraws one picked or changed primitive. On: a selected primitive is
// drawn highlighted when "HighLight" is on; otherwise its highlighted image
// is taken away first when "DrawCtrlBoxAll" is on, and it is drawn plainly.
// Off: the highlighted image is taken away the same way and it is erased.
void RedrawPrimitive(document::COrvaneDoc* doc, int index, bool on);
// Redraws a figure a command holds (types that have a picture only). On: a
// selected one highlighted when "HighLight" is on, an unselected one on a
// locked layer in the lock colour, any other in its own colours; off: it is
// erased. With `marks` and "DrawCtrlBoxAll" its highlighted image (and with
// it the control box) is taken away first, unless it is drawn highlighted.
void RedrawHeldFigure(document::COrvaneDoc* doc, int index, bool on, bool marks);
// Deletes a primitive that an edit replaces, in the open undo step (level
// 1): the live-record count is lowered by its records and it leaves the
// selection.
void DeleteReplacedPrimitive(document::COrvaneDoc* doc, int index);
// Redraws the selection plainly and clears it (locked layers too). A caller
// that knows no primitive before the head index `unselected_before` is
// selected has the flags read from there on only.
void DropSelection(document::COrvaneDoc* doc, int unselected_before = 0);
// The end of one pass over a selection. With "KeepSel" the selection stays,
// drawn as selected (highlighted by "HighLight"), and the result is true: the
// caller ends (or goes back to its dialog). Without it the selection is
// redrawn plainly and cleared, the next selection is asked for, and the
// result is false.
bool KeepOrNextSelection(command::CCommand& command, document::COrvaneDoc* doc);
// The answer to a selection request of a command that works on the
// selection: the drawing of the view when it holds a selection (the command
// is bound to the view and the drawing), else null after the next step: a
// cancelled request (result 2) goes back to the option dialog, or ends the
// command when it runs without one (`with_dialog` false or the no-dialog
// flag); any other answer asks again.
document::COrvaneDoc* TakeSelectionAnswer(command::CCommand& command, int result,
                                          command::CommandView* view, bool with_dialog);
// A command's End: without "KeepSel" the selection is cleared and redrawn.
void ReleaseSelectionAtEnd(document::COrvaneDoc* doc);
// Sets one attribute (geometry::kAttrGroup, kAttrLayer, ...) of every
// selected primitive.
void SetSelectionAttribute(document::COrvaneDoc* doc, int attribute, int value);

// ----- A rectangle given by two clicks (*step 0 before the first corner, 1
// before the second), as draw::TakeTwoClickAnswer answers them; the command
// is bound to the view and drawing of the first corner before `again` asks
// for the second. True at the second corner, which the caller takes from
// the request.
bool TakeRectangleCorner(command::CCommand& command, const command::InputRequest& request,
                         command::CommandView* view, int* step, command::Point2d* first,
                         const std::function<void()>& again);

// ----- The data-full ending. Adds a primitive to the drawing; when the
// drawing cannot take it, the command ends with its own data-full message
// (error beep, message, step 0, End) and the result is -1. What the command
// changed before stays in its open undo step.
int AddPrimitiveOrEnd(command::CCommand& command, document::COrvaneDoc* doc,
                      const geometry::RecordBuffer& primitive, int full_message);

// ----- Sorts. Orders `values` ascending and applies the same order to
// `items`; entries with equal keys keep their order.
void SortByValue(std::vector<double>& values, std::vector<int>& items);
// The three crossing arrays of a trim, ascending by position, stable.
void SortIntersections(int n, double* xs, double* ys, double* positions);

// ----- Picking among overlapping figures. The view offers up to ten
// candidates with their distances; those within 1e-6 of the nearest are
// equally near. Clicking again at the same candidates takes the next one.
class PickCycler {
 public:
  static constexpr int kMaxCandidates = 10;
  struct Candidate {
    int index;
    double distance;
  };
  // The candidate to pick, or -1 without any.
  int Choose(const std::vector<Candidate>& candidates);
  // Forgets the last pick (at the start, after OK, after each change).
  void Reset() { last_ = -1; last_set_.clear(); }

 private:
  int last_ = -1;
  std::vector<int> last_set_;
};

// A pick through the view's filtered entity search, cycling among equally
// near figures: the hits the search leaves (within the pick tolerance when
// the filter asks for it) go to the cycler. -1 when nothing is hit (the
// cycle starts again).
int PickWithCycling(command::CommandPicks& picks, const command::CommandPicks::Filter& filter,
                    PickCycler& cycler);

// The pick of one figure of the admitted types (view::pick masks) on the
// layers of `lock_filter` (bit 0 unlocked, bit 1 locked), selected or not,
// cycling among equally near ones, from record `start_index` on. For a
// polyline or 3D polyline *member is the record offset of the member under
// the point (0 for other figures); a polyline with no member there is no
// pick. -1 when nothing is picked.
int PickFigureWithCycling(command::CommandView* view, command::Point2d p, std::uint32_t mask,
                          PickCycler& cycler, int* member, int lock_filter = 1,
                          int start_index = 0);

// Where a pick that found a compound goes on: a block reference stands for
// the members of its generated package (unless "BlockRect" is 1, when it
// is picked by its box), a package, and with `holes` a 3D hole record, for
// its own members; the pick is made again from the record after the
// package's head. That start index; -1 when the record is no compound;
// -2 when there is nothing to look into (the pick fails).
int CompoundPickStart(const document::COrvaneDoc& doc, int index, bool holes);
// Compounds inside compounds are looked into this deep at most.
inline constexpr int kMaxCompoundDepth = 8;

// 1 when the point (in the plane of the view) lies left of the segment
// p1-p2 of the drawing seen in that plane.
int IsLeftOfLineInView(const command::CommandView* view, command::Point3d p1, command::Point3d p2,
                       command::Point2d point);

// ----- The undo of a command's own step (right button inside a command).
// Remembers the drawing and its undo count right after the command's step;
// takes back only that step, and nothing when another step (an application
// Undo or a later change) came in between.
class OwnUndoStep {
 public:
  void Note(document::COrvaneDoc* doc);
  bool Pending() const { return doc_ != nullptr; }
  document::COrvaneDoc* document() const { return doc_; }
  // True when the step was taken back.
  bool Undo();
  void Clear() { doc_ = nullptr; }

 private:
  document::COrvaneDoc* doc_ = nullptr;
  int undo_count_ = 0;
};

}  // namespace commands::edit

namespace commands::edit {
// A command that holds a record index of a figure refuses an Undo or Redo
// that would take it away: with `held` the error beep and 1 (handled), else
// 0 (the drawing's own Undo or Redo runs).
int RefuseUndoWhileHeld(bool held);
// Whether an Undo (or, with `redo`, a Redo) would take away the primitive
// at `index`: it was made by the latest step, or a Redo would delete it
// again.
bool UndoTakesAway(const document::COrvaneDoc* doc, int index, bool redo);

// The drawing and view of a command's first pick. The application rebinds
// the running command to whichever window becomes active; a command whose
// later steps hold indexes of the first pick's drawing binds itself back to
// it before it takes an answer that came from another drawing's window.
class HeldDrawing {
 public:
  void Hold(command::CCommand& command) {
    doc_ = command.document();
    view_ = command.view();
  }
  void Release() { doc_ = nullptr, view_ = nullptr; }
  // Null while nothing is held.
  document::COrvaneDoc* document() const { return doc_; }
  command::CommandView* view() const { return view_; }
  // True when the answer came from a view of the held drawing (or nothing
  // is held). Otherwise, and for an answer from no view, the command is
  // bound back to the held drawing and view; the answer is no pick of the
  // held drawing's figures, whose indexes another drawing does not share.
  bool Rebind(command::CCommand& command, command::CommandView* answering) const {
    if (!doc_ || (answering && answering->Document() == doc_)) return true;
    command.SetView(view_);
    command.SetDocument(doc_);
    return false;
  }

 private:
  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
};
}  // namespace commands::edit
