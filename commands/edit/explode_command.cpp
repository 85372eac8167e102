/*
 * Replaces selected compounds by copies of their members, all at once or one by one with a
 * question for each. Start and the dialog fill kinds_; RunOnSelection then explodes everything, or
 * holds one candidate and leaves the loop to OnPoint and NextCandidate. FindNextCandidate chooses
 * the figure, ExplodeOne finds where its members are, and ReplaceByRecords or ExplodeSymbol adds
 * the copies before deleting the old figure. The copies are selected as well, so end_index_ marks
 * where the walk stops. Records must not move while a candidate waits, because it is held by
 * index.
 */
#include "commands/edit/explode_command.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/package_commands.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "fileio/export_flattening.h"
#include "geometry/linked_file_paths.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {

using geometry::PrimitiveRecord;
using geometry::RecordBuffer;
using namespace geometry;  // type codes

constexpr int kOwnerRefNo = 20;           // block references and curve polylines
constexpr int kAnnotationRefNo = 24;      // dimensions and leaders
// Byte offset in the head. Kind 0 keeps its members right behind the head, kinds 2 to 4 stand for
// a generated polyline found by number, and other kinds are not exploded.
constexpr int kPolylineKind = 16;

int RefNo(const PrimitiveRecord& r, int offset) { return r.Get<std::uint16_t>(offset); }

// The bindings point into k and must not outlive it; Start and OptionDialogClosed each build them
// anew from kinds_.
std::vector<draw::SettingBinding> Bindings(ExplodeKinds& k) {
  return {{"bSymbol", &k.bSymbol},   {"bBlock", &k.bBlock},   {"bPolyline", &k.bPolyline},
          {"b3DPoly", &k.b3DPoly},   {"b3DHole", &k.b3DHole}, {"bDim", &k.bDim},
          {"bLeader", &k.bLeader},   {"bPackage", &k.bPackage}, {"bConfirm", &k.bConfirm}};
}

const ui::DialogTemplate& ExplodeTemplate() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = CExplodeDlg::kTemplateId;
    t.caption = "分解";
    t.controls = {
        {ControlKind::Label, -1, "分解する図形："},
        {ControlKind::CheckBox, CExplodeDlg::kSymbol, "シンボル(&S)"},
        {ControlKind::CheckBox, CExplodeDlg::kBlock, "ブロック(&B)"},
        {ControlKind::CheckBox, CExplodeDlg::kPolyline, "ポリライン(&L)"},
        {ControlKind::CheckBox, CExplodeDlg::k3DPoly, "３次元ポリライン(&F)"},
        {ControlKind::CheckBox, CExplodeDlg::k3DHole, "３次元穴ポリゴン(&H)"},
        {ControlKind::CheckBox, CExplodeDlg::kDim, "寸法線図形(&D)"},
        {ControlKind::CheckBox, CExplodeDlg::kLeader, "引出線図形(&L)"},
        {ControlKind::CheckBox, CExplodeDlg::kPackage, "パッケージ(&P)"},
        {ControlKind::Button, CExplodeDlg::kCheckAll, "全てチェック"},
        {ControlKind::CheckBox, CExplodeDlg::kConfirm, "一つずつ図形を確認する(&C)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "キャンセル"},
    };
    return t;
  }();
  return kTemplate;
}

struct KindBox {
  int id;
  int ExplodeKinds::*member;
};
// bConfirm is left out because it is no kind of figure: the check-all button goes through this
// table and so leaves that box alone.
constexpr KindBox kKindBoxes[] = {
    {CExplodeDlg::kSymbol, &ExplodeKinds::bSymbol},   {CExplodeDlg::kBlock, &ExplodeKinds::bBlock},
    {CExplodeDlg::kPolyline, &ExplodeKinds::bPolyline},
    {CExplodeDlg::k3DPoly, &ExplodeKinds::b3DPoly},   {CExplodeDlg::k3DHole, &ExplodeKinds::b3DHole},
    {CExplodeDlg::kDim, &ExplodeKinds::bDim},         {CExplodeDlg::kLeader, &ExplodeKinds::bLeader},
    {CExplodeDlg::kPackage, &ExplodeKinds::bPackage},
};

}  // namespace

