/*
 * Edits the drawing's overlay references through a working list inside one undo step. Start
 * replaces each reference with a copy at the end of the records and fills items_, of which the
 * dialog gets its own copy. Closing the dialog starts a pick, rebuilds the references from the
 * list, or cancels. A pick runs through BeginStep and OnPoint, changes one item and its working
 * copy, and reopens the dialog through PickDone. started_ stands for the open undo step: while it
 * is set, End takes the step back.
 */
#include "commands/document/overlay_manage_command.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "command/command_view.h"
#include "document/linked_files.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "geometry/angles.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace document {
namespace {

using geometry::PrimitiveRecord;

constexpr int kPromptMoveBase = 45020, kPromptMoveTarget = 45021;
constexpr int kPromptRotateCentre = 45060, kPromptRotateFirst = 45061, kPromptRotateSecond = 45062;
constexpr int kMessageNoMemory = 52005;
constexpr int kShapeRecords = 4;  // rubber band of records
constexpr std::uint32_t kInputIgnored = 1u << 3;
constexpr double kPi = 3.14159265358979323846;

int Step(const PrimitiveRecord& r) { return geometry::RecordStep(r); }

}  // namespace

COverlayManage::COverlayManage() = default;
COverlayManage::~COverlayManage() = default;

void COverlayManage::LoadSettings() { defaults_ = LoadOverlayDefaults(platform::AppProfile()); }
void COverlayManage::SaveSettings() { SaveOverlayDefaults(platform::AppProfile(), defaults_); }

int COverlayManage::ReferenceStep(int index) const {
  return Step(doc_->records()[index]);
}

OverlayItem COverlayManage::MakeItemFromReference(const PrimitiveRecord* reference,
                                                  int count) const {
  return MakeOverlayItem(reference, count);
}

int COverlayManage::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  doc_ = document;
  COrvaneDoc* doc = doc_;
  if (doc == nullptr) return 0;
  step_ = 0;
  items_.clear();
  LoadSettings();
  if (!dialog_) dialog_ = std::make_unique<COverlayDlg>();
  // Read before the step is opened, so that Cancel can set the count back to its value before this
  // command.
  undo_count_before_ = doc->undo_count();
  doc->BeginUndoStep();
  started_ = true;
  coming_back_from_pick_ = false;
  // Working copies: each top-level overlay reference is copied to the end
  // and the original deleted within the step, so Cancel can undo it all.
  const int end = doc->used_count();
  // The indices are gathered before anything changes, because the next loop appends to and deletes
  // from the same records.
  std::vector<int> references;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), end))
    if (doc->records()[p.index].type() == geometry::OBJ_OVERLAY) references.push_back(p.index);
  for (int index : references) {
    // The run is cut at the end of the used records: a step of 5 at index 98 with 100 in use
    // copies 2.
    const int count = std::min(ReferenceStep(index), end - index);
    OverlayItem item = MakeItemFromReference(doc->records() + index, count);
    // The records go through a separate buffer, so AddPrimitive does not read from the array it is
    // adding to.
    std::vector<PrimitiveRecord> copy(doc->records() + index, doc->records() + index + count);
    const int added = doc->AddPrimitive(count, copy.data());
    if (added < 0) {
      platform::ShowMessage(kMessageNoMemory);
      // Cancel has to come before Finish, which clears started_; after that Cancel would return
      // without undoing the copies already made.
      Cancel();
      Finish();
      return 0;
    }
    doc->MarkPrimitiveCreated(added);
    doc->DeletePrimitive(index);
    // Ties the item to its copy in the drawing, which UpdateWorkingCopy changes after a pick.
    item.working_index = added;
    items_.push_back(std::move(item));
  }
  RequestOptionDialog();
  return 0;
}

int COverlayManage::ShowOptionDialog() {
  if (!dialog_ || doc_ == nullptr) return 0;
  // After a pick the dialog already holds the right list, either left untouched by a step back or
  // handed over by PickDone, so only the first showing fills it.
  if (!coming_back_from_pick_) {
    dialog_->items = items_;
    dialog_->defaults = defaults_;
  }
  coming_back_from_pick_ = false;
  dialog_->drawing = doc_;
  dialog_->Create(this);
  dialog_->ShowWindow(true);
  return 0;
}

