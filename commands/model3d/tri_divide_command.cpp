/*
 * Replaces selected closed polygons, faces with holes and face packages by triangles, once a click
 * confirms the selection. Control runs from Start or the option dialog to a selection, then
 * through BeginStep to OnPoint, which calls Process. Process moves the selection to the end of the
 * drawing and hands each face to DividePrimitive, which appends the replacement behind the
 * existing records before the original is deleted. A face that the options exclude, or that yields
 * no triangles, is replaced by a plain copy, so a package can be rebuilt from its members in one
 * uniform way.
 */
#include "commands/model3d/tri_divide_command.h"

#include <algorithm>

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "commands/model3d/solid_kit.h"
#include "document/orvane_doc.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"
#include "geometry/triangulation.h"

namespace commands::model3d {

namespace {

using geometry::PrimitiveRecord;

bool IsClosedPolygon(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_3DPOLY && (r.bytes[17] & kClosedFace);
}

bool IsFacePackage(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_PACKAGE &&
         geometry::Get(&r, geometry::fields::package::packageid) == 0 &&
         (r.bytes[17] & kFacePackage);
}

// Clamps the primitive's length to the records in use, so that copying or triangulating does not
// read past the end of the drawing.
int Available(const document::COrvaneDoc& doc, int index) {
  return std::min<int>(geometry::RecordStep(doc.records()[index]), doc.used_count() - index);
}

// A package head's members stand on their own once it is freed.
void FreeHead(document::COrvaneDoc* doc, int head) {
  const int end = doc->used_count();
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(doc->records(), head, end)) {
    PrimitiveRecord* r = doc->RecordAt(m.index);
    r->set_flag(r->flag() & ~geometry::kFlagMember);
  }
  PrimitiveRecord* h = doc->RecordAt(head);
  // The head is neutralised in place rather than removed, so the indices of the records behind it
  // stay valid for the caller.
  h->set_type(geometry::OBJ_FREE);
  h->set_nrec(1);
}

}  // namespace

CTriDivide::CTriDivide() : dialog_(std::make_unique<SolidDialog>(Template())) {
  // The dialog works on pointers into options_. That member is declared before dialog_ and is
  // therefore destroyed after it, which keeps the pointers valid for the dialog's whole life.
  dialog_->checks = {{kRectangle, &options_.rectangle}, {kPoly, &options_.poly},
                     {kHole, &options_.hole},           {kConcaved, &options_.concaved},
                     {kAreaCheck, &options_.area_check}, {kPackage, &options_.package}};
}

CTriDivide::~CTriDivide() = default;

const ui::DialogTemplate& CTriDivide::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "三角形分割";
    t.controls = {
        {ControlKind::GroupBegin, -1, "分割する図形"},
        {ControlKind::CheckBox, kRectangle, "四角形(&4)"},
        {ControlKind::CheckBox, kPoly, "五角形以上のポリゴン(&5)"},
        {ControlKind::CheckBox, kHole, "穴ポリゴン(&H)"},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::CheckBox, kConcaved, "凹ポリゴンのみ分割(&O)"},
        {ControlKind::CheckBox, kAreaCheck, "面積チェックを行う(&A)"},
        {ControlKind::CheckBox, kPackage, "分割した図形をパッケージ化(&P)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

std::vector<draw::SettingBinding> CTriDivide::Bindings() {
  return {{"bRectangle", &options_.rectangle, 0}, {"bPoly", &options_.poly, 0},
          {"bHole", &options_.hole, 1},           {"bConcaved", &options_.concaved, 1},
          {"bAreaCheck", &options_.area_check, 1}, {"bPackage", &options_.package, 1}};
}

int CTriDivide::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  const auto table = Bindings();
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, table)) return 0;
  state = 0;
  draw::DialogOrBegin(*this, [this] {
    // An existing selection goes straight to the confirming click; otherwise one is asked for
    // first.
    if (this->document()->selected_count() > 0) BeginStep();
    else RequestSelection();
  });
  return 0;
}

int CTriDivide::End() {
  edit::ReleaseSelectionAtEnd(document());
  return command::CCommand::End();
}

int CTriDivide::ShowOptionDialog() {
  dialog_->doc = document();
  draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CTriDivide::OptionDialogClosed(int result) {
  if (!draw::DialogConfirmed(*this, result)) return 0;
  draw::SaveSettings(kSection, Bindings());
  if (document() && document()->selected_count() > 0) BeginStep();
  else RequestSelection();
  return 0;
}

int CTriDivide::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* doc = edit::TakeSelectionAnswer(*this, result, view, true);
  if (doc) BeginStep();
  return 1;
}

