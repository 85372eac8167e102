#include "app/clipboard_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "command/command_view.h"
#include "document/orvane_doc.h"
#include "document/paper.h"
#include "document/references.h"
#include "fileio/clipboard_text.h"
#include "fileio/document_file.h"
#include "fileio/mpp_file_converter.h"
#include "fileio/mpw_clipboard.h"
#include "fileio/mpz_clipboard.h"
#include "fileio/old_native_import.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "platform/clipboard.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace {

using document::COrvaneDoc;

// The selected records (`run`, `copied` of them) in a drawing of their own,
// with the values their export reads (text ratios, paper scale, grid), so
// that the user's drawing is not touched while the image is made.
bool CopySelection(const COrvaneDoc& doc, const geometry::PrimitiveRecord* run, int copied,
                   COrvaneDoc* copy) {
  if (copied <= 0 || !copy->InitDrawingData(copied + 1000)) return false;
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(run, copied))
    if (copy->AddPrimitive(p.count, run + p.index) < 0) return false;
  copy->text_values() = doc.text_values();
  copy->page_settings() = doc.page_settings();
  copy->set_grid_spacing(doc.grid_x(), doc.grid_y());
  return true;
}

constexpr int kPastePrompt = 41022;

// The record form carries block references by their block's name only. The
// definitions the last copy's references place are kept here with the
// record block it put on the clipboard, so that a paste of that block into
// a drawing without them brings them along; the drawing copied from may be
// closed by then.
struct CopiedBlocks {
  std::vector<unsigned char> mpz;
  std::unique_ptr<COrvaneDoc> definitions;
};

CopiedBlocks& LastCopiedBlocks() {
  static CopiedBlocks kept;
  return kept;
}

constexpr std::uint8_t kBlockNameOffset = 32;  // in a block reference's head

// The names of the blocks that the references of a run place, members of
// packages included.
std::vector<std::string> ReferencedBlockNames(const geometry::PrimitiveRecord* run, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count && run[i].type() != geometry::EMARK; i += geometry::StepIntoPackages(run[i]))
    if (run[i].type() == geometry::OBJ_BLOCK)
      names.push_back(geometry::GetText(run + i, geometry::RecordText{0, kBlockNameOffset, 32}));
  return names;
}

void KeepCopiedBlocks(const COrvaneDoc& doc, const geometry::PrimitiveRecord* run, int count,
                      const std::vector<unsigned char>& mpz) {
  CopiedBlocks& kept = LastCopiedBlocks();
  kept.mpz.clear();
  kept.definitions.reset();
  const std::vector<std::string> names = ReferencedBlockNames(run, count);
  if (names.empty()) return;
  auto definitions = std::make_unique<COrvaneDoc>();
  for (const std::string& name : names)
    if (!definitions->HasBlock(name)) doc.ExportBlockDefinition(definitions.get(), name);
  kept.mpz = mpz;
  kept.definitions = std::move(definitions);
}

// Whether the record block on the clipboard is the one the last copy wrote
// (another program may have put its own there since).
bool WrittenByTheLastCopy(const std::vector<unsigned char>& mpz) {
  const CopiedBlocks& kept = LastCopiedBlocks();
  return kept.definitions && kept.mpz == mpz;
}

// Before the records of a paste go in: the blocks their references place
// that the drawing lacks, from the last copy.
void BringCopiedBlocks(const std::vector<geometry::PrimitiveRecord>& records, COrvaneDoc* doc) {
  const CopiedBlocks& kept = LastCopiedBlocks();
  if (!kept.definitions) return;
  for (const std::string& name : ReferencedBlockNames(records.data(), static_cast<int>(records.size())))
    if (!doc->HasBlock(name)) kept.definitions->ExportBlockDefinition(doc, name);
}

const ClipboardCommandHost*& RegisteredHost() {
  static const ClipboardCommandHost* host = nullptr;
  return host;
}
constexpr int kCopyBasePrompt = 41040;

