/*
 * Runs the light property dialog and the command around it. The command copies the drawing's light
 * table into the dialog, the pages, list, import and library edit that copy, and OK writes it back
 * and renumbers the selected light objects. An angle pick also leaves through OK, but its pending
 * flags send the command to a measurement instead of the write, after which the dialog is
 * requested again with its edits intact. Light numbers start at 1 and list items at 0, and a
 * number has to pass UsableNumber before it indexes the table.
 */
#include "render/lights/light_property.h"

#include <cstring>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/dialog_pump.h"
#include "render/library/import_dialog.h"

namespace render::lights {

namespace {

constexpr int kLightType = 50;
// Two different layouts: the number is a 16-bit field in the head record of a light object, while
// the kind offset counts bytes within one light of the drawing's table.
constexpr int kLightNumberOffset = 20;
constexpr int kLightKindOffset = 36;

int LightNumberOf(const geometry::PrimitiveRecord& head) {
  return head.Get<std::uint16_t>(kLightNumberOffset);
}
// Slot 0 and the slots above kLastStoredLight exist in the arrays, but no light object may refer
// to them.
bool UsableNumber(int number) { return number >= 1 && number <= kLastStoredLight; }

}  // namespace

// Both switches count as off while there are no application settings.
bool KeepSelectionOn() { return TheAppSettings() && TheAppSettings()->KeepSel != 0; }
bool HighLightOn() { return TheAppSettings() && TheAppSettings()->HighLight != 0; }

bool OnHiddenLayer(const document::COrvaneDoc& doc, int index) {
  return doc.IsLayerHidden(doc.records()[index].layer());
}

// ---------------------------------------------------------------------------
// The dialog.

const ui::DialogTemplate& CLightPropertyDlg::Template() {
  using ui::ControlKind;
  // Built once, on the first call, so the tab titles are looked up at that time. Button 1 is the
  // OK that PressButton(1) triggers for picks.
  static const ui::DialogTemplate kTemplate{
      kLightPropertyDialog,
      "ライトの設定",
      {
          {ControlKind::TabPage, kLightTabs, std::string(platform::MessageText(48300)), "", 0, 0, 0, 0},
          {ControlKind::TabPage, kLightTabs, std::string(platform::MessageText(48302)), "", 0, 0, 0, 0},
          {ControlKind::TabEnd, -1, "", "", 0, 0, 0, 0},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", ui::kControlSameRow, 0, 0, 0},
          {ControlKind::Button, kLightImportButton, "ｲﾝﾎﾟｰﾄ(&I)...", "import lights of another drawing",
           ui::kControlSameRow, 0, 0, 0},
          {ControlKind::Button, kLightLibraryButton, "ﾗｲﾌﾞﾗﾘ(&B)..", "the light library",
           ui::kControlSameRow, 0, 0, 0},
          {ControlKind::Picture, kLightList, "", "the 200 lights", 0, 40, 4, 0},
      }};
  return kTemplate;
}

CLightPropertyDlg::CLightPropertyDlg()
    : ui::CCommandDialog(Template()),
      page1_(std::make_unique<CLightPage1>(*this)),
      page2_(std::make_unique<CLightPage2>(*this)) {
  place_at_cursor = 0;
  // The list reads the dialog's own array, not a copy, so a change to a light needs only Relabel
  // to show in its label.
  list_.table = lights;
  list_.make_current = [this](int item) { ChooseItem(item); };
  // redraw_item is tested at each call because the widgets set it after construction.
  list_.redraw = [this](int item) {
    if (redraw_item) redraw_item(item);
  };
  list_.Relabel();
}

CLightPropertyDlg::~CLightPropertyDlg() = default;

// The library's flags come first: its window is closed during a pick, so the angle goes into the
// record its host has saved. The dialog's own picks go straight into the current light.
double* CLightPropertyDlg::PickedAngle() {
  if (libraryPickA) return &library_host_.saved_record.ConeA;
  if (libraryPickB) return &library_host_.saved_record.ConeB;
  if (!UsableNumber(currentLight)) return nullptr;
  if (pickAngleA) return &lights[currentLight].ConeA;
  if (pickAngleB) return &lights[currentLight].ConeB;
  return nullptr;
}

ui::DialogModel* CLightPropertyDlg::TabPageModel(int tab_id, int index) {
  if (tab_id != kLightTabs) return nullptr;
  if (index == 0) return page1_.get();
  if (index == 1) return page2_.get();
  return nullptr;
}

LightRecord* CLightPropertyDlg::EditedLight() {
  return UsableNumber(currentLight) ? &lights[currentLight] : nullptr;
}

void CLightPropertyDlg::UpdatePreview(bool repaint) {
  // The preview holds a copy and has to be refreshed after an edit. An unusable number gives a
  // zeroed light, whose kind 0 paints plain white.
  preview_.light = UsableNumber(currentLight) ? lights[currentLight] : LightRecord{};
  if (repaint && repaint_preview) repaint_preview();
}

// The flag has to be set before OK is pressed: OnOK reads it to let a light of kind 0 through, and
// OptionDialogClosed reads it to start the measurement.
void CLightPropertyDlg::RequestPick(int angle) {
  (angle == 0 ? pickAngleA : pickAngleB) = 1;
  PressButton(1);
}

void CLightPropertyDlg::LightLabelChanged() {
  list_.Relabel(currentLight - 1);
  if (redraw_item) redraw_item(currentLight - 1);
}

void CLightPropertyDlg::LightIconChanged() {
  if (redraw_item) redraw_item(currentLight - 1);
}

// Moves only the mark in the list; unlike ChooseItem it leaves pages and preview alone.
void CLightPropertyDlg::ScrollListToCurrent() {
  selected_item_ = currentLight - 1;
  if (show_item) show_item(selected_item_);
}

void CLightPropertyDlg::ChooseItem(int item) {
  if (item < 0 || item >= library::LightListModel::kItems) return;
  selected_item_ = item;
  // Both pages take the number, so whichever is shown follows.
  page1_->ShowNumber(item + 1);
  page2_->ShowNumber(item + 1);
  // Set before UpdatePreview, which reads currentLight: item 4 makes light 5 current and previews
  // it.
  currentLight = item + 1;
  UpdatePreview(true);
}

void CLightPropertyDlg::OnInitDialog() {
  // Each showing starts with no pick pending, so FinishAnglePick has to store its angle before the
  // dialog opens again.
  pickAngleA = pickAngleB = 0;
  libraryPickA = libraryPickB = 0;
  preview_.settings.Read("LightProperty");
  window_place.Read("LightProperty");
  page1_->Open();
  page2_->Open();
  list_.Relabel();
  SetItems(kLightTabs, {std::string(platform::MessageText(48300)), std::string(platform::MessageText(48302))});
  // current_tab_ outlives the window, so the dialog opens again on the tab it was left on.
  if (current_tab_ < 0 || current_tab_ > 1) current_tab_ = 0;
  SetSelection(kLightTabs, current_tab_);
  ShowTab();
  // DestroyWindow stores this mark, which brings the library back after a pick that was started in
  // it.
  if (platform::AppProfile().GetInt("LightProperty", "Library", 0) != 0) OpenLibrary();
}

void CLightPropertyDlg::OpenLibrary() { library_host_.Open(1, this, nullptr, InitLight); }

void CLightPropertyDlg::CloseLibrary() { CloseLibraryWindow(true); }

// The pick flags are copied while the library still exists, since they decide where the angle goes
// later. DestroyWindow passes false: the dialog is already closing then and must not be sent
// another OK.
void CLightPropertyDlg::CloseLibraryWindow(bool press_ok_for_pick) {
  if (CLightLibraryDlg* library = library_host_.library())
    if (library->PickPending()) {
      libraryPickA = library->pickA;
      libraryPickB = library->pickB;
    }
  // The library's "図面" closes it and this dialog for the points.
  if (library_host_.Close() && press_ok_for_pick) PressButton(1);
}

void CLightPropertyDlg::ApplyLibraryText(const std::string& text) {
  const int item = selected_item_;
  if (item < 0 || item >= library::LightListModel::kItems) return;
  // A text that is not accepted ends here, with no label, page or preview refreshed.
  if (!library::PasteLightText(lights, item + 1, text)) return;
  list_.Relabel(item);
  // Choosing the item again loads the pasted values into both pages and the preview, and makes
  // that light current.
  ChooseItem(item);
  if (redraw_item) redraw_item(item);
}

// Loads only the visible page with the current light; the other one catches up when its tab is
// chosen.
void CLightPropertyDlg::ShowTab() {
  CLightPage& page = current_tab_ == 0 ? static_cast<CLightPage&>(*page1_) : *page2_;
  page.ShowNumber(currentLight);
  selected_item_ = currentLight - 1;
  if (show_item) show_item(selected_item_);
  UpdatePreview(true);
}

void CLightPropertyDlg::OnControlChanged(int id) {
  if (id != kLightTabs) return;
  current_tab_ = Selection(id);
  // An index outside the two pages falls back to the first, in the control as well as in the
  // member.
  if (current_tab_ < 0 || current_tab_ > 1) {
    current_tab_ = 0;
    SetSelection(kLightTabs, 0);
  }
  ShowTab();
}

void CLightPropertyDlg::OnCommand(int id) {
  if (id == kLightImportButton) ImportLights();
  if (id == kLightLibraryButton) OpenLibrary();
}

void CLightPropertyDlg::ImportLights() {
  if (!library::RunLightImport(lights)) return;
  list_.Relabel();
  // An import can change any light, so every item is redrawn and the visible page is loaded again.
  if (redraw_item)
    for (int item = 0; item < library::LightListModel::kItems; ++item) redraw_item(item);
  ShowTab();
}

void CLightPropertyDlg::OnOK() {
  // A light of kind 0 cannot be placed or shown: OK waits for a kind,
  // unless the dialog closes for a pick.
  if (!PickPending() && (!UsableNumber(currentLight) || lights[currentLight].Kind == 0)) {
    platform::ShowMessage(48393, platform::kMbOk);
    return;
  }
  ui::CCommandDialog::OnOK();
}

void CLightPropertyDlg::DestroyWindow() {
  // With no window left the saving is skipped, so a second call does not write the settings again.
  if (window_exists()) {
    // Written before the library is closed below, as open() would be false afterwards. A library
    // pick has already closed it, so its flags count as open too.
    platform::AppProfile().WriteInt("LightProperty", "Library",
                                    library_host_.open() || libraryPickA || libraryPickB ? 1 : 0);
    CloseLibraryWindow(false);
    page1_->WriteSteps();
    page2_->WriteSteps();
    preview_.settings.Write("LightProperty");
    window_place.Write("LightProperty");
    if (page1_->is_open()) page1_->EndDialog(2);
    if (page2_->is_open()) page2_->EndDialog(2);
  }
  ui::CCommandDialog::DestroyWindow();
}

// ---------------------------------------------------------------------------
// Shared by LIGHTPROPERTY and LIGHTSET.

void CopyLightRecords(const document::COrvaneDoc& doc, LightRecord* lights, int last) {
  const document::RenderTables& tables = doc.reference_expansion().tables;
  // `last` is inclusive, so the caller's array needs last + 1 slots, up to kLightTableSlots.
  for (int i = 0; i <= last && i < kLightTableSlots; ++i) lights[i] = RecordFromBytes<LightRecord>(tables.light(i));
}

// Works in two passes: the first redraws the light objects while the table still holds the old
// lights, the second replaces the table and compares it. The order matters, because the first
// drawing call of each object needs the old kind.
bool WriteLightRecords(document::COrvaneDoc& doc, const LightRecord* lights, int last) {
  document::RenderTables& tables = doc.reference_expansion().tables;
  // The cast selects the const overload of records(), as this walk only reads the heads.
  const geometry::PrimitiveRecord* records = static_cast<const document::COrvaneDoc&>(doc).records();
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(records, doc.used_count())) {
    if (records[p.index].type() != kLightType || OnHiddenLayer(doc, p.index)) continue;
    const int number = LightNumberOf(records[p.index]);
    // Only numbers of the table's lights index it.
    if (!UsableNumber(number) || number > last) continue;
    std::uint8_t* kind = tables.light(number) + kLightKindOffset;
    std::uint8_t saved[4];
    std::memcpy(saved, kind, 4);
    doc.DrawPrimitive(p.index, 0);
    std::memcpy(kind, &lights[number].Kind, 4);
    doc.DrawPrimitive(p.index, 1);
    // The old kind goes back for two reasons. Another object with the same number needs it for its
    // own first call: two objects of light 5 going from kind 2 to 4 each draw with 2, then 4. And
    // the comparison below would otherwise miss a change of kind.
    std::memcpy(kind, saved, 4);
  }
  bool changed = false;
  for (int i = 0; i <= last && i < kLightTableSlots; ++i) {
    std::uint8_t bytes[kLightRecordBytes];
    RecordToBytes(lights[i], bytes);
    // Compared in the table's byte form, so the result is true only if a stored byte differs;
    // opening the dialog and pressing OK without an edit does not by itself count as a change.
    if (std::memcmp(bytes, tables.light(i), kLightRecordBytes) != 0) changed = true;
    std::memcpy(tables.light(i), bytes, kLightRecordBytes);
  }
  return changed;
}

