/*
 * Converts a whole selection of polylines in one pass, either opening or closing them or breaking
 * them into single lines and arcs. PolylineSelectionCommand drives both commands: it finds a
 * usable selection, waits at step 1 for the confirming click, then walks the records and hands
 * each primitive that Converted accepts to ConvertOne. The derived classes supply the tests, the
 * messages and the conversion itself. A conversion adds new records and deletes the old primitives
 * while the walk is running, so the walk is bounded by the record count taken before it starts.
 */
#include "commands/edit/poly_open_command.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {

using command::Point3d;
using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace line3d = geometry::fields::line3d;
namespace polyline = geometry::fields::polyline;

bool IsClosed(const PrimitiveRecord& r) {
  return (Get(&r, polyline::polyflag) & polyline::kClosed) != 0;
}

}  // namespace

RecordRun OpenOrClosePolyline(const PrimitiveRecord* head, int n, bool close) {
  std::vector<int> segs;
  // The call serves as a check that the run is readable; the offsets it gathers are not used
  // further.
  if (!ListSegments(head, n, &segs)) return {};
  RecordRun out(head, head + head->nrec());
  if (!close) {
    Set(out.data(), polyline::polyflag, 0);
    return out;
  }
  const Point3d s = PolylineEndPoint(head, n, kPolylineStart);
  const Point3d e = PolylineEndPoint(head, n, kPolylineEnd);
  // Each axis is tested alone: ends 0.0000005 apart in x count as meeting and only the flag
  // changes, while a gap of 0.00001 in z is enough to add a segment.
  if (std::fabs(e.x - s.x) >= 1e-6 || std::fabs(e.y - s.y) >= 1e-6 ||
      std::fabs(e.z - s.z) >= 1e-6) {
    // The closing segment: the head turned into a member from the end to
    // the start (a 2D line keeps the head's thickness, the end's elevation).
    PrimitiveRecord r = head[0];
    r.set_flag(geometry::kFlagMember);
    r.set_nrec(1);
    r.set_linkno(0);
    if (head->type() == geometry::OBJ_3DPOLY) {
      r.set_type(geometry::OBJ_3DLINE);
      Set(&r, line3d::x1, e.x);
      Set(&r, line3d::y1, e.y);
      Set(&r, line3d::z1, e.z);
      Set(&r, line3d::x2, s.x);
      Set(&r, line3d::y2, s.y);
      Set(&r, line3d::z2, s.z);
    } else {
      r.set_type(geometry::OBJ_LINE);
      Set(&r, line::x1, e.x);
      Set(&r, line::y1, e.y);
      Set(&r, line::x2, s.x);
      Set(&r, line::y2, s.y);
      Set(&r, line::h, e.z);
    }
    out.push_back(r);
  }
  Set(out.data(), polyline::polyflag, 1);
  // The head's count must cover the appended segment: a polyline of three lines goes from 4
  // records to 5.
  out[0].set_nrec(static_cast<std::uint16_t>(out.size()));
  return out;
}

int PolylineSelectionCommand::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!view || !document) {
    platform::ErrorBeep();
    return 0;
  }
  command::CCommand::Start(view, document, mode);
  ContinueWithSelection();
  return 0;
}

void PolylineSelectionCommand::ContinueWithSelection() {
  document::COrvaneDoc* document = this->document();
  // OnPoint ignores input unless step_ is 1, so no click can start the conversion before something
  // eligible is found.
  step_ = 0;
  if (document && document->selected_count() > 0) {
    if (CountEligible(false)) {
      step_ = 1;
      BeginStep();
      return;
    }
    DropSelection(document);
  }
  RequestSelection();
}

int PolylineSelectionCommand::End() {
  ReleaseSelectionAtEnd(document());
  step_ = 0;
  // Ending in the middle of a selection does not pass through OnSelectionDone, so the setting that
  // RequestSelection switched is restored here as well.
  confirmation_.Restore();
  return command::CCommand::End();
}

void PolylineSelectionCommand::RequestSelection() {
  confirmation_.Switch();
  command::CCommand::RequestSelection();
}

int PolylineSelectionCommand::OnSelectionDone(int result, command::CommandView* view) {
  confirmation_.Restore();
  document::COrvaneDoc* doc = TakeSelectionAnswer(*this, result, view, HasOptionDialog());
  if (!doc) return 1;
  // Unlike the test at the start, this one strips the ineligible primitives from the selection;
  // when nothing eligible is in it, the selection is asked for again.
  if (!CountEligible(true)) {
    DropSelection(doc);
    RequestSelection();
    return 1;
  }
  step_ = 1;
  BeginStep();
  return 1;
}