int COverlayManage::OptionDialogClosed(int result) {
  if (!dialog_ || doc_ == nullptr) {
    End();
    return 0;
  }
  if (result == 1 && dialog_->pick_kind != COverlayDlg::kPickNone) {
    // The dialog's list stays as the user left it while the drawing is
    // picked in.
    items_ = dialog_->items;
    // PickDone writes both items_ and defaults_ back to the dialog, so both must be taken over
    // here or the user's edits would be lost.
    defaults_ = dialog_->defaults;
    pick_kind_ = dialog_->pick_kind;
    pick_item_ = dialog_->pick_item;
    step_ = 0;
    BeginStep();
    return 0;
  }
  if (result == 1) {
    items_ = dialog_->items;
    defaults_ = dialog_->defaults;
    Rebuild();
  } else {
    Cancel();
  }
  Finish();
  return 0;
}

void COverlayManage::Rebuild() {
  COrvaneDoc* doc = doc_;
  // The working copies go; the items become the drawing's references.
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count())) {
    PrimitiveRecord* head = doc->RecordAt(p.index);
    // The head is only marked free, which leaves the records in place while the walk goes on;
    // Compact runs after the new references are added.
    if (head->type() == geometry::OBJ_OVERLAY) head->set_type(geometry::OBJ_FREE);
  }
  for (OverlayItem& item : items_) {
    // The copy has just been freed, so its index must no longer be used; UpdateWorkingCopy ignores
    // -1.
    item.working_index = -1;
    if (AddReferenceFromItem(item) < 0) {
      platform::ShowMessage(kMessageNoMemory);
      break;
    }
  }
  SaveSettings();
  doc->Compact();
  GetOverlayManageHost().UpdateAllViews(*doc);
  doc->SetModifiedFlag();
}

int COverlayManage::AddReferenceFromItem(const OverlayItem& item) {
  COrvaneDoc* doc = doc_;
  OverlayManageHost& host = GetOverlayManageHost();
  DocumentReferences* refs = DocumentReferences::For(*doc);
  // Declared outside the condition, because refs may point into it until the function returns.
  std::optional<DocumentReferences> own;
  if (refs == nullptr) refs = &own.emplace(*doc, host.Caches(), nullptr);
  SymbolPlacement p;
  p.id = static_cast<std::uint8_t>(item.overlayid);
  p.flag = static_cast<std::uint8_t>(item.overlayflag);
  p.layer_mode = static_cast<std::uint8_t>(item.overlaylayer);
  p.x = item.x, p.y = item.y, p.z = item.z;
  p.xscale = item.xscale, p.yscale = item.yscale, p.zscale = item.zscale;
  p.xrotate = item.xrotate, p.yrotate = item.yrotate, p.zrotate = item.zrotate;
  const int index = refs->AddOverlayReference(nullptr, item.absolute_path(), p);
  if (index < 0) return -1;
  PrimitiveRecord* head = doc->RecordAt(index);
  // The smaller of the head's own record count and what is left of the used records keeps the
  // layer set within this reference.
  StoreOverlayLayerSet(item, head, std::min<int>(head->nrec(), doc->used_count() - index));
  refs->GetOverlayDocument(index);  // into the application's cache
  doc->MarkPrimitiveCreated(index);
  return index;
}

void COverlayManage::Cancel() {
  COrvaneDoc* doc = doc_;
  // With no step open, undoing would take back an earlier change of the user's.
  if (doc == nullptr || !started_) return;
  // Taking the step back restores the references and drops the working
  // copies; no step remains.
  doc->UndoStep();
  doc->set_undo_count(undo_count_before_);
  doc->Compact();
  GetOverlayManageHost().UpdateAllViews(*doc);
}

void COverlayManage::Finish() {
  // Must be cleared before End, which would otherwise cancel and undo what Rebuild has just made.
  started_ = false;
  if (dialog_) dialog_->items.clear();
  GetOverlayManageHost().PurgeUnusedOverlays();
  End();
}

int COverlayManage::End() {
  // Ending from outside (another command, closing the window) counts as
  // Cancel: the drawing keeps no working copies.
  if (started_) {
    Cancel();
    started_ = false;
  }
  band_.clear();
  band_placed_.clear();
  items_.clear();
  if (dialog_) dialog_->DestroyWindow();
  return CCommand::End();
}