void CopyLightTableToDialog(const document::COrvaneDoc& doc, CLightPropertyDlg& dialog) {
  CopyLightRecords(doc, dialog.lights, kLightTableSlots - 1);
  dialog.list().Relabel();
}

void WriteLightTable(document::COrvaneDoc& doc, const CLightPropertyDlg& dialog) {
  // Not an undo step, but a change the drawing must be saved for.
  if (WriteLightRecords(doc, dialog.lights, kLightTableSlots - 1)) doc.SetModifiedFlag();
}

void FinishAnglePick(command::CCommand& command, CLightPropertyDlg& dialog, int result) {
  double angle = 0;
  // A measurement that was not completed leaves the field untouched. The target has to be asked
  // for before the flags are cleared, since PickedAngle chooses by them.
  if (commands::draw::TakeMeasurement(result, commands::draw::Measure::kSweepAngle, nullptr, &angle))
    if (double* field = dialog.PickedAngle()) *field = angle;
  // The library's flags stay set here and are cleared by OnInitDialog.
  dialog.pickAngleA = dialog.pickAngleB = 0;
  command.RequestOptionDialog();
}

// ---------------------------------------------------------------------------
// The command.

CLightProperty::CLightProperty() : dialog_(std::make_unique<CLightPropertyDlg>()) {}