// The drawing that boxes a pasted primitive: the pasting one, but for a
// block reference whose block only the last copy's definitions hold yet
// (the click brings it), which is boxed by those definitions.
const COrvaneDoc& MeasuringDrawing(const COrvaneDoc& doc, const geometry::PrimitiveRecord& head,
                                   bool brings_blocks) {
  const CopiedBlocks& kept = LastCopiedBlocks();
  if (!brings_blocks || !kept.definitions || head.type() != geometry::OBJ_BLOCK) return doc;
  const std::string name = geometry::GetText(&head, geometry::RecordText{0, kBlockNameOffset, 32});
  return doc.HasBlock(name) || !kept.definitions->HasBlock(name) ? doc : *kept.definitions;
}

// Without "bBasePointCopy" the upper-left corner of the pasted extents goes
// to the click, whatever base point the copy was made with.
void MoveUpperLeftToOrigin(const COrvaneDoc& doc, bool brings_blocks,
                           std::vector<geometry::PrimitiveRecord>* records) {
  const COrvaneApp* app = TheApp();
  if (!app || app->settings.bBasePointCopy != 0) return;
  double min_x = HUGE_VAL, max_y = -HUGE_VAL;
  const int count = static_cast<int>(records->size());
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(records->data(), count)) {
    double box[6] = {HUGE_VAL, HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    const geometry::PrimitiveRecord* head = records->data() + p.index;
    // A symbol or overlay is boxed by the drawing it names, a picture by
    // the size its file gives here, which their records, not being in the
    // drawing yet, do not reach by themselves (nor in a package).
    if (!document::GetOutsideReferenceExtents(doc, head, p.count, box))
      MeasuringDrawing(doc, *head, brings_blocks).GetRecordExtentsIn(head, p.count, box, 0, 0);
    if (box[0] > box[3] || !std::isfinite(box[0]) || !std::isfinite(box[4])) continue;
    min_x = std::min(min_x, box[0]);
    max_y = std::max(max_y, box[4]);
  }
  if (std::isfinite(min_x) && std::isfinite(max_y))
    geometry::MovePrimitives(records->data(), count, -min_x, -max_y, 0);
}

}  // namespace

int CVelEditCopy::Start(command::CommandView* view, COrvaneDoc* doc, int mode) {
  CCommand::Start(view, doc, mode);
  doc_ = doc;
  if (!doc) {
    platform::ErrorBeep();
    return End();
  }
  // A selection that waits for the command exists only where the idle
  // input selects; otherwise the user selects now.
  const COrvaneApp* app = TheApp();
  if (app && app->settings.IdleSel != 0 && doc->CountSelected() > 0) {
    OnSelectionDone(1, view);
    return 1;
  }
  RequestSelection();
  return 1;
}

int CVelEditCopy::OnSelectionDone(int result, command::CommandView* view) {
  COrvaneDoc* picked = view ? view->Document() : document();
  if (!picked || picked->CountSelected() <= 0) {
    if (result == 2) End();
    else RequestSelection();
    return 1;
  }
  if (view) SetView(view);
  SetDocument(picked);
  doc_ = picked;
  const COrvaneApp* app = TheApp();
  if (platform::TheClipboardData() && app && app->settings.bBasePointCopy == 1) {
    BeginStep();
    return 1;
  }
  CopyAt(picked->page_settings().origin_x, picked->page_settings().origin_y);
  End();
  return 1;
}

int CVelEditCopy::End() {
  const COrvaneApp* app = TheApp();
  if (doc_ && !(app && app->settings.KeepSel)) doc_->SelectAll(0, 1, 1);
  doc_ = nullptr;
  return CCommand::End();
}