void CTriDivide::BeginStep() { PostConfirmation(*this, &request_, kPromptConfirm); }

void CTriDivide::OnPoint(command::CommandView*) {
  document::COrvaneDoc* doc = document();
  if (!doc) return;
  // Stepping back ends the command when the selection is to be kept and otherwise leads back to
  // the option dialog. A button other than 1 just posts the confirmation again.
  if (StepBackAnswer(request_)) {
    if (edit::KeepSelOn()) {
      End();
      return;
    }
    doc->SelectAll(0, edit::HighLightOn() ? 1 : 0, 1);
    draw::DialogOrEnd(*this);
    return;
  }
  if (request_.button != 1) {
    BeginStep();
    return;
  }
  if (!Process()) {
    EndForMemory(*this);
    return;
  }
  if (edit::KeepSelOn()) {
    End();
    return;
  }
  doc->SelectAll(0, edit::HighLightOn() ? 1 : 0, 1);
  // Without the keep-selection setting the command loops, and the next selection is divided with
  // the same options.
  RequestSelection();
}

int CTriDivide::Copy(int index, bool inside_package) {
  document::COrvaneDoc* doc = document();
  const int n = Available(*doc, index);
  // The records pass through a local vector, so the source handed to AddPrimitive does not lie in
  // the storage being extended. A top-level copy loses its member flag, while a copy inside a
  // package keeps the flags it had.
  std::vector<PrimitiveRecord> copy(doc->records() + index, doc->records() + index + n);
  if (!inside_package) copy[0].set_flag(copy[0].flag() & ~geometry::kFlagMember);
  return doc->AddPrimitive(n, copy.data());
}

int CTriDivide::DividePrimitive(int index, bool inside_package) {
  document::COrvaneDoc* doc = document();
  // Taken by value, because the head's bytes are still read after records may have been appended
  // to the drawing.
  const PrimitiveRecord head = doc->records()[index];
  const int n = Available(*doc, index);
  bool split = false;
  if (IsClosedPolygon(head)) {
    const int records = head.nrec();
    // The count includes the head: a quadrilateral has 5 records, and five or more sides give 6 or
    // more. A smaller count leaves split false, so a triangle is copied as it is.
    if (records == 5) split = options_.rectangle != 0;
    else if (records >= 6) split = options_.poly != 0;
    // The concave test can only withdraw a split that the side count allowed; faces with holes are
    // not put through it.
    if (split && options_.concaved && !geometry::IsPolygonConcave(doc->RecordAt(index), n))
      split = false;
  } else if (head.type() == geometry::OBJ_3DHOLE) {
    split = options_.hole != 0;
  } else if (IsFacePackage(head)) {
    // Member indices are gathered before anything is appended. Appending goes behind the used
    // records, so the indices hold throughout the recursion.
    std::vector<int> members;
    for (geometry::PrimitiveSpan m : geometry::WalkMembers(doc->records(), index, index + n))
      members.push_back(m.index);
    PrimitiveRecord copy = head;
    copy.set_flag(0);
    copy.bytes[12] = copy.bytes[13] = 0;
    // The new head starts with a count of 1, since the size of its divided members is not known
    // until they have been appended.
    copy.set_nrec(1);
    const int at = doc->AddPrimitive(1, &copy);
    if (at < 0) return -1;
    for (int m : members)
      if (DividePrimitive(m, true) < 0) return -1;
    // Whatever was appended after the head belongs to it. With at = 100 and 113 records in use,
    // following is 12 and the head's count becomes 13.
    const int following = doc->used_count() - at - 1;
    // The count is stored in 16 bits: 65534 following records plus the head give 65535, the
    // largest value that fits. Beyond that the head is freed and the members stand alone.
    if (following > kMostFollowing) FreeHead(doc, at);
    else doc->RecordAt(at)->set_nrec(static_cast<std::uint16_t>(following + 1));
    return at;
  }
  if (!split) return Copy(index, inside_package);
  std::optional<geometry::RecordBuffer> triangles =
      geometry::TriangulatePolygon(doc->RecordAt(index), n, 0, options_.area_check);
  // A failed or empty triangulation falls back to a copy, so the face is not lost when the caller
  // deletes the original.
  if (!triangles || triangles->count() == 0) return Copy(index, inside_package);
  std::vector<PrimitiveRecord> out;
  // Members of a package being rebuilt get no package of their own; they are already grouped by
  // the rebuilt head.
  const bool own_package = !inside_package && options_.package;
  if (own_package) {
    PrimitiveRecord p = geometry::ZeroRecord();
    p.set_type(geometry::OBJ_PACKAGE);
    for (int b : {2, 3, 4, 5, 6, 7, 10, 11}) p.bytes[b] = head.bytes[b];
    out.push_back(p);
  }
  for (int k = 0; k < triangles->count(); ++k) {
    PrimitiveRecord r = (*triangles)[k];
    if (r.type() == geometry::OBJ_3DPOLY) {
      const bool member = inside_package || own_package;
      r.set_flag(member ? (r.flag() | geometry::kFlagMember) : (r.flag() & ~geometry::kFlagMember));
    }
    out.push_back(r);
  }
  // Head and triangles enter in a single call, so the drawing takes them together, and the head's
  // count is filled in afterwards. An out of 9 records gives following = 8 and a count of 9.
  const int first = doc->AddPrimitive(static_cast<int>(out.size()), out.data());
  if (first < 0 || !own_package) return first;
  const int following = static_cast<int>(out.size()) - 1;
  if (following > kMostFollowing) {
    FreeHead(doc, first);
    return first + 1;
  }
  doc->RecordAt(first)->set_nrec(static_cast<std::uint16_t>(following + 1));
  return first;
}

