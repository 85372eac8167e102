/*
 * Cuts the faces of each selected primitive with those of every other one and adds the resulting
 * segments as 3D lines. A selection leads to BeginStep, which posts a question; the answer arrives
 * in OnPoint through request_, and that calls Process and then Finish. Process gathers the faces
 * as record spans first, so that lines can be added while it goes through the pairs. Finish ends
 * the command or asks for the next selection.
 */
#include "commands/model3d/inter_line_command.h"

#include <algorithm>
#include <array>

#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/edit_kit.h"
#include "commands/model3d/solid_kit.h"
#include "document/orvane_doc.h"
#include "platform/user_services.h"

namespace commands::model3d {

namespace {

using geometry::PrimitiveRecord;
using geometry::PrimitiveSpan;

// A face with holes counts as it is; a 3D polygon needs the closed bit in byte 17, so open 3D
// polylines are left out.
bool IsClosedFace(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_3DHOLE ||
         (r.type() == geometry::OBJ_3DPOLY && (r.bytes[17] & kClosedFace));
}

// A 3D body: a plain package (kind 0) of faces.
bool IsFacePackage(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_PACKAGE &&
         geometry::Get(&r, geometry::fields::package::packageid) == 0 &&
         (r.bytes[17] & kFacePackage);
}

// The table points into the options given. Start and End both build it here, so the names loaded
// and the names saved agree.
std::array<draw::SettingBinding, 2> Bindings(geometry::FaceIntersectionOptions* o) {
  return {{{"bContact", &o->contact, 0.0}, {"Roff", &o->roff, 1e-06}}};
}

}  // namespace

int CMakeInterLine::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  const auto table = Bindings(&options_);
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, table)) return 0;
  state = 0;
  // A selection made before the command skips the picking but not the confirming click.
  if (document->selected_count() > 0) BeginStep();
  else RequestSelection();
  return 0;
}

int CMakeInterLine::End() {
  const auto table = Bindings(&options_);
  draw::SaveSettings(kSection, table);
  edit::ReleaseSelectionAtEnd(document());
  return command::CCommand::End();
}

int CMakeInterLine::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  // With nothing selected, result 2 ends the command and any other result asks again.
  if (!doc || doc->selected_count() <= 0) {
    if (result == 2) End();
    else RequestSelection();
    return 1;
  }
  SetView(view);
  SetDocument(doc);
  BeginStep();
  return 1;
}

// An empty result makes Process pass over the primitive. The spans hold record indexes of the
// document, not pointers.
std::vector<PrimitiveSpan> CMakeInterLine::FacesOf(int index, int count) const {
  const PrimitiveRecord* records = document()->records();
  const PrimitiveRecord& head = records[index];
  if (IsClosedFace(head)) return {{index, count}};
  std::vector<PrimitiveSpan> faces;
  if (!IsFacePackage(head)) return faces;
  for (PrimitiveSpan m : geometry::WalkMembers(records, index, index + count))
    if (IsClosedFace(records[m.index])) faces.push_back(m);
  return faces;
}

void CMakeInterLine::BeginStep() { PostConfirmation(*this, &request_, kPromptConfirm); }

void CMakeInterLine::OnPoint(command::CommandView*) {
  document::COrvaneDoc* doc = document();
  if (!doc) return;
  // A step back skips the work and goes to Finish; a button other than 1 puts the same question
  // again.
  if (!StepBackAnswer(request_)) {
    if (request_.button != 1) {
      BeginStep();
      return;
    }
    int first = 0, count = 0;
    if (doc->MoveSelectionToEnd(&first, &count) == 1) {
      int added = 0;
      // The second argument is the record count before any line is added, so Process looks for
      // faces only in front of the new lines.
      if (!Process(first, doc->used_count(), &added)) {
        EndForMemory(*this);
        return;
      }
    }
  }
  Finish();
}

void CMakeInterLine::Finish() {
  if (edit::KeepSelOn()) {
    End();
    return;
  }
  // The selection is cleared so that the next round starts with newly picked figures.
  if (document()) document()->SelectAll(0, edit::HighLightOn() ? 1 : 0, 1);
  RequestSelection();
}

bool CMakeInterLine::Process(int first, int end, int* added) {
  document::COrvaneDoc* doc = document();
  // The primitives of the selection that hold faces, with their faces.
  std::vector<std::vector<PrimitiveSpan>> holders;
  for (PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), end, first)) {
    if (!(doc->records()[p.index].flag() & geometry::kFlagSelected)) continue;
    std::vector<PrimitiveSpan> faces = FacesOf(p.index, p.count);
    if (!faces.empty()) holders.push_back(std::move(faces));
  }
  *added = 0;
  // New lines start at this index; the walk at the end uses it to mark and draw just those.
  const int first_new = doc->used_count();
  bool undo_open = false;
  bool ok = true;
  for (std::size_t i = 0; ok && i < holders.size(); ++i) {
    // Starting at i + 1 takes each pair once and no primitive with itself: three holders give 0-1,
    // 0-2 and 1-2. A body of 6 faces and a single face make 6 calls of IntersectFaces.
    for (std::size_t j = i + 1; ok && j < holders.size(); ++j) {
      for (const PrimitiveSpan& fa : holders[i]) {
        for (const PrimitiveSpan& fb : holders[j]) {
          // New lines go behind `end`, so the faces' indexes stay good.
          const std::vector<geometry::FaceSegment> segments =
              geometry::IntersectFaces(doc->records() + fa.index, fa.count,
                                       doc->records() + fb.index, fb.count, options_);
          for (const geometry::FaceSegment& s : segments) {
            // The step is opened by the first segment, so faces that do not meet leave no empty
            // undo step.
            if (!undo_open) {
              doc->BeginUndoStep();
              undo_open = true;
            }
            // A negative result means the line was not stored. Clearing ok leaves all four loops,
            // but not the marking below.
            if (doc->Add3DLine(s.x1, s.y1, s.z1, s.x2, s.y2, s.z2) < 0) {
              ok = false;
              break;
            }
            ++*added;
          }
          if (!ok) break;
        }
        if (!ok) break;
      }
    }
  }
  // Every line added belongs to the step, also when the drawing filled up,
  // so that undo takes them all back.
  if (*added > 0) {
    for (PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count(), first_new)) {
      doc->MarkPrimitiveCreated(p.index, 1);
      doc->DrawPrimitive(p.index, 1);
    }
    doc->SetModifiedFlag(true);
  }
  return ok;
}

}  // namespace commands::model3d

