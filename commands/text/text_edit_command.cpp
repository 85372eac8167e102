/*
 * Edits texts already in a drawing, as a state machine with two selectors: edit_mode_ names the
 * operation and step_ the point awaited. Go sets step_ and BeginStep posts its prompt; the answer
 * returns through OnPoint, which routes it by mode, while dialogs and selections return through
 * OptionDialogClosed and OnSelectionDone. Record indices such as text1_ are held between steps, so
 * undo and redo are refused while step_ is not 0. Modify, split and merge build new records, mark
 * them created and delete the old ones within an undo step. Split and merge also note that step in
 * pending_, so that it can be taken back whole.
 */
#include "commands/text/text_edit_command.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/command_dispatch.h"
#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "commands/text/command_profile.h"
#include "commands/text/numeric_text_dialog.h"
#include "commands/text/text_records.h"
#include "document/link_lookup.h"
#include "document/orvane_doc.h"
#include "document/text_edit.h"
#include "geometry/angles.h"
#include "geometry/packages.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/number_format.h"
#include "text/text_string.h"
#include "text/units.h"

namespace commands::text {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace sf = ::text::style_field;
namespace tf = geometry::fields::text;

constexpr char kSection[] = "Text";
// Room beyond a preview's own records: the styled makers write a few
// continuation records more than a plain text has.
constexpr int kPreviewSpare = 16;
// Line merge: rows lie within this share of the drawing's extent.
constexpr double kRowTolerance = 1.5625e-05;

// An index outside the used records gives an empty string, so callers need to test only for that.
std::string RawString(const document::COrvaneDoc& doc, int index) {
  std::string s;
  if (index < 0 || index >= doc.used_count()) return s;
  ::text::GetTextStringRaw(doc.RecordAt(index), doc.used_count() - index, &s);
  return s;
}

std::string Normalised(std::string_view s) {
  std::string out;
  ::text::NormaliseLineBreaks(s, &out);
  return out;
}

// Works on angles, unlike Normalised above, which works on line breaks. The parameter is a copy,
// so the caller's angle is not changed through the pointer.
double Normalized(double degrees) { return geometry::NormalizeAngleDeg(&degrees); }

int UnitOf(const ::text::TextStyle& style) { return style.bytes[sf::kUnit]; }

// May be null, so callers test the result before reading a setting.
AppSettings* Settings() {
  return TheAppSettings();
}

// Needs both settings on; without settings the answer is false. When true, End leaves the
// selection in place and AfterModify ends the command instead of asking for the next selection.
bool IdleAndKeepSel() {
  const AppSettings* s = Settings();
  return s && s->IdleSel && s->KeepSel;
}

// Deselects every selected primitive that is no plain text.
void KeepOnlySelectedPlainTexts(document::COrvaneDoc* doc) {
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count())) {
    const PrimitiveRecord& r = *doc->RecordAt(p.index);
    if ((r.flag() & geometry::kFlagSelected) && r.type() != geometry::OBJ_TEXT)
      doc->SetPrimitiveFlags(p.index, geometry::kFlagSelected, 0);
  }
  doc->CountSelected();
}

// What GetTextAttributes tells of one text.
struct TextRead {
  ::text::TextStyle style{};
  std::string raw;
  // Width first, then height.
  double box[2] = {0, 0};
  double rotation = 0, value = 0;
  std::uint16_t alignment = 0;
  std::int8_t style_index = -1;
};

bool ReadText(const document::COrvaneDoc& doc, int index, TextRead* t) {
  return document::GetTextAttributes(doc, index, &t->style, &t->raw, t->box, &t->rotation,
                                     &t->alignment, &t->style_index, &t->value) != 0;
}

// The rows point to the caller's variables, so Start loads and End saves through the same table.
// EditUseSelect is the one option that defaults to 1.
std::vector<draw::SettingBinding> EditSettings(int* operation, int* confirm, int* use_select,
                                               int* change_text) {
  return {{"EditOperation", operation, 0},
          {"EditConfirmation", confirm, 0},
          {"EditUseSelect", use_select, 1},
          {"EditChangeText", change_text, 0}};
}

}  // namespace

CTextEdit::CTextEdit() : numeric_dialog_(std::make_unique<CNumEditDlg>()) {
  // Gives style_ usable values before a text has been read into it.
  if (command::CommandApp* app = command::TheCommandApp()) app->GetDefaultTextStyle(&style_);
}

CTextEdit::~CTextEdit() = default;

// ----- Starting and ending

int CTextEdit::Start(command::CommandView* view, command::COrvaneDoc* document, int mode) {
  const auto settings = EditSettings(&edit_mode_, &confirm_, &use_selection_, &change_to_text_);
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, settings)) return 0;
  step_ = 0;
  preview_.clear();
  preview_count_ = 0;
  pending_.Clear();
  snap_saved_ = false;
  view_ = view;
  doc_ = document;
  // Without the dialog the stored operation takes the place of the mode passed in. Start modes
  // count from 1 and edit modes from 0: a stored operation 2 gives start mode 3, which the next
  // line turns back into edit mode 2.
  start_mode_ = no_dialog() ? edit_mode_ + 1 : mode;
  if (start_mode_ >= 1 && start_mode_ <= 6) edit_mode_ = start_mode_ - 1;
  switch (start_mode_) {
    case 1:
      // With the selection in use, an existing one is tried first. If it holds no text that can be
      // edited, it is dropped and a new one asked for.
      if (!UseSelection()) {
        Go(5);
      } else if (doc_->CountSelected() <= 0) {
        RequestSelection();
      } else if (FindFirstSelectedText()) {
        RequestOptionDialog();
      } else {
        platform::ErrorBeep();
        ClearSelectionAndAskAgain();
      }
      break;
    case 2:
    case 3: Go(0); break;
    case 4:
    case 5:
      if (doc_->CountSelected() <= 0) {
        RequestSelection();
      } else {
        RunLineOperation();
      }
      break;
    case 6: Go(6); break;
    default:
      // Zero records that the command began with the mode dialog; BackToModeDialogOrEnd returns
      // there instead of ending.
      start_mode_ = 0;
      OpenDialog(kModeDialog);
      break;
  }
  return 0;
}

int CTextEdit::End() {
  // A split whose moving piece is still being dragged is taken back whole:
  // otherwise part of the text would vanish with the preview.
  if (step_ == 2 && pending_.Pending()) UndoPendingStep();
  preview_.clear();
  preview_count_ = 0;
  // Snapping is switched off only in step 0 of a split, and OnPointSplit restores it as soon as a
  // point arrives, so later steps have nothing to restore.
  if (step_ == 0) RestoreSnap();
  if (doc_ && UseSelection() && !IdleAndKeepSel()) edit::DropSelection(doc_);
  const auto settings = EditSettings(&edit_mode_, &confirm_, &use_selection_, &change_to_text_);
  draw::SaveSettings(kSection, settings);
  // Reset after the tests above, which read step_ to find an unfinished split and a switched-off
  // snap.
  step_ = 0;
  return CCommand::End();
}