CLightProperty::~CLightProperty() {
  // Closing the window while the dialog object is still whole lets its own DestroyWindow run and
  // save the settings.
  if (dialog_->window_exists()) dialog_->DestroyWindow();
}

// Takes the first usable number in record order, then stops at the first later one that is larger.
// Selected lights 5, 3, 9, 12 give 9: 3 is not larger, and 12 is not reached. currentLight changes
// only on success.
bool CLightProperty::FindSelectedLight(const document::COrvaneDoc& doc) {
  const geometry::PrimitiveRecord* records = doc.records();
  int found = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(records, doc.used_count())) {
    const geometry::PrimitiveRecord& head = records[p.index];
    if (head.type() != kLightType || !(head.flag() & geometry::kFlagSelected) || OnHiddenLayer(doc, p.index))
      continue;
    const int number = LightNumberOf(head);
    // Numbers that are no light of the table are passed over.
    if (!UsableNumber(number)) continue;
    if (found == 0) {
      found = number;
    } else if (number > found) {
      found = number;
      break;
    }
  }
  if (found == 0) return false;
  dialog_->currentLight = found;
  return true;
}

void CLightProperty::ClearSelection(document::COrvaneDoc* doc) {
  // A null document is accepted, because AfterDialog and End pass doc_ unchecked.
  if (doc) doc->SelectAll(0, HighLightOn() ? 1 : 0, 1);
}