bool CTriDivide::Process() {
  document::COrvaneDoc* doc = document();
  int first = 0, count = 0;
  if (doc->MoveSelectionToEnd(&first, &count) != 1) return true;
  // The end is fixed before the loop, so results appended behind it are not divided again.
  const int end = doc->used_count();
  const bool highlight = edit::HighLightOn();
  bool undo_open = false;
  for (int i = first; i < end;) {
    const PrimitiveRecord r = doc->records()[i];
    if (r.type() == geometry::EMARK) break;
    const int step = std::min(geometry::RecordStep(r), end - i);
    if (!geometry::IsLive(r) || !(r.flag() & geometry::kFlagSelected)) {
      i += step;
      continue;
    }
    // A primitive whose count runs past the drawing is left alone.
    const bool whole = r.nrec() <= end - i;
    const bool face =
        whole && (IsClosedPolygon(r) || r.type() == geometry::OBJ_3DHOLE || IsFacePackage(r));
    // Deselecting comes first for faces and other primitives alike. Those that are not faces stay
    // deselected; a face that fails is selected again below, and one that succeeds passes the
    // selection on to its results.
    doc->SetPrimitiveFlags(i, geometry::kFlagSelected, 0);
    if (!face) {
      if (highlight) doc->HighlightPrimitive(i, 0, document::kR2CopyPen);
      doc->DrawPrimitive(i, 1);
      i += step;
      continue;
    }
    // The undo step opens at the first face, so a selection without faces leaves neither an undo
    // step nor a modified mark.
    if (!undo_open) {
      doc->BeginUndoStep();
      undo_open = true;
    }
    // A primitive whose result the drawing cannot take stays as it was:
    // whatever of it was appended goes again.
    StoreCheckpoint checkpoint(*doc);
    const int made = DividePrimitive(i, false);
    // Only the current face is rolled back. Faces replaced earlier in the loop stay replaced,
    // which is why the drawing is still marked as modified.
    if (made < 0) {
      checkpoint.Rollback();
      doc->SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
      doc->CountSelected();
      doc->SetModifiedFlag(true);
      return false;
    }
    if (highlight) doc->HighlightPrimitive(i, 0, document::kR2CopyPen);
    else doc->DrawPrimitive(i, 0);
    // The original goes only after its replacement is complete, so a failure above still finds it
    // intact.
    doc->DeletePrimitive(i, 1);
    // The walk covers everything appended for this face, which may be several primitives when no
    // package head holds them together.
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(doc->records(), doc->used_count(), made)) {
      doc->SetPrimitiveFlags(p.index, geometry::kFlagSelected, 1);
      doc->MarkPrimitiveCreated(p.index, 1);
      if (highlight) doc->HighlightPrimitive(p.index, 1, document::kR2CopyPen);
      else doc->DrawPrimitive(p.index, 1);
    }
    i += step;
  }
  doc->CountSelected();
  if (undo_open) doc->SetModifiedFlag(true);
  return true;
}

}  // namespace commands::model3d