bool CPolyOpen::Eligible(const PrimitiveRecord& r) const {
  if (!(r.flag() & geometry::kFlagSelected) || !geometry::IsLive(r)) return false;
  if (r.type() != geometry::OBJ_POLYLINE && r.type() != geometry::OBJ_3DPOLY) return false;
  // A generated polyline follows its curve polygon.
  if (r.type() == geometry::OBJ_POLYLINE && Get(&r, polyline::polyid) == 1) return false;
  if (mode() == kModeOpen) return IsClosed(r);
  // Closing needs more than one line: a lone line makes nrec 2 and is refused, while a lone arc
  // takes two records, makes 3 and passes.
  return !IsClosed(r) && r.nrec() > 2;
}

bool PolylineSelectionCommand::CountEligible(bool deselect) {
  document::COrvaneDoc* doc = document();
  if (!doc) return false;
  bool any = false;
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(doc->records(), doc->used_count())) {
    const PrimitiveRecord& r = doc->records()[p.index];
    if (Eligible(r)) {
      any = true;
    } else if (deselect && (r.flag() & geometry::kFlagSelected) && geometry::IsLive(r)) {
      doc->SetPrimitiveFlags(p.index, geometry::kFlagSelected, 0);
      RedrawPrimitive(doc, p.index, true);
    }
  }
  // The flags were changed one by one, so the document's count of selected primitives is brought
  // up to date once after the walk.
  if (deselect) doc->CountSelected();
  return any;
}

bool CPolyunpack::Eligible(const PrimitiveRecord& r) const {
  return (r.flag() & geometry::kFlagSelected) && geometry::IsLive(r) &&
         (r.type() == geometry::OBJ_POLYLINE || r.type() == geometry::OBJ_3DPOLY ||
          r.type() == geometry::OBJ_3DHOLE);
}

bool CPolyunpack::Converted(const PrimitiveRecord& r) const {
  // A curve's control polygon passes the confirmation but stays.
  return Eligible(r) &&
         (r.type() != geometry::OBJ_POLYLINE || Get(&r, polyline::polyid) <= 1);
}

bool CPolyunpack::ConvertOne(int index) {
  document::COrvaneDoc* doc = document();
  const PrimitiveRecord* head = doc->RecordAt(index);
  // The step is cut to the records that are left, so a head with too large a count is not read
  // past the table.
  const int n = std::min(geometry::RecordStep(*head), doc->used_count() - index);
  int control = -1;
  // A generated curve goes together with its control polygon, which is found through the reference
  // number in the curve's head.
  if (head->type() == geometry::OBJ_POLYLINE && Get(head, polyline::polyid) == 1) {
    control = doc->FindCurvePolyline(Get(head, polyline::refno), 0);
    if (control < 0) {  // a curve without its polygon is left alone
      platform::ErrorBeep();
      return true;
    }
  }
  // The pieces: every segment record on its own, its flag byte cleared.
  RecordRun pieces;
  for (int i = 1; i < n;) {
    const PrimitiveRecord& r = head[i];
    // An arc needs its second record; when that would lie beyond n, the arc yields no piece.
    if (r.type() == geometry::OBJ_ARC && i + 1 < n) {
      PrimitiveRecord arc[2] = {head[i], head[i + 1]};
      arc[0].set_flag(0);
      arc[1].set_flag(0);
      arc[0].set_nrec(2);
      pieces.insert(pieces.end(), arc, arc + 2);
      i += 2;
      continue;
    }
    if (r.type() == geometry::OBJ_LINE || r.type() == geometry::OBJ_3DLINE) {
      PrimitiveRecord piece = r;
      piece.set_flag(0);
      piece.set_nrec(1);
      pieces.push_back(piece);
    }
    ++i;  // a 3D polyline head inside a face with holes is passed over
  }
  // Room is made for all pieces at once and before the deletions, so when the drawing is full the
  // old primitives are still there. The pieces are copies, so head is not needed after this call.
  if (!draw::MakeRoomForRun(doc, static_cast<int>(pieces.size()) + 1)) return false;
  for (int old : {index, control}) {
    if (old < 0) continue;
    DeleteReplacedPrimitive(doc, old);
  }
  for (std::size_t i = 0; i < pieces.size();) {
    const int size = pieces[i].type() == geometry::OBJ_ARC ? 2 : 1;
    const int added = doc->AddPrimitive(size, pieces.data() + i);
    if (added < 0) return false;
    doc->MarkPrimitiveCreated(added, 1);
    doc->SetPrimitiveFlags(added, geometry::kFlagSelected, 1);
    i += size;
  }
  return true;
}