void CVelEditCopy::BeginStep() {
  InitInputRequest(&request_);
  request_.point_input = 1;  // a snapped point; typed coordinates too
  request_.input_kind = command::kKindPoint2D;
  request_.document = doc_;  // only this drawing's views give the point
  request_.prompt = command::PromptText(kCopyBasePrompt);
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

void CVelEditCopy::OnPoint(command::CommandView* view) {
  if (request_.button == 2 || (request_.button == 0 && request_.key == command::kKeyEscape)) {
    // The base point given up: another selection, unless the selection is
    // to stay.
    const COrvaneApp* app = TheApp();
    if ((app && app->settings.KeepSel) || !doc_) {
      End();
      return;
    }
    doc_->SelectAll(0, 1, 1);
    RequestSelection();
    return;
  }
  // The base point belongs to the copied drawing: a point from another
  // drawing's view is refused and asked for again.
  if (request_.button == 1 && ((view && view->Document() != doc_) || document() != doc_)) {
    platform::ErrorBeep();
    SetDocument(doc_);
    BeginStep();
    return;
  }
  if (request_.button != 1) {
    BeginStep();
    return;
  }
  CopyAt(request_.world.x, request_.world.y);
  End();
}

void CVelEditCopy::CopyAt(double base_x, double base_y) {
  COrvaneDoc* doc = doc_;
  platform::ClipboardData* clipboard = platform::TheClipboardData();
  std::vector<platform::ClipboardBlock> blocks;
  std::string text;
  CopyExtents extents;
  if (doc && clipboard) {
    // A region without width and height would give empty pictures: the
    // clipboard keeps what it held.
    CopyExtentsInput region;
    double* b = region.selection_box;
    doc->GetSelectionExtents(b[0], b[1], b[2], b[3], b[4], b[5]);
    command::CommandView* shown = view();
    if (doc->CountSelected() <= 0 ||
        !ComputeCopyExtents(shown && shown->Document() == doc ? shown : nullptr, region,
                            &extents)) {
      platform::ErrorBeep();
      return;
    }
    // The copied primitives close the drawing's order, as other programs'
    // copies of a region leave them.
    int first = 0, moved = 0;
    doc->MoveSelectionToEnd(&first, &moved);
  }
  if (doc && clipboard) {
    const document::PageSettings& page = doc->page_settings();
    // The records of the selection, for the record form and the text.
    const int records = doc->CountSelectedRecords();
    std::vector<geometry::PrimitiveRecord> selected(static_cast<std::size_t>(std::max(records, 0)) +
                                                    1);
    const int copied = records > 0 ? doc->CopySelectedRecords(selected.data(), records + 1) : 0;
    if (copied > 0) {
      std::vector<unsigned char> mpz = fileio::MakeMpzClipboardBlock(
          selected.data(), copied, base_x, base_y, document::EntryScaleRatio(doc));
      KeepCopiedBlocks(*doc, selected.data(), copied, mpz);
      if (!mpz.empty()) blocks.push_back({fileio::kMpzClipboardFormat, std::move(mpz)});
      text = fileio::JoinClipboardTexts(
          fileio::CollectClipboardTexts(selected.data(), copied, nullptr),
          fileio::ClipboardTextTolerance(doc->extents()[4]));
    }
    COrvaneDoc copy;
    if (CopySelection(*doc, selected.data(), copied, &copy)) {
      // The image carries the drawing's scale and scale factor.
      fileio::DrawingFileState values;
      if (const fileio::DrawingFileState* state =
              host_ && host_->file_state ? host_->file_state(doc) : nullptr)
        values.settings = state->settings;
      else
        values.settings.scale = page.drawing_scale;
      std::vector<unsigned char> mpw =
          fileio::MakeMpwClipboardImage(&copy, values, 0, base_x, base_y);
      if (!mpw.empty()) blocks.push_back({fileio::kMpwClipboardFormat, std::move(mpw)});
    }
    if (!blocks.empty() && host_ && host_->render_pictures)
      for (platform::ClipboardBlock& picture : host_->render_pictures(view(), *doc, extents))
        if (!picture.bytes.empty()) blocks.push_back(std::move(picture));
  }
  // Without anything to offer the clipboard keeps what it held.
  if (blocks.empty() || !clipboard->WriteAll(blocks, text)) {
    platform::ErrorBeep();
    return;
  }
  const bool cut = always_cut_ || (host_ && host_->current_command_id &&
                                   host_->current_command_id() == kCutCommandId);
  if (cut) {
    doc->BeginUndoStep();
    for (int i = doc->FindFirstSelected(); i >= 0; i = doc->FindNextSelected(i))
      doc->DrawPrimitive(i, 0);
    doc->DeleteSelection(1);
    doc->CountSelected();
    doc->SetModifiedFlag(true);
  }
}

int CVelEditPaste::Start(command::CommandView* view, COrvaneDoc* doc, int mode) {
  CCommand::Start(view, doc, mode);
  platform::ClipboardData* clipboard = platform::TheClipboardData();
  std::vector<unsigned char> block;
  master_.clear();
  preview_.clear();
  angle_ = 0;
  handed_over_ = false;
  brings_blocks_ = false;
  doc_ = doc;
  // A kind preset by paste special is used once.
  int kind = format_;
  format_ = kPasteChoose;
  if (kind == kPasteChoose) {
    // The richest form offered: the drawing's own records keep every
    // primitive exactly; pictures cannot become embedded objects here.
    std::string text;
    if (clipboard && clipboard->Has(fileio::kMpzClipboardFormat)) kind = kPasteMpz;
    else if (clipboard && clipboard->Has(fileio::kMpwClipboardFormat)) kind = kPasteMpw;
    else if (platform::ReadClipboardText(&text) && !text.empty()) kind = kPasteText;
  }
  if (kind == kPasteMpz && doc && clipboard &&
      clipboard->Read(fileio::kMpzClipboardFormat, &block)) {
    if (fileio::ReadMpzClipboardBlock(block.data(), block.size(), &master_) !=
        fileio::MpzBlockError::kNone) {
      platform::ErrorBeep();
      return End();
    }
    if (master_.empty()) return End();
    brings_blocks_ = WrittenByTheLastCopy(block);
    MoveUpperLeftToOrigin(*doc, brings_blocks_, &master_);
    TurnByTheDrafter();
    BeginStep();
    return 1;
  }
  if (kind == kPasteText && doc) {
    // The text command places it.
    std::string text;
    if (host_ && host_->hand_text && platform::ReadClipboardText(&text) && !text.empty() &&
        host_->hand_text(*this, text)) {
      handed_over_ = true;
      return 0;
    }
  }
  if (kind != kPasteMpw || !doc || !clipboard ||
      !clipboard->Read(fileio::kMpwClipboardFormat, &block)) {
    platform::ErrorBeep();
    return End();
  }
  const platform::Profile& profile = platform::AppProfile();
  fileio::OldImportOptions options;
  options.ank_kanji = profile.GetInt("MpwRead", "bAnkKanjiMpw", 0);
  options.point_conversion = profile.GetInt("General", "bPointConvMPPMPW", 0);
  options.fonts = fileio::LoadOldFontRows(true);
  const int first = doc->used_count();
  const int added = fileio::PasteMpwClipboardImage(block.data(), block.size(), options, doc);
  if (added <= 0) {
    if (added < 0) platform::ErrorBeep();
    return End();
  }
  doc->ValidateRecords(0, first);
  // The image is read through the drawing, which converts its items, but
  // the items are placed as the record form's are: they leave the drawing
  // again (no undo step, the drawing as it was) and follow the cursor, the
  // image's base point under it, until the click that places them.
  for (geometry::PrimitiveSpan p :
       geometry::WalkLivePrimitives(doc->records(), doc->used_count(), first))
    master_.insert(master_.end(), doc->records() + p.index, doc->records() + p.index + p.count);
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(master_.data(), static_cast<int>(master_.size())))
    document::SetRecordFlags(&master_[p.index], geometry::kFlagSelected, 0);
  doc->SetPrimitiveFlagsFrom(first, geometry::kFlagSelected, 1);
  doc->RemoveSelection(first);
  doc->Compact();
  if (master_.empty()) return End();
  MoveUpperLeftToOrigin(*doc, brings_blocks_, &master_);
  TurnByTheDrafter();
  BeginStep();
  return 1;
}