// Going to the step already current is meant too: it posts the same prompt again after a missed
// pick.
void CTextEdit::Go(int step) {
  step_ = step;
  BeginStep();
}

void CTextEdit::OpenDialog(int id) {
  // Set before the request, because ShowOptionDialog and OptionDialogClosed both choose their
  // branch by it.
  dialog_id_ = id;
  RequestOptionDialog();
}

void CTextEdit::BackToModeDialogOrEnd() {
  if (start_mode_ == 0) {
    OpenDialog(kModeDialog);
  } else {
    End();
  }
}

void CTextEdit::ClearSelectionAndAskAgain() {
  if (doc_) edit::DropSelection(doc_);
  RequestSelection();
}

// Where the command goes after an edit, and after a cancelled edit dialog as well. Picking single
// texts goes on to the next pick. With a selection to be kept the command ends, since asking again
// would drop it.
void CTextEdit::AfterModify() {
  if (!UseSelection()) return Go(5);
  if (IdleAndKeepSel()) {
    End();
    return;
  }
  ClearSelectionAndAskAgain();
}

int CTextEdit::OnUndo(int flag) {
  // A pick, split, merge or placing step holds record indices.
  if (step_ != 0) {
    platform::ErrorBeep();
    return 1;
  }
  return 0;
}

// Redo can change the records behind the held indices too, so it is refused under the same
// condition.
int CTextEdit::OnRedo(int flag) { return OnUndo(flag); }

// ----- The dialogs

int CTextEdit::ShowOptionDialog() {
  switch (dialog_id_) {
    case kModifyDialog:
      modify_dialog_.Text = platform::Cp932ToUtf8(text_);
      draw::ShowCommandDialog(*this, modify_dialog_);
      break;
    case kNumericDialog: {
      CNumEditDlg& d = *numeric_dialog_;
      // numeric_value_ is held in the base unit and converted to the unit of the text's style for
      // display.
      d.Value = ::text::ConvertUnitValue(numeric_value_, UnitOf(style_));
      // Kept exactly as it was put into the dialog, so that closing can recognise an untouched
      // value by plain comparison.
      shown_value_ = d.Value;
      std::string suffix;
      ::text::GetUnitSuffix(UnitOf(style_), &suffix);
      d.UnitSuffix = platform::Cp932ToUtf8(suffix);
      d.ChangeToText = change_to_text_;
      draw::ShowCommandDialog(*this, d);
      break;
    }
    case kModeDialog:
      mode_dialog_.Mode = edit_mode_;
      mode_dialog_.Confirm = confirm_;
      draw::ShowCommandDialog(*this, mode_dialog_);
      break;
    default: break;
  }
  return 1;
}

int CTextEdit::OptionDialogClosed(int result) {
  if (result != 1) {
    // Cancelling the mode dialog ends the command. Cancelling an edit dialog gives up that one
    // text and goes on as after an edit.
    if (dialog_id_ != kModifyDialog && dialog_id_ != kNumericDialog) {
      End();
      return 0;
    }
    if (edit_mode_ == kModify) {
      AfterModify();
    } else if (edit_mode_ == kInPackage) {
      Go(6);
    } else {
      platform::ErrorBeep();
      OpenDialog(kModeDialog);
    }
    return 0;
  }
  switch (dialog_id_) {
    case kModifyDialog: {
      // Taken over before the pick is started, because OnInputDone puts the picked string between
      // the two parts. With the caret in the middle of "ABCD" and "x" picked, the dialog returns
      // with "ABxCD".
      before_caret_ = platform::Utf8ToCp932(modify_dialog_.TextBeforeCaret);
      after_caret_ = platform::Utf8ToCp932(modify_dialog_.TextAfterCaret);
      pick_request_ = modify_dialog_.PickRequest;
      if (pick_request_ == kSourceFromDrawing) {
        RequestPoints(1, 0);
        return 0;
      }
      text_ = platform::Utf8ToCp932(modify_dialog_.Text);
      // The string dialog serves only these two modes; the branches below rely on edit_mode_ being
      // one of them.
      if (edit_mode_ != kModify && edit_mode_ != kInPackage) {
        platform::ErrorBeep();
        OpenDialog(kModeDialog);
        return 0;
      }
      // An empty string stands for deletion and is asked about first. Answering no leaves the
      // texts as they are, and the command still moves on.
      if (!text_.empty()) {
        edit_mode_ == kModify ? ModifyText() : ModifyTextInPackage();
      } else if (platform::ShowMessage(kAskDelete, platform::kMbYesNo | platform::kMbIconQuestion) ==
                 platform::kIdYes) {
        DeleteTexts();
      }
      if (edit_mode_ == kModify) {
        AfterModify();
      } else {
        Go(6);
      }
      return 0;
    }
    case kNumericDialog:
      // A value left as shown stays the stored one: converted there and
      // back it may differ in its last digits.
      if (numeric_dialog_->Value != shown_value_)
        numeric_value_ = ::text::ConvertToBaseUnit(numeric_dialog_->Value, UnitOf(style_));
      // Also one of the saved settings, so the choice is offered again in the next run.
      change_to_text_ = numeric_dialog_->ChangeToText;
      ModifyNumericText();
      AfterModify();
      return 0;
    case kModeDialog:
      // start_mode_ is still 0 on this path, so backing out of the chosen operation returns to the
      // mode dialog.
      edit_mode_ = mode_dialog_.Mode;
      confirm_ = mode_dialog_.Confirm;
      RunEditMode();
      return 0;
    default:
      End();
      return 0;
  }
}

// Starts the operation chosen in the mode dialog, along the same paths Start takes for a fixed
// mode.
void CTextEdit::RunEditMode() {
  switch (edit_mode_) {
    case kSplit:
    case kMerge: return Go(0);
    case kLineSplit:
    case kLineMerge:
      if (!doc_ || doc_->CountSelected() <= 0) return RequestSelection();
      return RunLineOperation();
    case kInPackage: return Go(6);
    // A value not named above is treated as modify, and edit_mode_ is corrected to match, since
    // later branches test it.
    default:
      edit_mode_ = kModify;
      if (!UseSelection()) return Go(5);
      if (!doc_ || doc_->CountSelected() <= 0) return RequestSelection();
      if (FindFirstSelectedText()) return RequestOptionDialog();
      platform::ErrorBeep();
      return ClearSelectionAndAskAgain();
  }
}

void CTextEdit::RunLineOperation() {
  if (edit_mode_ == kLineSplit) {
    // A line split needs no point: it is finished here and the next selection is asked for.
    SplitSelectedLines(doc_);
    return ClearSelectionAndAskAgain();
  }
  // This only gathers the string and its style; the drawing changes in PlaceMergedText. The
  // preview has to be built before Go(7), because BeginStep puts its records and count into the
  // input it posts. A selection without usable plain text gets no step 7 and is asked for again.
  if (MergeSelectedLines() == 0) {
    BuildDragPreview();
    return Go(7);
  }
  ClearSelectionAndAskAgain();
}

