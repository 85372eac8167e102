#include "commands/edit/package_commands.h"

#include <algorithm>

#include "command/command_view.h"
#include "commands/edit/edit_kit.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {

using geometry::PrimitiveRecord;
using namespace geometry;  // type codes

bool IsPlainPackage(const PrimitiveRecord& r) {
  return r.type() == OBJ_PACKAGE && r.bytes[kPackageKindByte] == 0;
}

// After a refused or failed pack or unpack the erased selection is shown
// again: selected with "KeepSel", otherwise plainly and then cleared.
void ShowSelectionAgain(document::COrvaneDoc* doc) {
  if (!doc) return;
  if (KeepSelOn())
    doc->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
  else
    DropSelection(doc);
}

// Gives the copied curve pairs and block reference pairs inside the new
// package numbers of their own, so that they stay linked to each other and
// to nothing outside. Plain packages among the members are entered.
void RenewLinks(document::COrvaneDoc* doc, int package) {
  const int end = package + doc->records()[package].nrec();
  for (int i = package + 1; i < end && i < doc->used_count();) {
    PrimitiveRecord* r = doc->RecordAt(i);
    if (r->type() == EMARK) break;
    const int number = r->Get<std::uint16_t>(kPackageRefNoByte);
    if (r->type() == OBJ_POLYLINE && r->bytes[16] == 1 && number != 0) {
      const int curve = doc->FindCurvePolyline(number, package);
      const int fresh = doc->GetFreeCurveRefNo(1);
      if (curve >= 0 && fresh > 0) {
        r->Set<std::uint16_t>(kPackageRefNoByte, static_cast<std::uint16_t>(fresh));
        doc->RecordAt(curve)->Set<std::uint16_t>(kPackageRefNoByte,
                                                 static_cast<std::uint16_t>(fresh));
      }
    } else if (r->type() == OBJ_PACKAGE && r->bytes[kPackageKindByte] == 1 && number != 0) {
      const int owner = doc->FindBlockReference(number, package);
      const int fresh = doc->GetFreeBlockRefNo(1);
      if (owner >= 0 && fresh > 0) {
        r->Set<std::uint16_t>(kPackageRefNoByte, static_cast<std::uint16_t>(fresh));
        doc->RecordAt(owner)->Set<std::uint16_t>(kPackageRefNoByte,
                                                 static_cast<std::uint16_t>(fresh));
      }
    }
    // Plain packages are entered; everything else is stepped over whole.
    i += IsPlainPackage(*r) ? 1 : RecordStep(*r);
  }
}

}  // namespace

MemberDimension DimensionOfMember(const PrimitiveRecord& head) {
  switch (head.type()) {
    case OBJ_POINT:
    case OBJ_LINE:
    case OBJ_CIRCLE:
    case OBJ_ARC:
    case OBJ_TEXT:
    case OBJ_POLYLINE:
    case OBJ_NUMTEXT:
    case OBJ_RECTITEM:
      return MemberDimension::k2D;
    case OBJ_BLOCK:
      return head.nrec() == 3 ? MemberDimension::k3D : MemberDimension::k2D;
    case OBJ_PACKAGE:
      return head.bytes[kPackage3DByte] ? MemberDimension::k3D : MemberDimension::k2D;
    case OBJ_3DPOLY:
    case OBJ_3DLINE:
    case OBJ_3DHOLE:
    case OBJ_CAMERA:
    case OBJ_LIGHT:
      return MemberDimension::k3D;
    default:
      return MemberDimension::kNeither;
  }
}

// ----- The shared road

int CSelectionPassCommand::Start(command::CommandView* view, document::COrvaneDoc* document,
                                 int mode) {
  command::CCommand::Start(view, document, mode);
  view_ = view;
  doc_ = document;
  if (!view || !document) return 0;
  if (document->selected_count() == 0) {
    RequestSelection();
    return 1;
  }
  RunPass();
  if (ContinuesAfterStartPass() && !KeepSelOn()) {
    document->SelectAll(0, 1, 1);
    RequestSelection();
    return 1;
  }
  End();
  return 1;
}

int CSelectionPassCommand::End() {
  ReleaseSelectionAtEnd(doc_);
  doc_ = nullptr;
  view_ = nullptr;
  return command::CCommand::End();
}

int CSelectionPassCommand::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* picked = TakeSelectionAnswer(*this, result, view, false);
  if (!picked) return 1;
  view_ = view;
  doc_ = picked;
  RunPass();
  if (KeepSelOn()) {
    End();
  } else {
    picked->SelectAll(0, 1, 1);
    RequestSelection();
  }
  return 1;
}

// ----- PACKAGE