std::vector<PrimitiveRecord> COverlayManage::PlaceItemRecords(const OverlayItem& item) {
  COrvaneDoc* doc = doc_;
  LinkedFileCaches* caches = GetOverlayManageHost().Caches();
  if (doc == nullptr || caches == nullptr) return {};
  LinkedFileCacheEntry* entry = caches->LoadOverlay(item.absolute_path());
  if (entry == nullptr || entry->saved_records.empty()) return {};
  // A copy is taken because the placement changes records in place, while the cache entry has to
  // stay unplaced for the next item or pick.
  std::vector<PrimitiveRecord> records = entry->saved_records;
  int count = 0;
  // Counts the records before the end marker, or all of them if there is none. With the marker at
  // index 7, records 0 to 6 are placed and a new marker is added behind them.
  while (count < static_cast<int>(records.size()) && records[static_cast<std::size_t>(count)].type() != geometry::EMARK)
    ++count;
  records.resize(static_cast<std::size_t>(count));
  // The placement is read from a reference made of the item.
  DocumentReferences refs(*doc, nullptr, nullptr);
  SymbolPlacement p;
  p.x = item.x, p.y = item.y, p.z = item.z;
  p.xscale = item.xscale, p.yscale = item.yscale, p.zscale = item.zscale;
  p.xrotate = item.xrotate, p.yrotate = item.yrotate, p.zrotate = item.zrotate;
  const std::vector<PrimitiveRecord> reference = refs.MakeOverlayReference(nullptr, item.absolute_path(), p);
  if (reference.empty()) return {};
  PlaceReferenceRecords(count, records.data(), reference.data());
  PrimitiveRecord end{};
  end.set_type(geometry::EMARK);
  records.push_back(end);
  return records;
}

void COverlayManage::UpdateWorkingCopy(const OverlayItem& item) {
  COrvaneDoc* doc = doc_;
  const int index = item.working_index;
  if (index < 0 || index >= doc->used_count()) return;
  PrimitiveRecord* head = doc->RecordAt(index);
  // The writes below reach head[1] and head[2], so a reference of fewer than three records is left
  // alone.
  if (head->type() != geometry::OBJ_OVERLAY || head->nrec() < 3) return;
  // Picks change just x, y and zrotate of an item, so the scales and the other two rotations need
  // no update here.
  head[1].Set<double>(16, item.x);
  head[1].Set<double>(24, item.y);
  head[1].Set<double>(32, item.z);
  head[2].Set<double>(32, item.zrotate);
}