int CLightProperty::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  view_ = view;
  doc_ = document;
  // Copied before the selection is looked at, so the dialog holds the drawing's lights on either
  // path.
  if (doc_) CopyLightTableToDialog(*doc_, *dialog_);
  // Objects selected beforehand are used at once; without a usable light among them the user is
  // asked to select.
  if (doc_ && doc_->selected_count() > 0) {
    if (FindSelectedLight(*doc_)) {
      RequestOptionDialog();
      return 0;
    }
    platform::ShowMessage(kMessageNoLight, platform::kMbOk);
  }
  RequestSelection();
  return 0;
}

int CLightProperty::End() {
  // Has to come before doc_ is dropped, or there would be no document to clear.
  if (!KeepSelectionOn()) ClearSelection(doc_);
  view_ = nullptr;
  doc_ = nullptr;
  return CCommand::End();
}

int CLightProperty::ShowOptionDialog() {
  dialog_->SetCaption(platform::MessageText(kTitle));
  commands::draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

// A selection counts whatever the result is; result 2 ends the command only when nothing is
// selected. A selection without a usable light is cleared and asked for again.
int CLightProperty::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (doc && doc->selected_count() > 0) {
    if (FindSelectedLight(*doc)) {
      SetView(view);
      SetDocument(doc);
      view_ = view;
      doc_ = doc;
      // A finished selection takes the drawing's table afresh: edits of a
      // cancelled showing are not written by a later OK.
      CopyLightTableToDialog(*doc_, *dialog_);
      RequestOptionDialog();
      return 0;
    }
    platform::ShowMessage(kMessageNoLight, platform::kMbOk);
    ClearSelection(doc);
    RequestSelection();
    return 0;
  }
  if (result == 2) {
    End();
    return 0;
  }
  RequestSelection();
  return 0;
}

