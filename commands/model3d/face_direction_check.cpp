/*
 * Runs a modal question about which way a body's faces point and, on acceptance, reverses the
 * loops in the record range if the user flipped them. Run finds the first face, then alternates
 * drawing its marks with waiting for input until a button or key decides. The active flag, face
 * index and flip state live in the object because DrawOver reads them when a view repaints during
 * that wait. The marks are only overlay records; the drawing's own records change after
 * acceptance, in one pass.
 */
#include "commands/model3d/face_direction_check.h"

#include <algorithm>
#include <vector>

#include "command/command_app.h"
#include "command/command.h"
#include "command/command_view.h"
#include "document/orvane_doc.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"

namespace commands::model3d {

namespace {

using geometry::PrimitiveRecord;
constexpr int kKeyEscape = 27;

void ShowMarks(command::CCommand& command, const std::vector<PrimitiveRecord>& marks) {
  if (command.view() && !marks.empty())
    command.view()->DrawRecordsSelected(nullptr, marks.data(), static_cast<int>(marks.size()));
}

// The first OBJ_3DPOLY among the primitives of [first, end), a package's
// members included; -1 when there is none.
int FirstFace(const document::COrvaneDoc& doc, int first, int end) {
  for (int i = first; i < end;) {
    const PrimitiveRecord* r = doc.RecordAt(i);
    if (!r) break;
    if (r->type() == geometry::OBJ_3DPOLY) return i;
    // A package head counts only itself: its members are visited next.
    i += r->type() == geometry::OBJ_PACKAGE ? 1 : std::max(1, geometry::RecordStep(*r));
  }
  return -1;
}

}  // namespace

void FaceDirectionCheck::Reset() {
  active_ = false;
  face_ = -1;
  flipped_ = false;
}

int FaceDirectionCheck::Run(command::CCommand& command, int first, int end, int prompt) {
  document::COrvaneDoc* doc = command.document();
  command::CommandApp* app = command::TheCommandApp();
  Reset();
  if (!doc || !app) return kNoFace;
  // The caller's range may reach past the records in use, so it is cut here; both the search and
  // the reversal below rely on this bound.
  end = std::min(end, doc->used_count());
  const int face = FirstFace(*doc, first, end);
  if (face < 0) return kNoFace;
  // The state has to be set before the input loop starts, since DrawOver draws nothing while the
  // question is inactive.
  active_ = true;
  face_ = face;
  int answer = kAccepted;
  for (;;) {
    // The request is built anew on each round, so a button or key from the previous answer cannot
    // be read again.
    command::InputRequest request;
    command.InitInputRequest(&request);
    request.input_kind = command::kKindButtonOnly;
    request.prompt = command::PromptText(prompt);
    command.ShowPrompt(request.prompt);
    request.button = 0;
    request.key = 0;
    Draw(command, face_, flipped_, true);
    app->RunModalInput(&request);
    // The marks are removed with the same flip state they were drawn with, before the answer can
    // change it.
    Draw(command, face_, flipped_, false);
    // Stopping is tested before the buttons, so it wins even if a button is also set.
    if (request.key == kKeyEscape || app->modal_button() == -1) {
      answer = kStopped;
      break;
    }
    if (request.button == 1) break;
    // Right clicks toggle: two of them followed by a left click leave the records untouched. Any
    // other answer just asks again.
    if (request.button == 2) flipped_ = !flipped_;
  }
  if (answer == kAccepted && flipped_) {
    // Every face is turned, the loops of faces with holes included.
    for (int i = first; i < end;) {
      PrimitiveRecord* r = doc->RecordAt(i);
      if (r->type() == geometry::OBJ_3DPOLY) {
        // The count covers the polygon head and its edges, cut at the end of the range, so a loop
        // is reversed once and then skipped.
        const int n = std::min(geometry::RecordStep(*r), end - i);
        geometry::ReversePolyline(r, n);
        i += n;
      } else {
        // Moving a single record enters packages and faces with holes, so their inner loops are
        // reached as well.
        ++i;
      }
    }
    doc->NoteRecordsChanged();
  }
  // Clears the state for every answer, so a later repaint does not draw marks for a finished
  // question.
  Reset();
  return answer;
}

FaceDirectionMarks FaceDirectionCheck::Draw(command::CCommand& command, int face, bool flipped,
                                            bool on) {
  document::COrvaneDoc* doc = command.document();
  FaceDirectionMarks marks;
  if (!doc || face < 0 || face >= doc->used_count()) return marks;
  const PrimitiveRecord* r = doc->RecordAt(face);
  marks = FaceDirection(r, doc->used_count() - face, flipped, MarkViewOf(command.view()));
  if (marks.shown) {
    doc->HighlightPrimitive(face, on ? 1 : 0, document::kR2CopyPen);
    if (on) ShowMarks(command, MarkRecords(*doc, marks));
  }
  if (!on) {
    // Whatever the face is, it is drawn again plainly; the repaint draws
    // the view without the marks.
    doc->DrawPrimitive(face, 1);
    if (command.view()) command.view()->InvalidateView();
  }
  return marks;
}

StartArrowMarks FaceDirectionCheck::DrawBoundaryArrow(command::CCommand& command,
                                                      const Segment3d& first,
                                                      const Segment3d& last, Point3d normal,
                                                      bool flipped, bool on) {
  const StartArrowMarks marks =
      StartArrow(first, last, normal, flipped, MarkViewOf(command.view()));
  if (!command.document()) return marks;
  FaceDirectionMarks all;
  all.shown = true;
  all.start = marks;
  std::vector<PrimitiveRecord> records = MarkRecords(*command.document(), all);
  // Relies on MarkRecords putting the start mark's four records first; whatever follows belongs to
  // the normal arrow, which is not wanted here.
  records.resize(4);  // the circle (two records) and the two barbs
  if (on) ShowMarks(command, records);
  else if (command.view()) command.view()->InvalidateView();
  return marks;
}

NormalArrowMarks FaceDirectionCheck::DrawNormalArrow(command::CCommand& command, Point3d c,
                                                     Point3d normal, bool on) {
  const NormalArrowMarks marks = NormalArrow(c, normal, MarkViewOf(command.view()));
  if (!command.document()) return marks;
  FaceDirectionMarks all;
  all.shown = true;
  all.arrow = marks;
  std::vector<PrimitiveRecord> records = MarkRecords(*command.document(), all);
  // The counterpart of the cut in DrawBoundaryArrow: the four leading start mark records go and
  // the arrow's remain. A change in the order of MarkRecords affects both places.
  records.erase(records.begin(), records.begin() + 4);
  if (on) ShowMarks(command, records);
  else if (command.view()) command.view()->InvalidateView();
  return marks;
}

void FaceDirectionCheck::DrawOver(command::CCommand& command, void* dc,
                                  command::CommandView* view) const {
  document::COrvaneDoc* doc = command.document();
  // The view may show another drawing, and the record count may have dropped below the stored
  // index, so both are checked before the record is read.
  if (!active_ || face_ < 0 || !view || !doc || view->Document() != doc ||
      face_ >= doc->used_count())
    return;
  const FaceDirectionMarks marks = FaceDirection(doc->RecordAt(face_), doc->used_count() - face_,
                                                 flipped_, MarkViewOf(view));
  const std::vector<PrimitiveRecord> records = MarkRecords(*doc, marks);
  if (!records.empty())
    view->DrawRecordsSelected(dc, records.data(), static_cast<int>(records.size()));
}

}  // namespace commands::model3d