int CEmbeddedObjectUnavailable::Start(command::CommandView* view, COrvaneDoc* doc, int mode) {
  CCommand::Start(view, doc, mode);
  platform::ShowMessage(kEmbeddedObjectsUnavailableMessage,
                        platform::kMbOk | platform::kMbIconInformation);
  return End();
}

int CEditSelect::Start(command::CommandView* view, COrvaneDoc* doc, int mode) {
  CCommand::Start(view, doc, mode);
  return End();
}

int CEditSelect::End() {
  const int result = CCommand::End();
  if (COrvaneApp* app = TheApp()) app->SetViewMode(kItemTrackerViewMode);
  return result;
}

int CVelEditClear::Start(command::CommandView* view, COrvaneDoc* doc, int mode) {
  CCommand::Start(view, doc, mode);
  if (doc)
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(doc->records(), doc->used_count()))
      if (doc->records()[p.index].type() == geometry::OBJ_RECTITEM) doc->DrawPrimitive(p.index, 1);
  return End();
}

void CVelEditPaste::TurnByTheDrafter() {
  command::CommandView* view = this->view();
  if (!view || !view->DrafterOn() || master_.empty()) return;
  const double angle = view->DrafterAngle();
  if (!std::isfinite(angle) || angle == 0) return;
  const double rad = angle * 3.14159265358979323846 / 180.0;
  geometry::RotatePrimitives(master_.data(), static_cast<int>(master_.size()), 0, 0, 0, angle,
                             std::cos(rad), std::sin(rad));
}

