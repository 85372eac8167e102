#include "commands/model3d/profile_selection.h"

#include <algorithm>
#include <vector>

#include "commands/edit/edit_kit.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace commands::model3d {

namespace {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

// The live, selected primitives of [0, end), by their heads; the steps are
// taken before each visit, so that a visit may free its primitive.
template <typename Visit>
bool WalkSelection(document::COrvaneDoc* doc, int end, Visit visit) {
  for (int i = 0; i < end;) {
    const PrimitiveRecord* r = doc->RecordAt(i);
    if (!r || r->type() == geometry::EMARK) break;
    const int step = geometry::RecordStep(*r);
    if (geometry::IsLive(*r) && (r->flag() & geometry::kFlagSelected))
      if (!visit(i)) return false;
    i += step;
  }
  return true;
}

// The members of the package at `index`, listed before any is visited: a
// copy made out of the package lands behind the store's end and never
// moves them.
std::vector<int> Members(const document::COrvaneDoc& doc, int index) {
  std::vector<int> members;
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(doc.records(), index, doc.used_count()))
    members.push_back(m.index);
  return members;
}

bool IsProfileKind(int type) {
  switch (type) {
    case geometry::OBJ_LINE:
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
    case geometry::OBJ_POLYLINE:
    case geometry::OBJ_3DPOLY:
    case geometry::OBJ_3DLINE:
    case geometry::OBJ_3DHOLE:
      return true;
    default:
      return false;
  }
}

bool IsPlainPackage(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_PACKAGE && Get(&r, f::package::packageid) == 0;
}

}  // namespace

void TakeSourceAttributes(document::COrvaneDoc* doc, const PrimitiveRecord& source) {
  document::CurrentAttributes& c = doc->current_attributes();
  c.layer = static_cast<std::uint16_t>(source.layer());
  c.color = source.color();
  c.ltype = source.ltype();
  c.width = source.width();
  c.group = source.group();
  c.material = source.material();
}

ProfileSelectionRun::ProfileSelectionRun(document::COrvaneDoc* doc, bool keep, Build build)
    : doc_(doc), keep_(keep), build_(std::move(build)) {}

bool ProfileSelectionRun::Run() {
  document::COrvaneDoc* doc = doc_;
  if (!doc) return true;
  const bool highlight = edit::HighLightOn();
  doc->Compact();
  doc->BeginUndoStep();
  if (!keep_ || highlight) {
    doc->DrawSelection(highlight ? 1 : 0, 0, 0, document::kR2CopyPen);
    if (keep_) doc->DrawSelection(0, 1, 0, document::kR2CopyPen);
  }
  // What the run adds lies beyond `end` and is never visited.
  const int end = doc->used_count();
  if (!WalkSelection(doc, end, [&](int i) { return Keep(i, false); })) return false;
  if (between_) between_();
  doc->PushAttributes();
  const bool built = WalkSelection(doc, end, [&](int i) { return Turn(i, false); });
  doc->PopAttributes();
  if (!built) return false;
  doc->Compact();
  if (edit::KeepSelOn()) {
    doc->DrawSelection(highlight ? 1 : 0, 1, 0, document::kR2CopyPen);
  } else {
    doc->DrawSelection(0, 1, 0, document::kR2CopyPen);
    doc->SelectAll(0, 0, 1);
  }
  doc->SetModifiedFlag(true);
  return true;
}

bool ProfileSelectionRun::Keep(int index, bool in_package) {
  const PrimitiveRecord* r = doc_->RecordAt(index);
  if (!r || IsProfileKind(r->type())) return true;
  if (IsPlainPackage(*r)) {
    for (int m : Members(*doc_, index))
      if (!Keep(m, true)) return false;
    return true;
  }
  if (keep_) return true;
  int kept = index;
  if (in_package) {
    // The package goes as a whole: what stays is copied out of it first.
    const int count = std::min(geometry::RecordStep(*r), doc_->used_count() - index);
    geometry::RecordBuffer copy = doc_->CopyRecords(index, count);
    if (copy.empty()) return false;
    copy[0].set_flag(copy[0].flag() & ~geometry::kFlagSelected);
    kept = doc_->AddPrimitive(copy);
    if (kept < 0) return false;
    doc_->MarkPrimitiveCreated(kept, 1);
  }
  doc_->SetPrimitiveFlags(kept, geometry::kFlagSelected, 0);
  doc_->DrawPrimitive(kept, 1);
  return true;
}

bool ProfileSelectionRun::Turn(int index, bool in_package) {
  const PrimitiveRecord* r = doc_->RecordAt(index);
  if (!r) return true;
  bool used = false;
  if (r->type() == geometry::OBJ_POLYLINE && Get(r, f::polyline::polyid) > 1) {
    // A curve's control polygon builds nothing but goes with its curve.
    used = true;
  } else if (IsProfileKind(r->type())) {
    const ProfileBuilt built = build_(index);
    if (built == ProfileBuilt::kFull) return false;
    used = built == ProfileBuilt::kBuilt;
  } else if (IsPlainPackage(*r)) {
    for (int m : Members(*doc_, index))
      if (!Turn(m, true)) return false;
    used = true;
  }
  if (used && !in_package && !keep_) doc_->DeletePrimitive(index, 1);
  return true;
}

}  // namespace commands::model3d