void PolylineSelectionCommand::BeginStep() {
  if (step_ != 1) return;
  SetInputKind(*this, &request_, command::kKindButtonOnly, 0);
  document()->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
  request_.prompt = command::PromptText(ConfirmPrompt());
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

bool CPolyOpen::ConvertOne(int index) {
  document::COrvaneDoc* doc = document();
  const PrimitiveRecord* head = doc->RecordAt(index);
  // This is what is left of the record table, not the length of the run; OpenOrClosePolyline takes
  // the length from the head.
  const int n = doc->used_count() - index;
  RecordRun copy = OpenOrClosePolyline(head, n, mode() == kModeClose);
  if (copy.empty()) return true;  // an unreadable run is left alone
  copy[0].set_flag(static_cast<std::uint8_t>(copy[0].flag() & ~geometry::kFlagSelected));
  const bool curve = head->type() == geometry::OBJ_POLYLINE && Get(head, polyline::polyid) != 0;
  int old_generated = -1;
  geometry::RecordBuffer generated;
  if (curve) {
    // The curve is generated first: when it cannot be, the old pair stays.
    old_generated = doc->FindGeneratedPolyline(Get(head, polyline::refno), 0);
    // The new polygon and its new curve are given the same number, which is what later lookups by
    // refno go by. A negative answer is stored as 0.
    const int refno = std::max(0, doc->GetFreeCurveRefNo(1));
    Set(copy.data(), polyline::refno, refno);
    generated = doc->MakeCurveRecords(copy.data(), static_cast<int>(copy.size()));
    if (generated.empty()) return false;
    Set(generated.data(), polyline::refno, refno);
    Set(generated.data(), polyline::polyflag, mode() == kModeClose ? 1 : 0);
  }
  const int count = static_cast<int>(copy.size());
  if (!draw::MakeRoomForRun(doc, count + generated.count() + 1)) return false;
  const int added = doc->AddPrimitive(count, copy.data());
  const int added_curve = curve ? doc->AddPrimitive(generated) : -1;
  // Both additions must succeed before the old pair is deleted, so a failure returns with the old
  // primitives still in place.
  if (added < 0 || (curve && added_curve < 0)) return false;
  for (int old : {index, old_generated}) {
    if (old < 0) continue;
    DeleteReplacedPrimitive(doc, old);
  }
  for (int made : {added, added_curve}) {
    if (made < 0) continue;
    doc->MarkPrimitiveCreated(made, 1);
    doc->SetPrimitiveFlags(made, geometry::kFlagSelected, 1);
  }
  return true;
}

bool PolylineSelectionCommand::ConvertSelection() {
  document::COrvaneDoc* doc = document();
  doc->BeginUndoStep();
  doc->Compact();
  // Primitives added by the pass lie behind the bound and are not visited.
  const int bound = doc->used_count();
  for (int i = 0; i < bound && i < doc->used_count();) {
    const PrimitiveRecord& r = doc->records()[i];
    if (r.type() == geometry::EMARK) break;
    // The step is read before ConvertOne, which deletes this primitive and may change the table
    // that r refers into.
    const int step = geometry::RecordStep(r);
    if (Converted(r) && !ConvertOne(i)) {
      doc->CountSelected();
      EndWithMessage(FullMessage());
      return false;
    }
    i += step;
  }
  doc->CountSelected();
  doc->SetModifiedFlag(true);
  return true;
}

void PolylineSelectionCommand::OnPoint(command::CommandView*) {
  if (step_ != 1) return;
  const command::InputRequest& r = request_;
  document::COrvaneDoc* doc = document();
  if (draw::StepsBack(r)) {
    step_ = 0;
    // With the selection kept there is nothing to select again, so stepping back leads to the
    // option dialog or ends the command.
    if (KeepSelOn()) {
      if (HasOptionDialog() && !no_dialog()) RequestOptionDialog();
      else End();
      return;
    }
    DropSelection(doc);
    RequestSelection();
    return;
  }
  // Only button 1 confirms; other input puts the same question again.
  if (r.button != 1) {
    BeginStep();
    return;
  }
  RedrawSelection(doc, false);
  // On failure ConvertSelection has already ended the command with its message, so nothing may
  // follow here.
  if (!ConvertSelection()) return;
  step_ = 0;
  if (KeepOrNextSelection(*this, doc)) End();
}

}  // namespace commands::edit