// ----- Dialog 532

CExplodeDlg::CExplodeDlg() : ui::CCommandDialog(ExplodeTemplate()) {}

bool CExplodeDlg::ExchangeData(bool save) {
  for (const KindBox& box : kKindBoxes) {
    if (save)
      values.*box.member = Checked(box.id) ? 1 : 0;
    else
      SetChecked(box.id, values.*box.member != 0);
  }
  if (save)
    values.bConfirm = Checked(kConfirm) ? 1 : 0;
  else
    SetChecked(kConfirm, values.bConfirm != 0);
  return true;
}

void CExplodeDlg::OnCommand(int id) {
  if (id != kCheckAll) return;
  for (const KindBox& box : kKindBoxes) SetChecked(box.id, check_all_);
  // The flag holds the state the next press sets, so presses alternate between checking and
  // clearing.
  check_all_ = !check_all_;
}

// ----- Command

CExplode::CExplode() : dialog_(std::make_unique<CExplodeDlg>()) {}
CExplode::~CExplode() = default;

int CExplode::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  candidate_ = end_index_ = -1;
  std::vector<draw::SettingBinding> bindings = Bindings(kinds_);
  if (!draw::StartWithSettings(*this, view, document, mode, "Explode", bindings)) {
    End();
    return 0;
  }
  // Set before DialogOrBegin, since the function passed to it reads doc_ and takes a null one as
  // no selection.
  view_ = view;
  doc_ = document;
  draw::DialogOrBegin(*this, [this] { RunOnSelection(); });
  return 1;
}

int CExplode::End() {
  ReleaseSelectionAtEnd(doc_);
  candidate_ = end_index_ = -1;
  doc_ = nullptr;
  view_ = nullptr;
  return command::CCommand::End();
}