int CTextEdit::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* doc = view && view->Document() ? view->Document() : doc_;
  // Result 2 on an empty selection backs out; another result repeats the request.
  if (!doc || doc->CountSelected() <= 0) {
    if (result == 2) {
      BackToModeDialogOrEnd();
    } else {
      RequestSelection();
    }
    return 0;
  }
  // With MSelectInCmd on, result 1 repeats the request, so the operation waits for a different
  // result before it runs.
  if (const AppSettings* s = Settings(); s && s->MSelectInCmd && result == 1) {
    RequestSelection();
    return 0;
  }
  if (view) view_ = view;
  doc_ = doc;
  switch (edit_mode_) {
    case kModify:
      if (FindFirstSelectedText()) {
        RequestOptionDialog();
      } else {
        platform::ErrorBeep();
        ClearSelectionAndAskAgain();
      }
      break;
    case kLineSplit:
    case kLineMerge: RunLineOperation(); break;
    default: break;
  }
  return 0;
}

void CTextEdit::OnInputDone(int result, command::CommandView* view) {
  // Points of the editing steps come through OnPoint; this one answers only the pick asked for by
  // the string dialog.
  if (pick_request_ != kSourceFromDrawing) return;
  if (result == 1) {
    command::CommandApp* app = command::TheCommandApp();
    const command::Point3d p = app ? app->entered_point(0) : command::Point3d{};
    command::CommandView* v = view ? view : view_;
    command::CommandPicks* picks = v ? v->Picks() : nullptr;
    const int index = picks && doc_ ? picks->PickText({p.x, p.y}) : -1;
    const std::string picked = index >= 0 ? RawString(*doc_, index) : std::string();
    // pick_request_ stays set here, so the repeated pick is still accepted by the test at the top.
    if (picked.empty()) {
      platform::ErrorBeep();
      RequestPoints(1, 0);
      return;
    }
    text_ = before_caret_ + picked + after_caret_;
  }
  // A cancelled pick shows the text as it was.
  pick_request_ = 0;
  OpenDialog(kModifyDialog);
}

// ----- Finding and changing texts

int CTextEdit::FindFirstSelectedText() {
  if (!doc_) return 0;
  // Read afresh on every call. When set, the first selected text decides which dialog opens, and a
  // numeric one gets the numeric dialog; when 0, numeric texts are edited as strings.
  const int numeric_edit = CommandProfile().GetInt(kSection, "NumTextEdit", 0);
  if (numeric_edit) {
    std::string s;
    const int index = document::FindNextSelectedText(*doc_, &s, 0, -1, false, true);
    if (index < 0) return 0;
    const PrimitiveRecord& r = *doc_->RecordAt(index);
    if (r.type() == geometry::OBJ_TEXT) {
      dialog_id_ = kModifyDialog;
      text_ = Normalised(s);
      return 1;
    }
    if (r.type() != geometry::OBJ_NUMTEXT) return 0;
    TextRead t;
    if (!ReadText(*doc_, index, &t)) return 0;
    style_ = t.style;
    numeric_value_ = t.value;
    dialog_id_ = kNumericDialog;
    return 1;
  }
  // Every text counts, and every text inside a selected dimension or
  // leader package, numeric texts edited as plain ones.
  const int used = doc_->used_count();
  // Index just past the last chosen package. A package at 20 with 5 records gives 25, so the texts
  // at 21 to 24 count although they need not be selected themselves.
  int package_end = -1;
  for (int i = 0; i < used;) {
    const PrimitiveRecord& r = *doc_->RecordAt(i);
    if (r.type() == geometry::EMARK) break;
    const bool inside = i < package_end;
    if (IsText(r) && (inside || Chosen(*doc_, r))) {
      const std::string raw = RawString(*doc_, i);
      // A text with an empty string is passed over and the search goes on.
      if (!raw.empty()) {
        dialog_id_ = kModifyDialog;
        text_ = Normalised(raw);
        return 1;
      }
    }
    if (!inside && IsDimensionOrLeaderPackage(r) && Chosen(*doc_, r)) {
      package_end = i + std::max(1, static_cast<int>(r.nrec()));
      // One record, not the whole package: the loop has to walk into it to reach its texts.
      ++i;
      continue;
    }
    i += geometry::RecordStep(r);
  }
  return 0;
}

// Puts text_ into the picked text1_ or, with the selection in use, into each chosen text and into
// the text of chosen dimension and leader packages.
void CTextEdit::ModifyText() {
  if (!doc_) return;
  if (!UseSelection()) {
    if (text1_ < 0 || text1_ >= doc_->used_count() || !IsText(*doc_->RecordAt(text1_))) return;
    // OK on the string as it was changes nothing: no step to take back.
    if (document::TextHoldsString(*doc_, text1_, text_)) return;
    doc_->BeginUndoStep();
    doc_->HighlightPrimitive(text1_, 0, document::kR2CopyPen);
    // The new text is made before the old one is deleted, so a failure leaves the original in the
    // drawing.
    const int made = document::RebuildTextWithString(*doc_, text1_, text_);
    if (made < 0) return platform::ErrorBeep();
    doc_->DrawPrimitive(made, 1);
    doc_->MarkPrimitiveCreated(made, 1);
    doc_->SetModifiedFlag();
    doc_->DeletePrimitive(text1_, 1);
    // The old index now names a deleted record, so text1_ moves on to the new one.
    text1_ = made;
    return;
  }
  doc_->DrawSelection(edit::HighLightOn() ? 1 : 0, 0, 0, document::kR2CopyPen);
  // Every changed primitive is rebuilt as a new one in this step, so the
  // selection needs no copy of its own first (a copied dimension package
  // would be renumbered away from its dimension). The step opens with the
  // first primitive that changes: texts that hold the string already are
  // left as they are, and OK on an unchanged string makes no step.
  bool step_open = false;
  const auto open_step = [&] {
    if (!step_open) doc_->BeginUndoStep();
    step_open = true;
  };
  // Primitives made by this pass lie beyond the end noted here.
  const int end = doc_->used_count();
  for (int i = 0; i < end;) {
    const PrimitiveRecord r = *doc_->RecordAt(i);
    if (r.type() == geometry::EMARK) break;
    const int step = geometry::RecordStep(r);
    if (Chosen(*doc_, r)) {
      if (IsText(r)) {
        if (document::TextHoldsString(*doc_, i, text_)) {
          i += step;
          continue;
        }
        open_step();
        const int made = document::RebuildTextWithString(*doc_, i, text_);
        // A rebuild that fails leaves this text as it was, and the loop carries on with the
        // others.
        if (made >= 0) {
          doc_->DrawPrimitive(made, 1);
          doc_->MarkPrimitiveCreated(made, 1);
          doc_->SetModifiedFlag();
          doc_->DeletePrimitive(i, 1);
        }
      } else if (IsDimensionOrLeaderPackage(r)) {
        const bool dimension = r.bytes[kPackageKindByte] == kDimensionPackage;
        // The package carries only the number of its dimension or leader. That owner record is
        // looked up, because it holds the flags tested below and is what the replacement works
        // from.
        const int number = r.Get<std::uint16_t>(kPackageRefNoWord);
        const int owner = dimension ? doc_->FindDimension(number, 0) : doc_->FindLeader(number, 0);
        const std::uint8_t keeps = dimension ? kDimensionKeepsText : kLeaderKeepsText;
        // Left alone are a package without an owner, one whose owner has its keep-text flag set,
        // and one whose texts hold the string already.
        if (owner >= 0 && !(doc_->RecordAt(owner)->bytes[kOwnerFlagsByte] & keeps) &&
            !document::PackageTextsHoldString(*doc_, i, text_)) {
          open_step();
          const int made = dimension ? document::ReplaceDimensionText(*doc_, owner, text_)
                                     : document::ReplaceLeaderText(*doc_, owner, text_);
          // The replacement stands for both records, so the package and its owner are deleted
          // together; on failure both remain.
          if (made >= 0) {
            doc_->MarkPrimitiveCreated(made, 1);
            doc_->SetModifiedFlag();
            doc_->DeletePrimitive(i, 1);
            doc_->DeletePrimitive(owner, 1);
          }
        }
      }
    }
    i += step;
  }
}