void CLightProperty::ApplyLightNumber() {
  if (!doc_) return;
  doc_->SetModifiedFlag();
  doc_->BeginUndoStep();
  // A failed clone costs the undo history, not the edit: the user is told, the history is emptied
  // and the numbers are still written.
  if (doc_->CloneSelectionForEdit() < 0) {
    platform::ShowMessage(kMessageUndoLost, platform::kMbOk);
    doc_->ClearUndo();
  }
  // On the OK path this is within range, as OnOK refuses an unusable number and a pick returns
  // before reaching this method.
  const int number = dialog_->currentLight;
  // Fetched after the clone, so no pointer from before that call is written through.
  geometry::PrimitiveRecord* records = doc_->records();
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(records, doc_->used_count())) {
    geometry::PrimitiveRecord& head = records[p.index];
    if (head.type() != kLightType || !(head.flag() & geometry::kFlagSelected) || OnHiddenLayer(*doc_, p.index))
      continue;
    head.Set<std::uint16_t>(kLightNumberOffset, static_cast<std::uint16_t>(number));
  }
  doc_->CountSelected();
}

// With KeepSel on, one showing ends the command and the selection stays. Otherwise the command
// goes round again with a new selection until it is cancelled.
void CLightProperty::AfterDialog() {
  if (KeepSelectionOn()) {
    End();
    return;
  }
  ClearSelection(doc_);
  RequestSelection();
}

int CLightProperty::OptionDialogClosed(int result) {
  // Tested before the plain OK, so nothing is written to the drawing while an angle is still being
  // picked.
  if (result == 1 && dialog_->PickPending()) {
    commands::draw::RequestMeasure(*this, commands::draw::Measure::kSweepAngle);
    return 0;
  }
  if (result == 1) {
    if (doc_) {
      WriteLightTable(*doc_, *dialog_);
      const int highlight = HighLightOn() ? 1 : 0;
      // The selection is drawn once with 0 under the old numbers and once with 1 under the new
      // ones, so the renumbering has to stay between the two calls.
      doc_->DrawSelection(highlight, 0, 0, document::kR2CopyPen);
      ApplyLightNumber();
      doc_->DrawSelection(highlight, 1, 0, document::kR2CopyPen);
    }
    AfterDialog();
    return 0;
  }
  if (result == 2) AfterDialog();
  return 0;
}

void CLightProperty::OnInputDone(int result, command::CommandView* view) {
  FinishAnglePick(*this, *dialog_, result);
}

}  // namespace render::lights
