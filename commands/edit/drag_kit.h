// What the commands that carry figures to a destination share (COPY and
// MOVE): the copy of the figures dragged under the cursor, the clip
// rectangle that cuts figures out, the preview step of the clipped pieces,
// turns of a selection or a run, and the values measured in the drawing
// for their dialogs.
#pragma once

#include <optional>

#include "command/input_request.h"
#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace command {
class CommandView;
}
namespace document {
class COrvaneDoc;
}

namespace commands::edit {

// Turns about a centre by `angle` degrees: the selection from `start`, or
// the first `count` records of a run.
void TurnSelection(document::COrvaneDoc* doc, command::Point2d centre, double angle, int start);
void TurnRun(geometry::PrimitiveRecord* run, int count, command::Point2d centre, double angle);

// The turn of a dragged copy after a Ctrl click (General "CtrlRAngle"
// forward, or back with `back`), a full turn being 0 again.
double CtrlTurn(double angle, bool back);

// The angle measured with the application's entered points: with
// `two_points` the direction from the first to the second, less the view's
// drafter angle while its drafter is on; otherwise the turn from the
// centre's first direction to its second, in -180..180.
double MeasuredAngle(bool two_points, const command::CommandView* view);
// The distance of the first two entered points in the entered units of
// the drawing.
double MeasuredDistance(const document::COrvaneDoc* doc);

// The figures cut out by the clip rectangle with corners a and b (turned
// into the view's frame while its drafter is on): only selected ones when
// the drawing has a selection; with `cut` the source loses them in an undo
// step of its own. None when memory runs out.
std::optional<geometry::RecordBuffer> ClipRectangle(command::CommandView* view,
                                                    document::COrvaneDoc* doc,
                                                    command::Point2d a, command::Point2d b,
                                                    bool cut);

// What taking a clip rectangle came to.
enum class ClipOutcome { kNoMemory, kEmpty, kRefused, kTaken };
// Cuts out what the rectangle holds (ClipRectangle) and adds the pieces to
// the drawing as its selection, created in an undo step of their own (with
// `cut` the step that took them from the source), drawn selected; with
// "SelectKakunin" the user confirms them, and a refusal takes the step back.
// With kTaken the pieces and the index they were added at are handed back.
ClipOutcome TakeClipRectangle(command::CommandView* view, document::COrvaneDoc* doc,
                              command::Point2d a, command::Point2d b, bool cut,
                              geometry::RecordBuffer* pieces, int* index);

// Takes back the drawing's last undo step and forgets it, as if it had
// never been made (the step of a preview that is given up).
void DropLastUndoStep(document::COrvaneDoc* doc);

// Gathers the selection behind the other records for copying, the
// highlighted selection redrawn plainly first; the index of its first
// record, or -1 when it cannot be gathered.
int GatherSelection(document::COrvaneDoc* doc);

// The copy of the figures that follows the cursor while a destination is
// asked for: built with 500 records to spare, moved (never reallocated) on
// every mouse move, and scaled when the cursor enters a drawing of another
// entry scale.
class DraggedFigures {
 public:
  static constexpr int kSpareRecords = 500;
  // From the clip records when given, else from the drawing's selection;
  // positioned at `base` and scaled about it by `ratio` (1 leaves it).
  // False when memory runs out (the preview is then empty).
  bool Build(const document::COrvaneDoc& doc, const geometry::RecordBuffer* clip,
             command::Point2d base, double ratio);
  // Turns the copy about the base point and hangs it at `at`.
  void TurnAndHang(command::Point2d base, double angle, command::Point2d at);
  // Follows the cursor; `ratio` is the entry-scale ratio of the drawing
  // under it relative to the one the copy was last scaled to.
  void Follow(command::Point2d cursor, double ratio);
  void Free();

  const geometry::RecordBuffer& records() const { return records_; }
  geometry::PrimitiveRecord* data() { return records_.data(); }
  int count() const { return records_.count(); }
  bool empty() const { return records_.empty(); }
  int capacity() const { return records_.capacity(); }

 private:
  geometry::RecordBuffer records_;
  command::Point2d position_;
};

}  // namespace commands::edit