void CTextEdit::DeleteTexts() {
  if (!doc_) return;
  // The selection is used only in modify mode. Package mode goes on to the single picked text,
  // even when use_selection_ is on.
  if (UseSelection() && edit_mode_ == kModify) {
    doc_->BeginUndoStep();
    doc_->DrawSelection(edit::HighLightOn() ? 1 : 0, 0, 0, document::kR2CopyPen);
    // Numeric texts and everything else stay; only plain texts go.
    KeepOnlySelectedPlainTexts(doc_);
    doc_->DeleteSelection(1);
    doc_->SetModifiedFlag();
    return;
  }
  if (text1_ < 0 || text1_ >= doc_->used_count() || !IsText(*doc_->RecordAt(text1_))) return;
  doc_->BeginUndoStep();
  doc_->DrawPrimitive(text1_, 0);
  doc_->DeletePrimitive(text1_, 1);
  doc_->SetModifiedFlag();
  // The index names a deleted record now; -1 makes the range tests refuse it.
  text1_ = -1;
}

// Turning a number into plain text counts as a change even when the value is equal. A text that
// cannot be read also gives false, so its replacement is still attempted.
bool CTextEdit::NumericTextKept(int index) const {
  TextRead t;
  return !change_to_text_ && ReadText(*doc_, index, &t) && t.value == numeric_value_;
}

// Makes the replacement at the same place with the same box, rotation and alignment, carries the
// drawing attributes over by hand and deletes the old text last. When reading or adding fails it
// returns false with the old text still there.
bool CTextEdit::ReplaceNumericText(int index) {
  TextRead t;
  if (!ReadText(*doc_, index, &t)) return false;
  ::text::TextStyle& style = t.style;
  const double* box = t.box;
  const double rotation = t.rotation;
  const std::uint16_t alignment = t.alignment;
  // A copy, so the old attributes stay readable below whatever adding a record does to the array.
  const PrimitiveRecord head = *doc_->RecordAt(index);
  const double x = Get(&head, tf::x), y = Get(&head, tf::y), z = Get(&head, tf::h);
  int made = -1;
  if (change_to_text_) {
    // Formatting gets the style by pointer, and that same style goes into the new text, so it has
    // to run before the text is added.
    std::string formatted;
    ::text::FormatNumberText(numeric_value_, &formatted, &style);
    made = doc_->AddTextInBoxWithStyle(formatted, x, y, box[0], box[1], rotation, alignment, style);
  } else {
    made = doc_->AddNumericTextWithStyle(numeric_value_, "", x, y, box[0], box[1], rotation,
                                         alignment, style);
  }
  if (made < 0) return false;
  PrimitiveRecord* r = doc_->RecordAt(made);
  r->set_attr(head.attr());
  r->set_color(head.color());
  r->set_ltype(head.ltype());
  r->set_width(head.width());
  r->set_material(head.material());
  r->set_group(head.group());
  // The numeric replacement keeps the link number; a plain text gets 0.
  r->set_linkno(change_to_text_ ? 0 : head.linkno());
  // The adding calls take x and y only, so this field has to be set separately.
  Set(r, tf::h, z);
  doc_->DrawPrimitive(made, 1);
  doc_->MarkPrimitiveCreated(made, 1);
  doc_->SetModifiedFlag();
  doc_->DeletePrimitive(index, 1);
  return true;
}