void CVelEditPaste::BeginStep() {
  COrvaneDoc* doc = doc_;
  command::CommandView* view = this->view();
  InitInputRequest(&request_);
  request_.point_input = 1;  // a snapped point; typed coordinates too
  request_.input_kind = command::kKindPoint2D;
  request_.accept_ctrl = 1;
  // The preview: the records at the drawing's entry scale, turned, at the
  // cursor.
  preview_ = master_;
  const int count = static_cast<int>(preview_.size());
  const double ratio = document::EntryScaleRatio(doc);
  if (ratio != 1.0) geometry::ScalePrimitives(preview_.data(), count, 0, 0, 0, ratio, ratio, 1, 1);
  if (angle_ != 0) {
    const double rad = angle_ * 3.14159265358979323846 / 180.0;
    geometry::RotatePrimitives(preview_.data(), count, 0, 0, 0, angle_, std::cos(rad),
                               std::sin(rad));
  }
  last_ = view ? view->ScreenToWorld(view->CursorPosition().x, view->CursorPosition().y)
               : command::Point2d{};
  geometry::MovePrimitives(preview_.data(), count, last_.x, last_.y, 0);
  preview_.push_back(geometry::EndMarkerRecord());
  request_.rubber_records = preview_.data();
  request_.rubber_count = count;
  request_.prompt = command::PromptText(kPastePrompt);
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

void CVelEditPaste::UpdateRubberBand() {
  if (preview_.empty()) return;
  const command::Point2d at{request_.world.x, request_.world.y};
  geometry::MovePrimitives(preview_.data(), static_cast<int>(preview_.size()) - 1, at.x - last_.x,
                           at.y - last_.y, 0);
  last_ = at;
}

void CVelEditPaste::OnPoint(command::CommandView* view) {
  const bool ctrl = (request_.flags & command::kFlagCtrl) != 0;
  const bool back =
      request_.button == 2 || (request_.button == 0 && request_.key == command::kKeyEscape);
  const COrvaneApp* app = TheApp();
  const double step = app ? app->settings.CtrlRAngle : 45.0;
  if (ctrl && (back || request_.button == 1)) {
    angle_ = std::fmod(angle_ + (back ? -step : step), 360.0);
    if (angle_ < 0) angle_ += 360.0;
    BeginStep();
    return;
  }
  if (back || request_.button != 1) {
    End();
    return;
  }
  COrvaneDoc* doc = doc_;
  // A click in another drawing's view would number and turn the records in
  // this one: refused, the paste goes on.
  if (!doc || (view && view->Document() != doc) || document() != doc) {
    platform::ErrorBeep();
    SetDocument(doc);
    BeginStep();
    return;
  }
  if (brings_blocks_) BringCopiedBlocks(master_, doc);
  if (fileio::AddPastedRecords(master_, document::EntryScaleRatio(doc), angle_, request_.world.x,
                               request_.world.y, doc) < 0)
    platform::ErrorBeep();
  End();
}

int CVelEditPaste::Resume(command::CommandView* view, COrvaneDoc* doc, int mode) {
  CCommand::Resume(view, doc, mode);
  if (handed_over_) {
    handed_over_ = false;
    End();
  }
  return 0;
}

int CVelEditPaste::End() {
  format_ = kPasteChoose;
  doc_ = nullptr;
  master_.clear();
  preview_.clear();
  request_.rubber_records = nullptr;
  request_.rubber_count = 0;
  return CCommand::End();
}

bool ClipboardOffersPaste() {
  if (platform::ClipboardData* clipboard = platform::TheClipboardData())
    if (clipboard->Has(fileio::kMpzClipboardFormat) || clipboard->Has(fileio::kMpwClipboardFormat))
      return true;
  std::string text;
  return platform::ReadClipboardText(&text) && !text.empty();
}

std::vector<PasteSpecialChoice> PasteSpecialChoices(int projection) {
  std::vector<PasteSpecialChoice> choices;
  platform::ClipboardData* clipboard = platform::TheClipboardData();
  if (clipboard && clipboard->Has(fileio::kMpzClipboardFormat))
    choices.push_back({kPasteMpz, 901});
  if (clipboard && clipboard->Has(fileio::kMpwClipboardFormat))
    choices.push_back({kPasteMpw, 902});
  std::string text;
  if (projection == 0 && platform::ReadClipboardText(&text) && !text.empty())
    choices.push_back({kPasteText, 903});
  return choices;
}

bool PasteSpecial(COrvaneApp& app) {
  command::CommandView* view = app.ActiveCommandView();
  const std::vector<PasteSpecialChoice> choices =
      PasteSpecialChoices(view ? view->Projection() : 0);
  const ClipboardCommandHost* host = RegisteredHost();
  if (!view || !app.ActiveCommandDocument() || choices.empty() || !host ||
      !host->choose_paste_kind) {
    platform::ErrorBeep();
    return false;
  }
  const int kind = host->choose_paste_kind(choices);
  const bool offered = std::any_of(choices.begin(), choices.end(),
                                   [kind](const PasteSpecialChoice& c) { return c.kind == kind; });
  if (!offered) return false;
  auto* paste = dynamic_cast<CVelEditPaste*>(app.GetCommandById(57637));
  if (!paste) return app.OnMenuCommand(57637);  // reports the missing command
  paste->set_format(kind);
  return app.OnMenuCommand(57637);
}

void RegisterClipboardCommands(const ClipboardCommandHost* host) {
  RegisteredHost() = host;
  RegisterCommandClass("OCOPY", [host] { return std::make_unique<CVelEditCopy>(host); });
  RegisterCommandClass("OCUT", [host] { return std::make_unique<CVelEditCut>(host); });
  RegisterCommandClass("OPASTE", [host] { return std::make_unique<CVelEditPaste>(host); });
  RegisterCommandClass("OCREATE",
                       [] { return std::make_unique<CEmbeddedObjectUnavailable>("CEditNew"); });
  RegisterCommandClass("editline",
                       [] { return std::make_unique<CEmbeddedObjectUnavailable>("CVelEditLink"); });
  RegisterCommandClass("OSELECT", [] { return std::make_unique<CEditSelect>(); });
  RegisterCommandClass("editclear", [] { return std::make_unique<CVelEditClear>(); });
}