void COverlayManage::BeginStep() {
  InitInputRequest(&request_);
  request_.input_kind = command::kKindPoint2D;
  int prompt;
  const bool rotating = pick_kind_ == COverlayDlg::kPickRotationAngle;
  if (!rotating) {
    prompt = step_ == 0 ? kPromptMoveBase : kPromptMoveTarget;
  } else {
    prompt = step_ == 0 ? kPromptRotateCentre : step_ == 1 ? kPromptRotateFirst : kPromptRotateSecond;
  }
  request_.prompt = std::string(platform::MessageText(prompt));
  // The rubber band appears with the last point of a pick, step 1 of a move or step 2 of a
  // rotation, when the points it is measured from are known.
  const bool band = (!rotating && step_ == 1) || (rotating && step_ == 2);
  if (band && pick_item_ >= 0 && pick_item_ < static_cast<int>(items_.size())) {
    band_placed_ = PlaceItemRecords(items_[static_cast<std::size_t>(pick_item_)]);
    // band_ is what is drawn and changed; band_placed_ stays as placed, so that a rotation can
    // start from it again.
    band_ = band_placed_;
    // A move shifts the band by the way since the last position, which begins at the base point.
    last_x_ = first_x_;
    last_y_ = first_y_;
    if (!band_.empty()) {
      request_.shape = kShapeRecords;
      request_.anchor2d = {first_x_, first_y_};
      // The request keeps a raw pointer into band_, so the vector must hold its storage while
      // input runs; UpdateRubberBand renews the pointer after it reassigns band_.
      request_.rubber_records = band_.data();
      request_.rubber_count = static_cast<int>(band_.size());
    }
  } else {
    band_.clear();
  }
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

void COverlayManage::UpdateRubberBand() {
  if (band_.empty()) return;
  const int count = static_cast<int>(band_.size());
  if (pick_kind_ == COverlayDlg::kPickBasePoint && step_ == 1) {
    // Only the difference is applied: with last_x_ at 10 and the pointer at 25 the band moves by
    // 15, and last_x_ becomes 25.
    geometry::MovePrimitives(band_.data(), count, request_.world.x - last_x_,
                             request_.world.y - last_y_, 0.0);
    last_x_ = request_.world.x;
    last_y_ = request_.world.y;
  } else if (pick_kind_ == COverlayDlg::kPickRotationAngle && step_ == 2) {
    // Each turn starts from the placed records, so rounding errors do not add up as the pointer
    // moves.
    band_ = band_placed_;
    // The turn runs from the direction of the second point to that of the pointer, both seen from
    // the centre. With centre (0, 0), second point (10, 0) and pointer (0, 10) it is 90 - 0 = 90
    // degrees.
    double angle = geometry::CalcAngleDeg(request_.world.x - first_x_, request_.world.y - first_y_) -
                   geometry::CalcAngleDeg(second_x_ - first_x_, second_y_ - first_y_);
    geometry::NormalizeAngleDeg(&angle);
    const double rad = angle * kPi / 180.0;
    geometry::RotatePrimitives(band_.data(), count, first_x_, first_y_, 0.0, angle, std::cos(rad),
                               std::sin(rad));
    request_.rubber_records = band_.data();
  }
}

void COverlayManage::OnPoint(command::CommandView* view) {
  if (doc_ == nullptr) return;
  // Button 2, or Escape without a button, goes back one step; at step 0 it leaves the pick and
  // returns to the dialog with nothing changed.
  const bool back = request_.button == 2 || (request_.button == 0 && request_.key == command::kKeyEscape);
  if (back) {
    band_.clear();
    if (step_ == 0) {
      coming_back_from_pick_ = true;
      pick_kind_ = COverlayDlg::kPickNone;
      RequestOptionDialog();
    } else {
      --step_;
      BeginStep();
    }
    return;
  }
  // step_ stays as it is, so the same point is asked for again.
  if (request_.button != 1 || (request_.flags & kInputIgnored) != 0) {
    BeginStep();
    return;
  }
  const double x = request_.world.x, y = request_.world.y;
  const bool rotating = pick_kind_ == COverlayDlg::kPickRotationAngle;
  if (step_ == 0) {
    first_x_ = x, first_y_ = y;
    step_ = 1;
    BeginStep();
    return;
  }
  if (rotating && step_ == 1) {
    second_x_ = x, second_y_ = y;
    step_ = 2;
    BeginStep();
    return;
  }
  // Reached with the last point of either pick, the target of a move or the second direction of a
  // rotation.
  if (pick_item_ >= 0 && pick_item_ < static_cast<int>(items_.size())) {
    OverlayItem& item = items_[static_cast<std::size_t>(pick_item_)];
    if (!rotating) {
      // The item moves by target minus base: base x 100, target x 250 and item.x 30 give 180.
      item.x += x - first_x_;
      item.y += y - first_y_;
    } else {
      double angle = geometry::CalcAngleDeg(x - first_x_, y - first_y_) -
                     geometry::CalcAngleDeg(second_x_ - first_x_, second_y_ - first_y_);
      geometry::NormalizeAngleDeg(&angle);
      item.zrotate += angle;
      const double rad = angle * kPi / 180.0;
      // The item's position turns about the centre along with its own rotation: (10, 0) about (0,
      // 0) by 90 degrees goes to (0, 10). Both offsets are taken first, because the line for y
      // still needs the old x.
      const double dx = item.x - first_x_, dy = item.y - first_y_;
      item.x = first_x_ + dx * std::cos(rad) - dy * std::sin(rad);
      item.y = first_y_ + dx * std::sin(rad) + dy * std::cos(rad);
    }
    // The copy in the drawing is changed before the views are updated, so they show the new
    // placement.
    UpdateWorkingCopy(item);
    GetOverlayManageHost().UpdateAllViews(*doc_);
  }
  PickDone();
}

void COverlayManage::PickDone() {
  band_.clear();
  band_placed_.clear();
  step_ = 0;
  pick_kind_ = COverlayDlg::kPickNone;
  // The dialog shows the list with the picked item's new placement.
  dialog_->items = items_;
  dialog_->defaults = defaults_;
  coming_back_from_pick_ = true;
  RequestOptionDialog();
}

}  // namespace document