int CExplode::ShowOptionDialog() {
  candidate_ = end_index_ = -1;
  // The dialog works on a copy, so cancelling it leaves kinds_ as it was.
  dialog_->values = kinds_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int CExplode::OptionDialogClosed(int result) {
  if (!draw::DialogConfirmed(*this, result)) return 0;
  kinds_ = dialog_->values;
  std::vector<draw::SettingBinding> bindings = Bindings(kinds_);
  draw::SaveSettings("Explode", bindings);
  RunOnSelection();
  return 1;
}

void CExplode::RequestSelection() {
  candidate_ = end_index_ = -1;
  command::CCommand::RequestSelection();
}

int CExplode::OnSelectionDone(int result, command::CommandView* view) {
  // A null result needs no handling here: TakeSelectionAnswer has already gone back to the dialog,
  // ended the command or asked again.
  if (document::COrvaneDoc* picked = TakeSelectionAnswer(*this, result, view, true)) {
    view_ = view;
    doc_ = picked;
    RunOnSelection();
  }
  return 1;
}

void CExplode::RunOnSelection() {
  if (!doc_ || doc_->selected_count() == 0) {
    RequestSelection();
    return;
  }
  beeped_ = false;
  if (!kinds_.bConfirm) {
    ExplodeAll();
    Finish();
    return;
  }
  // Fixed before the first explosion. The pieces are added behind this point and are selected, so
  // without the limit a block inside an exploded block would come up as a candidate too.
  end_index_ = doc_->used_count();
  candidate_ = FindNextCandidate(-1);
  if (candidate_ < 0) {
    Finish();
    return;
  }
  RedrawSelection(false);
  DrawCandidate(true, true);
  BeginStep();
}

void CExplode::Finish() {
  candidate_ = end_index_ = -1;
  if (KeepOrNextSelection(*this, doc_)) End();
}

int CExplode::Refuse() {
  // One beep for a whole pass, however many figures are refused; RunOnSelection clears the flag.
  if (!beeped_) platform::ErrorBeep();
  beeped_ = true;
  return -1;
}

// ----- Candidates

int CExplode::FindNextCandidate(int index) const {
  if (!doc_) return -1;
  const PrimitiveRecord* rec = doc_->records();
  const int end = std::min(end_index_ < 0 ? doc_->used_count() : end_index_, doc_->used_count());
  // `index` may be a figure that was just exploded. Its deleted head must still give its record
  // count, or this step would not land on the next primitive.
  int i = index < 0 ? 0 : index + RecordStep(rec[index]);
  while (i < end) {
    const PrimitiveRecord& r = rec[i];
    if (r.type() == EMARK) break;
    const int step = RecordStep(r);
    // A count that runs past the run ends the walk there.
    if (i + step > end) return -1;
    if (IsLive(r) && (r.flag() & kFlagSelected)) {
      const int type = r.type();
      const int kind = r.bytes[kPolylineKind];
      const bool match = (type == OBJ_SYMBOL && kinds_.bSymbol) ||
                         (type == OBJ_BLOCK && kinds_.bBlock) ||
                         (type == OBJ_PACKAGE && kinds_.bPackage && kind == 0) ||
                         (type == OBJ_DIM && kinds_.bDim) ||
                         (type == OBJ_LEADER && kinds_.bLeader) ||
                         (type == OBJ_POLYLINE && kinds_.bPolyline && kind != 1 && kind <= 4) ||
                         (type == OBJ_3DPOLY && kinds_.b3DPoly) ||
                         (type == OBJ_3DHOLE && kinds_.b3DHole);
      if (match) return i;
    }
    i += step;
  }
  return -1;
}

bool CExplode::ReserveRecords(int n) {
  if (!doc_) return false;
  const long long used = doc_->used_count();
  const long long capacity = doc_->capacity();
  // Example: with capacity 10000, 9500 used and n 200, the margin of 1000 makes 10700, so the
  // array grows by the larger of 5000 and 5200 to 15200. The sums use long long so that they
  // cannot overflow before the INT_MAX test.
  if (used + n + 1000 < capacity) return true;
  const long long grown = capacity + std::max(capacity / 2, static_cast<long long>(n) + 5000);
  return grown <= INT_MAX && doc_->ResizePrimitiveArray(static_cast<int>(grown)) == 1;
}

// ----- Explosion

int CExplode::ReplaceByRecords(int owner, int generated, int from, int count,
                               bool reverse_holes) {
  // A refused call leaves the old figure in place: checks and room come first, then the copies are
  // added, and only then is anything deleted. A compound that is only a head gives count 0 and
  // returns -1 without a beep.
  document::COrvaneDoc* doc = doc_;
  if (count <= 0) return -1;
  // Every member must lie inside the compound.
  for (int i = from; i < from + count;) {
    const int step = RecordStep(doc->records()[i]);
    if (i + step > from + count) return Refuse();
    i += step;
  }
  if (!ReserveRecords(count)) return Refuse();
  // The source lies in the drawing's own array, so its address is taken after ReserveRecords,
  // which may have moved the array.
  const int first = doc->AddPrimitive(count, doc->records() + from);
  if (first < 0) return Refuse();
  for (int index : {owner, generated}) {
    if (index < 0) continue;
    // The count is read before the deletion and cut off at the used end. A block reference of 1
    // record with a package of 12 lowers the live count by 13.
    const int records = std::min(RecordStep(doc->records()[index]), doc->used_count() - index);
    doc->DeletePrimitive(index, 1);
    doc->set_live_count(std::max(0, doc->live_count() - records));
  }
  AdoptNewPrimitives(first, count, reverse_holes);
  return first;
}

void CExplode::AdoptNewPrimitives(int first, int count, bool reverse_holes) {
  document::COrvaneDoc* doc = doc_;
  document::ClearCopiedRecordState(doc->RecordAt(first), count);
  bool first_loop = true;
  for (PrimitiveSpan p : WalkPrimitives(doc->records(), doc->used_count(), first)) {
    PrimitiveRecord* head = doc->RecordAt(p.index);
    if (head->type() < 1 || head->type() >= kFirstSystemType) continue;
    // On its own a primitive is neither a member nor an arc run backwards.
    head->set_flag(static_cast<std::uint8_t>((head->flag() & ~(kFlagMember | kFlagReversed)) |
                                             kFlagSelected));
    doc->MarkPrimitiveCreated(p.index, 1);
    if (reverse_holes && head->type() == OBJ_3DPOLY) {
      // The outer boundary keeps its direction; the holes run against it.
      if (!first_loop) ReversePolyline(head, p.count);
      first_loop = false;
    }
  }
  // The selected flags were written straight into the records, so the count has to be taken anew.
  doc->CountSelected();
}

int CExplode::ExplodeSymbol(int index) {
  document::COrvaneDoc* doc = doc_;
  fileio::ReferenceDrawingSource* source = fileio::GetReferenceDrawingSource();
  if (!source) return Refuse();
  const int span = std::min(RecordStep(doc->records()[index]), doc->used_count() - index);
  // A copy, so that the path and the placing do not depend on this drawing's array staying where
  // it is.
  const std::vector<PrimitiveRecord> reference(doc->records() + index,
                                               doc->records() + index + span);
  std::string absolute, relative;
  if (!MakeLinkedFilePaths(reference.data(), span, &absolute, &relative)) return Refuse();
  const std::string& path = absolute.empty() ? relative : absolute;
  if (path.empty()) return Refuse();
  std::unique_ptr<fileio::HiddenDrawing> hidden = source->OpenHidden(path);
  if (!hidden) return Refuse();
  // Valid only while `hidden` lives, which must be until MergeBlockDefinitions has read the
  // symbol's drawing.
  document::COrvaneDoc& symbol = hidden->doc();
  const int used = symbol.used_count();
  if (used <= 0) return -1;
  // One record more than used, so that the record behind the run comes along; only the live
  // primitives are passed on.
  RecordBuffer placed = RecordBuffer::CopyOf(symbol.records(), used + 1);
  if (placed.empty()) return Refuse();
  document::PlaceReferenceRecords(used, placed.data(), reference.data());
  RecordBuffer added;
  for (PrimitiveSpan p : WalkLivePrimitives(placed.data(), used))
    if (!added.Append(placed.data() + p.index, p.count)) return Refuse();
  if (added.count() == 0) return -1;
  const int first = doc->AddPrimitive(added.count(), added.data());
  if (first < 0) return Refuse();
  doc->DeletePrimitive(index, 1);
  doc->set_live_count(std::max(0, doc->live_count() - span));
  AdoptNewPrimitives(first, added.count(), false);
  fileio::MergeBlockDefinitions(doc, symbol);
  // The pieces bring reference numbers from another drawing, where the same number can belong to a
  // different figure. Renumbering starts at the first added record.
  doc->RenumberCurves(first);
  doc->RenumberDimensionLinks(first);
  doc->RenumberBlockReferences(first);
  doc->RenumberDimensions(first);
  doc->RenumberLeaders(first);
  return first;
}

int CExplode::ExplodeOne(int index) {
  document::COrvaneDoc* doc = doc_;
  if (!doc || index < 0 || index >= doc->used_count()) return -1;
  // p refers into the record array, so it must not be read once ReplaceByRecords may have grown
  // that array; the branches take what they need from it first.
  const PrimitiveRecord& p = doc->records()[index];
  const int n = RecordStep(p);
  if (index + n > doc->used_count()) return Refuse();
  const int type = p.type();
  // The generated part of a compound: none found leaves it unchanged.
  auto generated = [this, doc](int found) -> int {
    if (found < 0) return Refuse();
    const int count = doc->records()[found].nrec();
    if (found + count > doc->used_count()) return Refuse();
    return found;
  };
  auto by_generated = [&](int found) -> int {
    const int package = generated(found);
    if (package < 0) return -1;
    // A package head at 500 with nrec 12 has its members at 501 to 511. Those 11 records are
    // copied, then both the figure and its package are deleted.
    return ReplaceByRecords(index, package, package + 1, doc->records()[package].nrec() - 1,
                            false);
  };
  if (kinds_.bSymbol && type == OBJ_SYMBOL) return ExplodeSymbol(index);
  if (kinds_.bBlock && type == OBJ_BLOCK) {
    const int number = RefNo(p, kOwnerRefNo);
    return by_generated(number ? doc->FindBlockPackage(number, 0) : -1);
  }
  // bPackage is not asked here; FindNextCandidate, which supplies the index, has tested it.
  if (type == OBJ_PACKAGE) {
    if (p.bytes[kPackageKindByte] != 0) return -1;
    return ReplaceByRecords(index, -1, index + 1, n - 1, false);
  }
  if (kinds_.bDim && type == OBJ_DIM) {
    const int number = RefNo(p, kAnnotationRefNo);
    return by_generated(number ? doc->FindDimensionPackage(number, 0) : -1);
  }
  if (kinds_.bLeader && type == OBJ_LEADER) {
    const int number = RefNo(p, kAnnotationRefNo);
    return by_generated(number ? doc->FindLeaderPackage(number, 0) : -1);
  }
  if (kinds_.bPolyline && type == OBJ_POLYLINE) {
    const int kind = p.bytes[kPolylineKind];
    if (kind == 0) return ReplaceByRecords(index, -1, index + 1, n - 1, false);
    if (kind < 2 || kind > 4) return -1;
    const int number = RefNo(p, kOwnerRefNo);
    return by_generated(number ? doc->FindGeneratedPolyline(number, 0) : -1);
  }
  if (kinds_.b3DPoly && type == OBJ_3DPOLY)
    return ReplaceByRecords(index, -1, index + 1, n - 1, false);
  if (kinds_.b3DHole && type == OBJ_3DHOLE)
    return ReplaceByRecords(index, -1, index + 1, n - 1, true);
  return -1;
}

void CExplode::ExplodeAll() {
  document::COrvaneDoc* doc = doc_;
  if (!doc) return;
  // Compacting moves records, so it runs before end_index_ is taken and again only after the loop.
  doc->Compact();
  end_index_ = doc->used_count();
  doc->BeginUndoStep();
  RedrawSelection(false);
  // A refused figure stays as it is and the walk goes on behind it. One undo step covers the whole
  // pass.
  for (int i = -1; (i = FindNextCandidate(i)) != -1;) ExplodeOne(i);
  RedrawSelection(true);
  doc->Compact();
  end_index_ = -1;
  doc->SetModifiedFlag(true);
}

// ----- Confirmation

void CExplode::BeginStep() {
  draw::StepRow row;
  row.prompt = kPromptConfirm;
  row.snap = 0;
  row.input_kind = command::kKindButtonOnly;
  draw::PostStep(*this, &request_, row, doc_);
}

void CExplode::OnPoint(command::CommandView* view) {
  if (!doc_ || candidate_ < 0) return;
  // Escape ends the pass: figures already exploded stay exploded, the rest are left whole.
  if (request_.key == command::kKeyEscape) {
    DrawCandidate(false, true);
    Finish();
    return;
  }
  if (request_.button == 1) {
    // The highlight goes first, because DrawCandidate finds the picture through the generated
    // package that the explosion deletes. Each confirmed figure has an undo step of its own,
    // unlike in ExplodeAll.
    DrawCandidate(false, true);
    doc_->BeginUndoStep();
    const int first = ExplodeOne(candidate_);
    if (first >= 0) DrawNewPrimitives(first);
    doc_->SetModifiedFlag(true);
    NextCandidate();
  } else if (request_.button == 2) {
    DrawCandidate(false, true);
    DrawCandidate(true, false);
    NextCandidate();
  } else {
    BeginStep();
  }
}

void CExplode::NextCandidate() {
  candidate_ = FindNextCandidate(candidate_);
  if (candidate_ < 0) {
    Finish();
    return;
  }
  DrawCandidate(true, true);
  BeginStep();
}

// candidate_ and end_index_ are indexes into the present records; an Undo or Redo could leave them
// pointing at something else.
int CExplode::OnUndo(int flag) { return RefuseUndoWhileHeld(candidate_ >= 0); }
int CExplode::OnRedo(int flag) { return RefuseUndoWhileHeld(candidate_ >= 0); }

// Gives the primitive that carries the picture: blocks, dimensions, leaders and polylines of kinds
// 2 to 4 are shown through their generated part. A negative result means there is none, and the
// callers then draw nothing.
int CExplode::ShownPrimitive(int index) const {
  if (!doc_ || index < 0 || index >= doc_->used_count()) return -1;
  const PrimitiveRecord& r = doc_->records()[index];
  switch (r.type()) {
    case OBJ_BLOCK:
      return doc_->FindBlockPackage(RefNo(r, kOwnerRefNo), 0);
    case OBJ_DIM:
      return doc_->FindDimensionPackage(RefNo(r, kAnnotationRefNo), 0);
    case OBJ_LEADER:
      return doc_->FindLeaderPackage(RefNo(r, kAnnotationRefNo), 0);
    case OBJ_POLYLINE: {
      const int kind = r.bytes[kPolylineKind];
      if (kind >= 2 && kind <= 4) return doc_->FindGeneratedPolyline(RefNo(r, kOwnerRefNo), 0);
      return index;
    }
    default:
      return index;
  }
}

void CExplode::DrawCandidate(bool on, bool highlighted) {
  const int shown = ShownPrimitive(candidate_);
  if (shown < 0) return;
  if (highlighted)
    doc_->HighlightPrimitive(shown, on ? 1 : 0, document::kR2CopyPen);
  else
    doc_->DrawPrimitive(shown, on ? 1 : 0);
}

void CExplode::DrawOver(void* dc, command::CommandView* view) {
  // Another drawing does not share the candidate's index, so only views of the held drawing show
  // it.
  if (!view || !doc_ || view->Document() != doc_ || !kinds_.bConfirm || candidate_ < 0) return;
  const int shown = ShownPrimitive(candidate_);
  if (shown < 0) return;
  const int span = std::min(RecordStep(doc_->records()[shown]), doc_->used_count() - shown);
  view->DrawRecordsSelected(dc, doc_->records() + shown, span);
}

void CExplode::RedrawSelection(bool highlighted) {
  // Without "HighLight" nothing needs redrawing. When the highlight is taken away,
  // "DrawCtrlBoxAll" has the highlighted image erased before the plain one is drawn.
  if (!doc_ || !HighLightOn()) return;
  if (highlighted) {
    doc_->DrawSelection(1, 1, 0, document::kR2CopyPen);
    return;
  }
  if (TheAppSettings() && TheAppSettings()->DrawCtrlBoxAll)
    doc_->DrawSelection(1, 0, 0, document::kR2CopyPen);
  doc_->DrawSelection(0, 1, 0, document::kR2CopyPen);
}

void CExplode::DrawNewPrimitives(int first) {
  // Relies on the new pieces being the last records, since it draws everything live from `first`
  // to the used end.
  for (PrimitiveSpan p : WalkLivePrimitives(doc_->records(), doc_->used_count(), first))
    doc_->DrawPrimitive(p.index, 1);
}

}  // namespace commands::edit