void CTextEdit::ModifyNumericText() {
  if (!doc_) return;
  if (!UseSelection()) {
    if (text1_ < 0 || text1_ >= doc_->used_count() ||
        doc_->RecordAt(text1_)->type() != geometry::OBJ_NUMTEXT)
      return;
    // OK on the value as it was changes nothing: no step to take back.
    if (NumericTextKept(text1_)) return;
    doc_->BeginUndoStep();
    doc_->HighlightPrimitive(text1_, 0, document::kR2CopyPen);
    if (!ReplaceNumericText(text1_)) platform::ErrorBeep();
    return;
  }
  doc_->DrawSelection(edit::HighLightOn() ? 1 : 0, 0, 0, document::kR2CopyPen);
  // The step opens with the first numeric text that changes.
  bool step_open = false;
  const int end = doc_->used_count();
  for (int i = 0; i < end;) {
    const PrimitiveRecord r = *doc_->RecordAt(i);
    if (r.type() == geometry::EMARK) break;
    const int step = geometry::RecordStep(r);
    // Texts that already hold the value are skipped, so an edit that changes none of them opens no
    // undo step.
    if (r.type() == geometry::OBJ_NUMTEXT && Chosen(*doc_, r) && !NumericTextKept(i)) {
      if (!step_open) doc_->BeginUndoStep();
      step_open = true;
      doc_->SetPrimitiveFlags(i, geometry::kFlagSelected, 0);
      doc_->DrawPrimitive(i, 0);
      ReplaceNumericText(i);
    }
    i += step;
  }
  doc_->CountSelected();
  // Without the keep setting the remaining selection is dropped here, before AfterModify decides
  // how to go on.
  if (edit::KeepSelOn()) {
    doc_->DrawSelection(edit::HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
  } else {
    edit::DropSelection(doc_);
  }
}

void CTextEdit::ModifyTextInPackage() {
  // Works on the picked text1_ only; a negative result leaves the modified flag alone.
  if (doc_ && document::ReplaceTextOfPrimitive(*doc_, text1_, text_) >= 0) doc_->SetModifiedFlag();
}

// ----- Steps

double CTextEdit::DrafterAngle() const {
  return view_ && view_->DrafterOn() ? view_->DrafterAngle() : 0.0;
}

void CTextEdit::RestoreSnap() {
  // The flag makes repeated calls harmless: the saved mode is written back once for each time it
  // was saved.
  if (!snap_saved_) return;
  if (AppSettings* s = Settings()) s->SnapMode = static_cast<std::int16_t>(saved_snap_mode_);
  snap_saved_ = false;
}

// Fills one row describing the awaited input and posts it. The row starts as a plain pick, and
// each case sets what differs; a step without a case posts nothing.
void CTextEdit::BeginStep() {
  draw::StepRow row;
  row.input_kind = command::kKindSelect;
  row.snap = 0;
  switch (step_) {
    case 0:
      row.prompt = edit_mode_ == kSplit ? kPromptSplitPosition : kPromptMergeWhat;
      if (edit_mode_ == kSplit) {
        // The split position is the clicked character boundary: snapping
        // is off while it is picked.
        row.snap = 1;
        // Step 0 can be entered again before snapping is restored. Without the snap_saved_ test
        // the second pass would save 0 as the user's own mode.
        if (AppSettings* s = Settings(); s && !snap_saved_) {
          saved_snap_mode_ = s->SnapMode;
          s->SnapMode = 0;
          snap_saved_ = true;
        }
      }
      // Step 0 starts afresh. pending_ is only forgotten here, not undone, so a caller that wants
      // the noted step reversed must do that before Go(0).
      text1_ = text2_ = -1;
      pending_.Clear();
      break;
    case 1:
      row.prompt = edit_mode_ == kSplit ? kPromptSplitDirection : kPromptMergeInto;
      row.shape = command::kShapeLine2D;
      row.anchor = a_;
      row.only_this_document = true;
      break;
    case 5:
      // Step 5 picks single texts; with the selection in use there is nothing to pick, so the
      // command goes back.
      if (UseSelection()) return BackToModeDialogOrEnd();
      row.prompt = kPromptModify;
      text1_ = -1;
      break;
    case 6:
      row.prompt = kPromptModify;
      text1_ = -1;
      break;
    case 2:
    case 7: {
      row.prompt = kPromptPosition;
      row.input_kind = command::kKindPoint2D;
      row.snap = 1;
      row.preview = preview();
      row.preview_count = preview() ? preview_count_ : 0;
      row.only_this_document = true;
      row.ctrl_accepts_unsnapped = true;
      const double step = CtrlRotationStep();
      // Rounds down to a multiple of the step: with a step of 15, an angle of 37 gives 30. angle_
      // itself keeps 37 until a turn with Ctrl, which starts from the rounded value.
      snapped_angle_ = std::floor(angle_ / step) * step;
      // A line merge changes nothing before its point is given, so no step may be left here to be
      // taken back.
      if (step_ == 7) pending_.Clear();
      break;
    }
    default: return;
  }
  draw::PostStep(*this, &input_, row, doc_);
  // Comes after PostStep, which is given input_ to set up.
  if (step_ == 2 || step_ == 7) input_.accept_ctrl = 1;
}

// Returns -1 without a view, on a miss or when the record is no text. The index is also checked
// against doc_, since the pick itself runs through the view.
int CTextEdit::PickTextAt(command::CommandView* view, Point2d p) const {
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  const int index = picks ? picks->PickText(p) : -1;
  if (!doc_ || index < 0 || index >= doc_->used_count()) return -1;
  return IsText(*doc_->RecordAt(index)) ? index : -1;
}

void CTextEdit::OnPoint(command::CommandView* view) {
  const Point2d p{input_.world.x, input_.world.y};
  // The steps after a pick keep to its drawing: a point typed in another
  // drawing's window is no answer there, whose records the picked text's
  // index does not name. Going back is taken in the picked text's window.
  if ((step_ == 1 || step_ == 2 || step_ == 7) && view && view->Document() &&
      view->Document() != doc_) {
    if (!draw::StepsBack(input_)) return BeginStep();
    view = view_;
  }
  // At the starting steps the window clicked in decides the drawing, so the command can move to
  // another one there.
  if (view) {
    view_ = view;
    if (view->Document()) doc_ = view->Document();
  }
  // A line split has no branch, since it runs from the selection alone and awaits no point.
  switch (edit_mode_) {
    case kModify: return OnPointModify(view, p);
    case kSplit: return OnPointSplit(view, p);
    case kMerge: return OnPointMerge(view, p);
    case kLineMerge: return OnPointLineMerge(view, p);
    case kInPackage: return OnPointPackage(view, p);
    default: return;
  }
}

void CTextEdit::OnPointModify(command::CommandView* view, Point2d p) {
  if (draw::StepsBack(input_)) {
    if (step_ == 5 || step_ == 6) BackToModeDialogOrEnd();
    return;
  }
  if (step_ != 5) return;
  if (UseSelection() || !view) return BackToModeDialogOrEnd();
  const int index = PickTextAt(view, p);
  TextRead t;
  // An unreadable text is refused like a miss, because the dialogs need its style and value.
  if (index < 0 || !ReadText(*doc_, index, &t)) {
    platform::ErrorBeep();
    return Go(5);
  }
  style_ = t.style;
  text1_ = index;
  // A picked numeric text gets the numeric dialog whatever NumTextEdit says; that setting is read
  // only for selections.
  if (doc_->RecordAt(index)->type() == geometry::OBJ_NUMTEXT) {
    numeric_value_ = t.value;
    return OpenDialog(kNumericDialog);
  }
  text_ = Normalised(t.raw);
  OpenDialog(kModifyDialog);
}

void CTextEdit::OnPointPackage(command::CommandView* view, Point2d p) {
  if (draw::StepsBack(input_)) {
    if (step_ == 5 || step_ == 6) BackToModeDialogOrEnd();
    return;
  }
  if (step_ != 6) {
    platform::ErrorBeep();
    return BeginStep();
  }
  if (!view) return BackToModeDialogOrEnd();
  const int index = PickTextAt(view, p);
  if (index < 0) {
    platform::ErrorBeep();
    return Go(6);
  }
  // A text of a block belongs to its definition: it is not edited here.
  const int package = geometry::FindPackageContainingBackward(doc_->records(), index);
  if (package >= 0 && doc_->RecordAt(package)->bytes[document::kKindOffset] ==
                          document::kBlockPackage) {
    platform::ErrorBeep();
    return Go(6);
  }
  text1_ = index;
  text_ = Normalised(RawString(*doc_, index));
  OpenDialog(kModifyDialog);
}

// ----- Split and merge

HitTestContext CTextEdit::HitContext() const {
  HitTestContext context;
  if (doc_) {
    const double paper = doc_->page_settings().drawing_scale;
    context.paper_scale = std::isfinite(paper) && paper > 0 ? paper : 1.0;
    context.half_width_ratio = doc_->text_values().single_byte_width_ratio;
    context.fields = doc_->field_codes();
  }
  return context;
}

// The point goes both ways: on success it is replaced by the one the hit test found, on failure it
// stays as given. Returns the position in the string, or -1 with the hit also -1.
int CTextEdit::CharIndexAtPoint(int index, Point2d* p, int* hit) {
  *hit = -1;
  if (!doc_ || !view_ || index < 0 || index >= doc_->used_count()) return -1;
  const CharHit found =
      commands::text::CharIndexAtPoint(doc_->RecordAt(index), doc_->used_count() - index, *p,
                                       HitContext());
  if (found.position < 0) return -1;
  *p = found.point;
  *hit = found.hit_char;
  return found.position;
}

// The preview is rebuilt for the new angle here, before the caller's Go posts it again.
void CTextEdit::TurnByCtrl(bool back) {
  snapped_angle_ = draw::TurnByCtrl(snapped_angle_, back);
  angle_ = snapped_angle_;
  BuildDragPreview();
}

// Step 0 picks the character boundary, step 1 the direction that decides which piece moves, and
// step 2 places that piece. The drawing changes at the end of step 1, so leaving step 2 without
// placing has to undo.
void CTextEdit::OnPointSplit(command::CommandView* view, Point2d p) {
  const bool back = draw::StepsBack(input_);
  switch (step_) {
    case 0: {
      // Before any return, so that neither a step back nor a missed pick leaves snapping off.
      RestoreSnap();
      if (back) return BackToModeDialogOrEnd();
      a_ = p;
      const int index = PickTextAt(view, p);
      if (index < 0) {
        platform::ErrorBeep();
        return Go(0);
      }
      if (doc_->RecordAt(index)->type() == geometry::OBJ_NUMTEXT) {
        platform::ShowMessage(kNumericRefused, platform::kMbOk);
        return Go(0);
      }
      text1_ = text2_ = index;
      // Copied while the original is still there: PlaceMovedText takes the attributes from it
      // after SplitText has deleted that text.
      header_copy_ = *doc_->RecordAt(index);
      int hit = -1;
      // a_ becomes the point found by the hit test and then anchors the direction line of step 1.
      const int position = CharIndexAtPoint(index, &a_, &hit);
      if (position < 0) {
        platform::ErrorBeep();
        return Go(0);
      }
      if (view) view->SetLastPoint({a_.x, a_.y, 0});
      std::string shown;
      int breaks = 0;
      doc_->GetTextString(doc_->RecordAt(index), &shown, &breaks);
      // The displayed string is cut at the position: "ABCD" at 2 gives "AB" and "CD". A cut at
      // either end leaves an empty piece and is refused below.
      piece_before_ = Normalised(std::string_view(shown).substr(0, position));
      piece_after_ = Normalised(std::string_view(shown).substr(position));
      if (piece_before_.empty() || piece_after_.empty()) {
        platform::ErrorBeep();
        return Go(0);
      }
      return Go(1);
    }
    case 1:
      if (back) return Go(0);
      b_ = p;
      {
        const double dx = b_.x - a_.x, dy = b_.y - a_.y;
        // Two equal points have no direction; 0 stands in for it.
        const double direction = std::fabs(dx) < 1e-12 && std::fabs(dy) < 1e-12
                                     ? 0.0
                                     : geometry::CalcAngleDeg(dx, dy);
        // A split that fails has changed nothing that lasts, so the direction is asked for again.
        return Go(SplitText(direction) == 0 ? 2 : 1);
      }
    case 2:
      // Tested before stepping back, because with Ctrl held a step back means turning the other
      // way, not leaving.
      if (draw::CtrlHeld(input_)) {
        a_ = p;
        TurnByCtrl(back);
        return Go(2);
      }
      if (back) {
        // Has to come before Go(0), whose step forgets the noted split.
        UndoPendingStep();
        return Go(0);
      }
      a_ = p;
      if (!PlaceMovedText()) {
        platform::ErrorBeep();
      } else {
        ConfirmPendingStep();
      }
      return Go(0);
    default: return;
  }
}

// Step 0 picks the text that is brought in, step 1 the one that receives it. A refusal in step 1
// stays there, so the first pick is not lost.
void CTextEdit::OnPointMerge(command::CommandView* view, Point2d p) {
  const bool back = draw::StepsBack(input_);
  if (step_ == 0) {
    if (back) return BackToModeDialogOrEnd();
    a_ = p;
    const int index = PickTextAt(view, p);
    if (index < 0) {
      platform::ErrorBeep();
      return Go(0);
    }
    if (doc_->RecordAt(index)->type() == geometry::OBJ_NUMTEXT) {
      platform::ShowMessage(kNumericRefused, platform::kMbOk);
      return Go(0);
    }
    text1_ = text2_ = index;
    header_copy_ = *doc_->RecordAt(index);
    // The raw string, where a split works on the displayed one.
    piece_before_ = RawString(*doc_, index);
    if (piece_before_.empty()) {
      platform::ErrorBeep();
      return Go(0);
    }
    return Go(1);
  }
  if (step_ != 1) return;
  if (back) return Go(0);
  b_ = p;
  const int index = PickTextAt(view, p);
  if (index < 0) {
    platform::ErrorBeep();
    return Go(1);
  }
  if (doc_->RecordAt(index)->type() == geometry::OBJ_NUMTEXT) {
    platform::ShowMessage(kNumericRefused, platform::kMbOk);
    return Go(1);
  }
  // Merging a text with itself would double its string and delete the same record twice.
  if (index == text1_) {
    platform::ErrorBeep();
    return Go(1);
  }
  text2_ = index;
  piece_after_ = RawString(*doc_, index);
  if (piece_after_.empty()) {
    platform::ErrorBeep();
    return Go(1);
  }
  if (MergeTexts() != 0) {
    platform::ErrorBeep();
    return Go(1);
  }
  Go(0);
}

void CTextEdit::OnPointLineMerge(command::CommandView* view, Point2d p) {
  if (step_ != 7) return;
  const bool back = draw::StepsBack(input_);
  if (draw::CtrlHeld(input_)) {
    a_ = p;
    TurnByCtrl(back);
    return Go(7);
  }
  // Stepping back drops the gathered string and leaves the texts in place.
  if (!back) {
    a_ = p;
    if (!PlaceMergedText()) platform::ErrorBeep();
  }
  preview_.clear();
  preview_count_ = 0;
  // Set directly, not through Go: step 0 would prompt for a split or merge pick, while a selection
  // is wanted next. It also lets Undo through again.
  step_ = 0;
  ClearSelectionAndAskAgain();
}

// Replaces the picked text by the piece that stays and leaves the other in text_ for dragging.
// Returns 0 when done, 1 on failure.
int CTextEdit::SplitText(double direction) {
  if (!doc_ || text1_ < 0) return 1;
  TextRead t;
  if (!ReadText(*doc_, text1_, &t)) return 1;
  style_ = t.style;
  alignment_ = t.alignment;
  box_width_ = t.box[0];
  box_height_ = t.box[1];
  angle_ = Normalized(t.rotation - DrafterAngle());
  doc_->BeginUndoStep();
  // Noted right after the step is opened, so that pending_ stands for this step and a failed
  // rebuild can already be taken back.
  pending_.Note(doc_);
  doc_->HighlightPrimitive(text1_, 0, document::kR2CopyPen);
  // The drag direction as seen from the text. With the drafter off and the text at 20, a drag
  // towards 30 gives 10 and the piece after moves; a drag towards 200 gives 180 and the piece
  // before moves.
  const double d = Normalized(direction - angle_);
  // Dragged forwards the piece after moves; backwards the piece before.
  const bool after_moves = d <= 90 || d > 270;
  const std::string& staying = after_moves ? piece_before_ : piece_after_;
  const int made = document::RebuildTextWithString(*doc_, text1_, staying);
  if (made < 0) {
    // Nothing of the text may get lost: the split is taken back.
    UndoPendingStep();
    return 1;
  }
  doc_->DrawPrimitive(made, 1);
  doc_->MarkPrimitiveCreated(made, 1);
  doc_->SetModifiedFlag();
  text_ = after_moves ? piece_after_ : piece_before_;
  // From here until placing, the moving piece exists only in text_ and the preview, so abandoning
  // the drag has to undo the whole step.
  doc_->DeletePrimitive(text1_, 1);
  BuildDragPreview();
  return 0;
}

void CTextEdit::BuildDragPreview() {
  preview_.clear();
  preview_count_ = 0;
  if (!doc_) return;
  // A string of 100 bytes gives 2 + 5 = 7, and with the spare records 23 in all.
  const int count = static_cast<int>(text_.size() / 48) + 5;
  try {
    preview_.assign(count + kPreviewSpare, PrimitiveRecord{});
  } catch (const std::bad_alloc&) {
    // No preview; the steps go on without one.
    preview_.clear();
    return;
  }
  const int n = doc_->MakeTextWithStyle(preview_.data(), text_, a_.x, a_.y, box_width_,
                                        box_height_, Normalized(DrafterAngle() + angle_),
                                        alignment_, style_);
  // One place is kept for the end marker: with 23 records the marker sits at index 22 at most. A
  // negative result counts as 0, which leaves a preview holding only the marker. preview_count_
  // does not include it.
  const int last = std::clamp(n, 0, static_cast<int>(preview_.size()) - 1);
  preview_[last] = geometry::EndMarkerRecord();
  preview_count_ = last;
  // Remembered so that UpdateRubberBand can tell when the unit ratio has changed and the preview
  // no longer fits.
  preview_scale_ = draw::UnitRatio(doc_);
}

// Makes the preview follow the cursor by changing position and rotation in its first record only.
// It is rebuilt just when the unit ratio differs from the one it was made with.
void CTextEdit::UpdateRubberBand() {
  if ((step_ != 2 && step_ != 7) || !input_.rubber_records || preview_.empty() || !doc_) return;
  if (draw::UnitRatio(doc_) != preview_scale_) BuildDragPreview();
  // Tested again because the rebuild leaves the preview empty when memory runs out.
  if (preview_.empty()) return;
  Set(&preview_[0], tf::x, input_.world.x);
  Set(&preview_[0], tf::y, input_.world.y);
  Set(&preview_[0], tf::kaiten, Normalized(DrafterAngle() + angle_));
}

// New texts take their attributes from the document's current ones, so these are set from the
// original. Callers push the current attributes before and pop them after, or the user's own would
// be lost.
void CTextEdit::SetHeaderFromCopy() {
  auto& current = doc_->current_attributes();
  // The low twelve bits of the attribute word hold the layer: 0x3005 gives layer 5.
  current.layer = static_cast<std::uint16_t>(header_copy_.attr() & 0x0FFF);
  current.color = header_copy_.color();
  current.ltype = header_copy_.ltype();
  current.width = header_copy_.width();
  current.group = header_copy_.group();
}

int CTextEdit::PlaceMovedText() {
  if (!doc_ || text2_ < 0) return 0;
  // Only a push that worked is popped again, so the attribute stack stays balanced.
  const bool pushed = doc_->PushAttributes() == 1;
  SetHeaderFromCopy();
  // The piece belongs to the split's step unless it goes into another
  // drawing.
  if (doc_ != pending_.document()) doc_->BeginUndoStep();
  const int made = doc_->AddTextInBoxWithStyle(text_, a_.x, a_.y, box_width_, box_height_,
                                               Normalized(DrafterAngle() + angle_), alignment_,
                                               style_);
  if (made >= 0) {
    doc_->DrawPrimitive(made, 1);
    doc_->MarkPrimitiveCreated(made, 1);
    doc_->SetModifiedFlag();
  }
  if (pushed) doc_->PopAttributes();
  return made >= 0 ? 1 : 0;
}

int CTextEdit::MergeTexts() {
  if (!doc_ || text1_ < 0 || text2_ < 0) return -1;
  // A copy, since the hit test moves the point it is given and b_ should stay as clicked.
  Point2d b = b_;
  int hit = -1;
  const int position = CharIndexAtPoint(text2_, &b, &hit);
  if (position < 0) return -1;
  std::string shown;
  int breaks = 0;
  doc_->GetTextString(doc_->RecordAt(text2_), &shown, &breaks);
  if (shown.empty()) return -1;
  // A click in the front part of the text puts the first text in front.
  text_ = TextColumns(shown) > position + hit ? piece_before_ + piece_after_
                                               : piece_after_ + piece_before_;
  doc_->BeginUndoStep();
  doc_->HighlightPrimitive(text1_, 0, document::kR2CopyPen);
  doc_->HighlightPrimitive(text2_, 0, document::kR2CopyPen);
  pending_.Note(doc_);
  // The merged text is built from text2_, so it takes the place of the receiving text. Both
  // originals are deleted only after this has worked.
  const int made = document::RebuildTextWithString(*doc_, text2_, text_);
  if (made < 0) {
    // The drawing stays as it was.
    UndoPendingStep();
    return 0;
  }
  doc_->DrawPrimitive(made, 1);
  doc_->MarkPrimitiveCreated(made, 1);
  doc_->SetModifiedFlag();
  doc_->DeletePrimitive(text1_, 1);
  doc_->DeletePrimitive(text2_, 1);
  ConfirmPendingStep();
  return 0;
}

// Asks after the fact: the change is in the drawing already, so the user sees the result while
// answering. Button 2 takes the step back; another answer keeps it.
void CTextEdit::ConfirmPendingStep() {
  if (!confirm_ || !pending_.Pending()) return;
  command::CommandApp* app = command::TheCommandApp();
  if (!app) return;
  command::InputRequest request;
  InitInputRequest(&request);
  request.input_kind = command::kKindButtonOnly;
  request.point_input = 0;
  request.document = doc_;
  request.prompt = command::PromptText(kAskConfirm);
  ShowPrompt(request.prompt);
  // Cleared so that the button tested after the modal input comes from this question.
  request.button = 0;
  request.key = 0;
  app->RunModalInput(&request);
  if (request.button == 2) UndoPendingStep();
}

void CTextEdit::UndoPendingStep() {
  // Only the command's own step, with the counts moved as Undo does.
  if (pending_.Undo() && view_) view_->InvalidateView();
}

// Replaces each chosen text that can be split by separate texts, one block of records per piece.
// The end is noted first, so the new pieces are not visited themselves.
int CTextEdit::SplitSelectedLines(document::COrvaneDoc* doc) {
  if (!doc) return 0;
  doc->BeginUndoStep();
  const int end = doc->used_count();
  for (int i = 0; i < end;) {
    const PrimitiveRecord r = *doc->RecordAt(i);
    if (r.type() == geometry::EMARK) break;
    const int step = geometry::RecordStep(r);
    if (IsText(r) && Chosen(*doc, r)) {
      int count = 0;
      std::vector<PrimitiveRecord> block;
      // The pieces are complete in block before the original is deleted. A text that yields none
      // is left untouched.
      if (doc->SplitTextIntoLines(doc->RecordAt(i), &count, &block) > 0 && count > 0) {
        doc->DrawPrimitive(i, 0);
        doc->DeletePrimitive(i, 1);
        const int n = std::min<int>(count, static_cast<int>(block.size()));
        for (int k = 0; k < n;) {
          const PrimitiveRecord& head = block[k];
          // Keeps the step within 1 and the records left: with 5 records and k at 3, a head
          // claiming 4 is cut to 2, and one claiming 0 still moves the loop on.
          const int records = std::clamp<int>(head.nrec(), 1, n - k);
          if (IsText(head)) {
            const int made = doc->AddPrimitive(records, &block[k]);
            if (made < 0) break;
            doc->DrawPrimitive(made, 1);
            doc->MarkPrimitiveCreated(made, 1);
          }
          k += records;
        }
        doc->SetModifiedFlag();
      }
    }
    i += step;
  }
  return 0;
}

// Gathers the chosen plain texts into text_, row by row from the greatest y down and by rising x
// within a row. Returns 0, or -1 when there is nothing to merge. It only reads the drawing.
int CTextEdit::MergeSelectedLines() {
  if (!doc_) return -1;
  // Plain texts only: numeric texts keep their values and stay where they
  // are, as split and merge leave them too.
  std::vector<int> order;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc_->records(), doc_->used_count())) {
    const PrimitiveRecord& r = *doc_->RecordAt(p.index);
    if (r.type() == geometry::OBJ_TEXT && Chosen(*doc_, r)) order.push_back(p.index);
  }
  if (order.empty()) return -1;
  // The tolerance follows the drawing's size; it is positive whatever the
  // sign of its extents.
  const double* e = doc_->extents();
  const double reach = std::max({std::fabs(e[0]), std::fabs(e[1]), std::fabs(e[3]), std::fabs(e[4])});
  // An extent of 64000 gives a tolerance of 1. Without a usable extent, 1 stands in for it, so the
  // tolerance does not become zero or infinite.
  const double t = kRowTolerance * (reach > 0 && std::isfinite(reach) ? reach : 1.0);
  const auto x = [&](int index) { return Get(doc_->RecordAt(index), tf::x); };
  const auto y = [&](int index) { return Get(doc_->RecordAt(index), tf::y); };
  const int n = static_cast<int>(order.size());
  // First by x alone; the pass by y that follows must not disturb this order within a row.
  for (int j = 0; j < n; ++j)
    for (int i = j + 1; i < n; ++i)
      if (x(order[j]) - x(order[i]) > t) std::swap(order[i], order[j]);
  // Rotating moves the higher text forward and shifts those between by one, keeping their order.
  // With A and B on one row and C above them, A B C becomes C A B; a swap would give C B A.
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (y(order[j]) - y(order[i]) > t)
        std::rotate(order.begin() + i, order.begin() + j, order.begin() + j + 1);
  TextRead first;
  if (!ReadText(*doc_, order[0], &first)) return -1;
  // The first text in reading order lends the merged one its style, box and attributes.
  style_ = first.style;
  alignment_ = first.alignment;
  box_width_ = first.box[0];
  box_height_ = first.box[1];
  header_copy_ = *doc_->RecordAt(order[0]);
  // The sources' own rotation is not used: the merged text starts at the drafter's angle and can
  // be turned with Ctrl.
  angle_ = 0;
  std::string merged;
  for (int k = 0; k < n; ++k) {
    // Texts of one row are joined by a tab, rows by a line break. A and B side by side with C
    // below them give A, tab, B, line break, C.
    if (k > 0) merged += std::fabs(y(order[k]) - y(order[k - 1])) < t ? "\t" : "\r\n";
    std::string shown;
    int breaks = 0;
    doc_->GetTextString(doc_->RecordAt(order[k]), &shown, &breaks);
    // Brings line breaks to one form: a carriage return becomes the full pair and a line feed is
    // dropped, so a break stored either as the pair or as a lone carriage return comes out once. A
    // carriage return at the very end adds nothing.
    for (std::size_t pos = 0; pos < shown.size(); ++pos) {
      const char c = shown[pos];
      if (c == '\n') continue;
      if (c == '\r') {
        if (pos + 1 < shown.size()) merged += "\r\n";
        continue;
      }
      merged += c;
    }
  }
  if (merged.empty()) return -1;
  text_ = merged;
  return 0;
}