int CPKpack::PackSelection() {
  document::COrvaneDoc* doc = doc_;
  if (!doc) return -1;
  RedrawSelection(doc, false);
  doc->BeginUndoStep();
  auto refuse = [doc](int message) {
    if (message)
      platform::ShowMessage(message, platform::kMbOk);
    else
      platform::ErrorBeep();
    ShowSelectionAgain(doc);
    return -1;
  };
  int first = 0, count = 0;
  if (doc->MoveSelectionToEnd(&first, &count) != 1) return refuse(0);

  // Embedded items stay where they are: they are drawn again at once, and
  // the rest of the selection is moved to the end once more.
  bool had_item = false;
  for (PrimitiveSpan p : WalkPrimitives(doc->records(), doc->used_count(), first)) {
    const PrimitiveRecord& r = doc->records()[p.index];
    if (r.type() == OBJ_RECTITEM && (r.flag() & kFlagSelected)) {
      doc->SetPrimitiveFlags(p.index, kFlagSelected, 0);
      doc->set_selected_count(std::max(0, doc->selected_count() - 1));
      doc->DrawPrimitive(p.index, 1);
      had_item = true;
    }
  }
  if (had_item && (doc->selected_count() == 0 || doc->MoveSelectionToEnd(&first, &count) != 1)) {
    first = doc->used_count();
    count = 0;
  }
  const int used = doc->used_count();
  const int d = used - first;
  if (d >= kMaxPackageRecords) return refuse(kMessageTooMany);
  if (d <= 0 || count <= 0) return refuse(kMessageNothing);
  if (count == 1 && doc->records()[first].type() == OBJ_PACKAGE)
    return refuse(kMessageOnlyPackage);

  bool has_2d = false, has_3d = false;
  for (PrimitiveSpan p : WalkPrimitives(doc->records(), used, first)) {
    const MemberDimension m = DimensionOfMember(doc->records()[p.index]);
    has_2d = has_2d || m == MemberDimension::k2D;
    has_3d = has_3d || m == MemberDimension::k3D;
  }
  if (has_2d && has_3d) return refuse(kMessageMixed);

  // Room for the header and the copies, so that the run is copied out of an
  // array that does not move.
  if (static_cast<long long>(used) + d + 1 + 1000 >= doc->capacity() &&
      !doc->ResizePrimitiveArray(used + d + 1 + 1000 + 1000))
    return refuse(0);

  PrimitiveRecord header{};
  doc->GetCurrentAttributes(&header);
  header.set_type(OBJ_PACKAGE);
  header.set_flag(0);
  header.set_nrec(static_cast<std::uint16_t>(1 + d));
  header.bytes[kPackageKindByte] = 0;
  header.bytes[kPackage3DByte] = has_3d ? 1 : 0;
  const int package = doc->AddPrimitive(1, &header);
  if (package < 0) return refuse(0);
  doc->MarkPrimitiveCreated(package, 1);
  doc->SetRecords(package + 1, d, doc->records() + first);
  doc->set_used_count(package + 1 + d);
  *doc->RecordAt(package + 1 + d) = EndMarkerRecord();
  doc->set_live_count(doc->live_count() + d);

  // The originals go into the undo step.
  int deleted = 0;
  for (int i = first; i < first + d;) {
    const PrimitiveRecord& r = doc->records()[i];
    const int step = std::min(RecordStep(r), first + d - i);
    if (IsLive(r)) {
      doc->SetPrimitiveFlags(i, kFlagSelected, 0);
      doc->DeletePrimitive(i, 1);
      deleted += step;
    }
    i += step;
  }
  doc->set_live_count(std::max(0, doc->live_count() - deleted));
  // The members are fresh copies inside the package: no levels, nothing
  // selected.
  document::ClearCopiedRecordState(doc->RecordAt(package + 1), d);
  doc->SelectAll(0, 1, 1);
  RenewLinks(doc, package);
  doc->DrawPrimitive(package, 1);
  doc->SetModifiedFlag(true);
  return package;
}

// ----- UNPACKAGE

int CPKunpack::UnpackSelection() {
  document::COrvaneDoc* doc = doc_;
  if (!doc) return -1;
  RedrawSelection(doc, false);
  doc->BeginUndoStep();
  const int copy = doc->CloneSelectionForEdit();
  if (copy < 0) {
    platform::ErrorBeep();
    ShowSelectionAgain(doc);
    return -1;
  }
  for (int i = copy; i < doc->used_count();) {
    PrimitiveRecord* r = doc->RecordAt(i);
    if (r->type() == EMARK) break;
    const int step = std::min(RecordStep(*r), doc->used_count() - i);
    if (IsPlainPackage(*r) && IsLive(*r)) {
      for (PrimitiveSpan m : WalkMembers(doc->records(), i, i + step)) {
        doc->SetPrimitiveFlags(m.index, kFlagSelected, 1);
        doc->MarkPrimitiveCreated(m.index, 1);
      }
      // Only the header goes; its members now stand on their own.
      r = doc->RecordAt(i);
      r->set_type(OBJ_FREE);
      r->set_nrec(1);
      doc->set_live_count(std::max(0, doc->live_count() - 1));
    }
    // A package's members are stepped over: nested packages stay packages.
    i += step;
  }
  doc->Compact();
  doc->CountSelected();
  if (KeepSelOn())
    doc->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
  else
    DropSelection(doc);
  doc->SetModifiedFlag(true);
  return copy;
}

}  // namespace commands::edit