int CTextEdit::PlaceMergedText() {
  if (!view_ || !doc_) return 0;
  const bool pushed = doc_->PushAttributes() == 1;
  SetHeaderFromCopy();
  // Added first: when the drawing cannot take it, the gathered texts stay.
  const int made = doc_->AddTextInBoxWithStyle(text_, a_.x, a_.y, box_width_, box_height_,
                                               Normalized(DrafterAngle() + angle_), alignment_,
                                               style_);
  // Popped before the failure test, so the user's attributes come back either way.
  if (pushed) doc_->PopAttributes();
  if (made < 0) return 0;
  // Opened after the adding, so a refused text makes no step, yet before the deletion and the
  // created mark, so that one undo step covers both.
  doc_->BeginUndoStep();
  doc_->DrawSelection(edit::HighLightOn() ? 1 : 0, 0, 0, document::kR2CopyPen);
  // Only plain texts were gathered, so anything else selected must be taken out before the
  // selection is deleted.
  KeepOnlySelectedPlainTexts(doc_);
  doc_->DeleteSelection(1);
  doc_->DrawPrimitive(made, 1);
  doc_->MarkPrimitiveCreated(made, 1);
  doc_->SetModifiedFlag();
  return 1;
}

void RegisterTextEditCommand() {
  RegisterCommandClass("TEDIT", [] { return std::make_unique<CTextEdit>(); });
}

}  // namespace commands::text
