/*
 * Edits a working copy of the drawing's material table in a tabbed dialog and, on OK, writes it
 * back and gives the current material to the selected primitives. The command asks for a selection
 * when there is none, loads the copy, picks the starting number from the selection and then
 * requests the dialog. The pages reach the copy through the dialog, which is their owner, so list,
 * preview and pages share one current number. A length request closes the dialog as if by OK; the
 * pending pick flags turn that close into a measurement, after which the dialog opens again with
 * its edits intact.
 */
#include "render/materials/material_property.h"

#include <cstring>

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/library/import_dialog.h"
#include "render/lights/light_property.h"
#include "ui/dialog_pump.h"

namespace render::materials {

using lights::HighLightOn;
using lights::KeepSelectionOn;
using lights::OnHiddenLayer;

// Record types that carry a material. Assignment asks this for each record of a primitive, so a
// member of another type keeps its old material even when its head is selected.
bool TakesMaterial(int type) {
  switch (type) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 10: case 18: case 19: case 20: case 22:
    case 32: case 48:
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// The dialog.

const ui::DialogTemplate& CMaterialPropertyDlg::Template() {
  using ui::ControlKind;
  // Built on the first call and shared afterwards, so the message texts for the tab titles are
  // read once here.
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t{kMaterialPropertyDialog, "材質のプロパティ", {}};
    // The order of these ids must match page(): the title at position 3 belongs to the page that
    // page(3) returns. OnInitDialog repeats the same list for the tab items.
    for (int id : {48400, 48401, 48402, 48403, 48405})
      t.controls.push_back({ControlKind::TabPage, kMaterialTabs, std::string(platform::MessageText(id)), "", 0, 0, 0, 0});
    t.controls.push_back({ControlKind::TabEnd, -1, "", "", 0, 0, 0, 0});
    t.controls.push_back({ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0});
    t.controls.push_back({ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", ui::kControlSameRow, 0, 0, 0});
    t.controls.push_back({ControlKind::Button, kMaterialImportButton, "ｲﾝﾎﾟｰﾄ(&I)...",
                          "import materials of another drawing", ui::kControlSameRow, 0, 0, 0});
    t.controls.push_back({ControlKind::Button, kMaterialLibraryButton, "ﾗｲﾌﾞﾗﾘ(&B)...", "the material library",
                          ui::kControlSameRow, 0, 0, 0});
    t.controls.push_back({ControlKind::Picture, kMaterialList, "", "materials 0-200", 0, 40, 6, 0});
    return t;
  }();
  return kTemplate;
}

CMaterialPropertyDlg::CMaterialPropertyDlg()
    : ui::CCommandDialog(Template()),
      color_(std::make_unique<CMaterialColorPage>(*this)),
      transparency_(std::make_unique<CMaterialTransparencyPage>(*this)),
      pictures_{std::make_unique<CMaterialPicturePage>(PictureKind::kTexture, *this),
                std::make_unique<CMaterialPicturePage>(PictureKind::kAlpha, *this),
                std::make_unique<CMaterialPicturePage>(PictureKind::kBump, *this)} {
  place_at_cursor = 0;
  list_.table = materials;
  list_.make_current = [this](int item) { ChooseItem(item); };
  // redraw_item is looked up at the time of the call, so it may be set after construction or left
  // empty.
  list_.redraw = [this](int item) {
    if (redraw_item) redraw_item(item);
  };
  list_.Relabel();
}

CMaterialPropertyDlg::~CMaterialPropertyDlg() = default;

// Tabs 2 to 4 map to pictures_[0] to pictures_[2], so tab 3 gives the alpha page. Any other number
// falls back to the colour page, which makes the result valid for every input.
CMaterialPage& CMaterialPropertyDlg::page(int tab) {
  switch (tab) {
    case 1: return *transparency_;
    case 2: case 3: case 4: return *pictures_[tab - 2];
    default: return *color_;
  }
}

void CMaterialPropertyDlg::SetServices(const MaterialPageServices& services) {
  for (int tab = 0; tab < kMaterialTabCount; ++tab) {
    MaterialPageServices& s = page(tab).services;
    // Each page's own picture reader is kept aside, because the assignment would replace it with
    // an empty function when the caller sets none.
    const auto size = s.picture_size;
    s = services;
    if (!s.picture_size) s.picture_size = size;
  }
}

int CMaterialPropertyDlg::FirstPick() const {
  for (int i = 0; i < kMaterialPickFields; ++i)
    if (pick[i]) return i;
  return -1;
}

int CMaterialPropertyDlg::FirstLibraryPick() const {
  for (int i = 0; i < kMaterialPickFields; ++i)
    if (libraryPick[i]) return i;
  return -1;
}

// A pick made in the library takes precedence. Its window is closed by the time the length
// arrives, so the value goes into the record kept by the library host rather than into the table.
double* CMaterialPropertyDlg::PickedLength() {
  if (FirstLibraryPick() >= 0) return LibraryPickedField(library_host_.saved_record, FirstLibraryPick());
  MaterialRecord* m = EditedMaterial();
  return m ? PickedField(*m, FirstPick()) : nullptr;
}

ui::DialogModel* CMaterialPropertyDlg::TabPageModel(int tab_id, int index) {
  if (tab_id != kMaterialTabs || index < 0 || index >= kMaterialTabCount) return nullptr;
  return &page(index);
}

// The pointer leads into the dialog's own table, so page edits do not touch the document before
// OK. Null for a number outside the stored range.
MaterialRecord* CMaterialPropertyDlg::EditedMaterial() {
  return currentMaterial >= 0 && currentMaterial <= kLastStoredMaterial ? &materials[currentMaterial] : nullptr;
}

void CMaterialPropertyDlg::UpdatePreview(bool repaint) {
  switch (current_tab_) {
    case 2: preview_.mode = preview::kPreviewTexture; break;
    case 3: preview_.mode = preview::kPreviewAlpha; break;
    case 4: preview_.mode = preview::kPreviewBump; break;
    default: preview_.mode = preview::kPreviewBall; break;
  }
  const MaterialRecord* m = EditedMaterial();
  // The preview holds a copy, so a change to the material shows only after another call. Without a
  // material a default record is drawn.
  preview_.material = m ? *m : MaterialRecord{};
  if (repaint && repaint_preview) repaint_preview();
}

void CMaterialPropertyDlg::RequestPick(int index) {
  if (index < 0 || index >= kMaterialPickFields) return;
  // The flag must be set before OK is pressed, since OptionDialogClosed uses it to tell a pick
  // from a real OK. Index 3, for example, is the alpha height: kind 1 times 2, plus 1.
  pick[index] = 1;
  PressButton(1);
}

void CMaterialPropertyDlg::MaterialLabelChanged() {
  list_.Relabel(currentMaterial);
  if (redraw_item) redraw_item(currentMaterial);
}

void CMaterialPropertyDlg::MaterialIconStale() {
  list_.MarkStale(currentMaterial);
  if (redraw_item) redraw_item(currentMaterial);
}

void CMaterialPropertyDlg::ShowCurrentInList() {
  selected_item_ = currentMaterial;
  if (show_item) show_item(selected_item_);
}

// Selecting in the list goes through the visible page's number field, the same path as typing a
// number there.
void CMaterialPropertyDlg::ChooseItem(int item) {
  if (item < 0 || item >= library::MaterialListModel::kItems) return;
  selected_item_ = item;
  page(current_tab_).ShowNumber(item);
}

void CMaterialPropertyDlg::OnInitDialog() {
  // Flags from the previous round end here. The library's flags have to last until the measured
  // length is stored, and OnInputDone clears only the dialog's own.
  pick.fill(0);
  libraryPick.fill(0);
  window_place.Read("MaterialProperty");
  // The pages must be open before ShowTab fills the controls of one of them.
  for (int tab = 0; tab < kMaterialTabCount; ++tab) page(tab).Open();
  list_.Relabel();
  std::vector<std::string> tabs;
  for (int id : {48400, 48401, 48402, 48403, 48405}) tabs.emplace_back(platform::MessageText(id));
  SetItems(kMaterialTabs, std::move(tabs));
  // The tab is not reset, so after a measurement the dialog comes back on the page that asked for
  // it.
  if (current_tab_ < 0 || current_tab_ >= kMaterialTabCount) current_tab_ = 0;
  SetSelection(kMaterialTabs, current_tab_);
  ShowTab();
  if (platform::AppProfile().GetInt("MaterialProperty", "Library", 0) != 0) OpenLibrary();
}

void CMaterialPropertyDlg::OnCommand(int id) {
  if (id == kMaterialImportButton) ImportMaterials();
  if (id == kMaterialLibraryButton) OpenLibrary();
}

void CMaterialPropertyDlg::OpenLibrary() {
  library_host_.Open(
      1, this, [this](CMaterialLibraryDlg& library) { library.SetServices(color_->services); }, InitMaterial);
}

void CMaterialPropertyDlg::CloseLibrary() { CloseLibraryWindow(true); }

void CMaterialPropertyDlg::CloseLibraryWindow(bool press_ok_for_pick) {
  if (CMaterialLibraryDlg* library = library_host_.library())
    if (library->PickPending()) libraryPick = library->pick;
  // The library's "図面" closes it and this dialog for the points.
  if (library_host_.Close() && press_ok_for_pick) PressButton(1);
}

void CMaterialPropertyDlg::ApplyLibraryText(const std::string& text) {
  const int item = selected_item_;
  if (item < 0 || item >= library::MaterialListModel::kItems) return;
  // If the text is not accepted, list, page and preview stay as they were.
  if (!library::PasteMaterialText(materials, item, text)) return;
  list_.Relabel(item);
  list_.MarkStale(item);
  if (redraw_item) redraw_item(item);
  ChooseItem(item);
  if (item == currentMaterial) UpdatePreview(true);
}

void CMaterialPropertyDlg::ImportMaterials() {
  if (!library::RunMaterialImport(materials)) return;
  list_.Relabel();  // labels and every icon made again
  if (redraw_item)
    for (int item = 0; item < library::MaterialListModel::kItems; ++item) redraw_item(item);
  // The import may have replaced the current material, so page and preview are filled again.
  ShowTab();
}

// The number is shown again even if unchanged, because the page now in front may still hold values
// from before edits on another tab. The preview mode follows current_tab_, so that must be set
// first.
void CMaterialPropertyDlg::ShowTab() {
  page(current_tab_).ShowNumber(currentMaterial);
  UpdatePreview(true);
}

void CMaterialPropertyDlg::OnControlChanged(int id) {
  if (id != kMaterialTabs) return;
  current_tab_ = Selection(id);
  if (current_tab_ < 0 || current_tab_ >= kMaterialTabCount) {
    current_tab_ = 0;
    SetSelection(kMaterialTabs, 0);
  }
  ShowTab();
}

void CMaterialPropertyDlg::DestroyWindow() {
  if (window_exists()) {
    // Written before the library is closed, while open() still tells its state. A pending library
    // pick also counts as open, so the library returns with the dialog after the measurement.
    platform::AppProfile().WriteInt("MaterialProperty", "Library", library_host_.open() || FirstLibraryPick() >= 0 ? 1 : 0);
    // No OK is pressed here, since the dialog is already closing.
    CloseLibraryWindow(false);
    window_place.Write("MaterialProperty");
    for (int tab = 0; tab < kMaterialTabCount; ++tab) {
      page(tab).WriteSteps();
      if (page(tab).is_open()) page(tab).EndDialog(2);
    }
  }
  ui::CCommandDialog::DestroyWindow();
}

// ---------------------------------------------------------------------------
// The command.

CMaterialProperty::CMaterialProperty() : dialog_(std::make_unique<CMaterialPropertyDlg>()) {}

CMaterialProperty::~CMaterialProperty() {
  // Closing the window while the dialog object is still whole lets its DestroyWindow store the
  // settings and shut the library and pages.
  if (dialog_->window_exists()) dialog_->DestroyWindow();
}

// Copies the document's records into the dialog and replaces whatever a cancelled round left
// there. It is not called after a measurement, as that would discard the edits in progress.
void CMaterialProperty::TakeTable() {
  if (!doc_) return;
  const document::RenderTables& tables = doc_->reference_expansion().tables;
  for (int i = 0; i < kMaterialTableSlots; ++i)
    dialog_->materials[i] = RecordFromBytes<MaterialRecord>(tables.material(i));
  dialog_->list().Relabel();
}

// The first selected primitive on a visible layer decides. With materials 5 and 9 selected in that
// order the dialog starts at 5, and an unchanged OK gives both 5. With no such primitive it starts
// at 0.
void CMaterialProperty::FindSelectionMaterial(const document::COrvaneDoc& doc) {
  const geometry::PrimitiveRecord* records = doc.records();
  dialog_->currentMaterial = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(records, doc.used_count())) {
    const geometry::PrimitiveRecord& head = records[p.index];
    if (!(head.flag() & geometry::kFlagSelected) || OnHiddenLayer(doc, p.index)) continue;
    // A material number beyond the table's 200 is no material the dialog
    // offers: the base material stands in.
    dialog_->currentMaterial = head.material() <= kLastStoredMaterial ? head.material() : 0;
    return;
  }
}

int CMaterialProperty::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  view_ = view;
  doc_ = document;
  TakeTable();
  if (doc_ && doc_->selected_count() > 0) {
    FindSelectionMaterial(*doc_);
    RequestOptionDialog();
  } else {
    RequestSelection();
  }
  return 0;
}

int CMaterialProperty::End() {
  if (!KeepSelectionOn() && doc_) doc_->SelectAll(0, HighLightOn() ? 1 : 0, 1);
  view_ = nullptr;
  doc_ = nullptr;
  return CCommand::End();
}

int CMaterialProperty::ShowOptionDialog() {
  commands::draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CMaterialProperty::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  // A selection counts more than the result code: result 2 ends the command only when nothing is
  // selected, and any other empty result asks again.
  if (doc && doc->selected_count() > 0) {
    SetView(view);
    SetDocument(doc);
    view_ = view;
    doc_ = doc;
    TakeTable();
    FindSelectionMaterial(*doc);
    RequestOptionDialog();
    return 0;
  }
  if (result == 2) {
    End();
    return 0;
  }
  RequestSelection();
  return 0;
}

void CMaterialProperty::AssignMaterialToSelection() {
  if (!doc_) return;
  doc_->SetModifiedFlag();
  doc_->BeginUndoStep();
  // A failed clone does not stop the assignment: the user is told, the undo data is cleared and
  // the change goes ahead.
  if (doc_->CloneSelectionForEdit() < 0) {
    platform::ShowMessage(kMessageUndoLost, platform::kMbOk);
    doc_->ClearUndo();
  }
  const std::uint8_t material = static_cast<std::uint8_t>(dialog_->currentMaterial);
  // Records and count are fetched after the clone, so the walk sees the state it left behind.
  geometry::PrimitiveRecord* records = doc_->records();
  const int used = doc_->used_count();
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(records, used)) {
    if (!(records[p.index].flag() & geometry::kFlagSelected) || OnHiddenLayer(*doc_, p.index)) continue;
    // The head and its member records, within the walk's bound.
    for (int i = p.index; i < p.index + p.count; ++i)
      if (TakesMaterial(records[i].type())) records[i].set_material(material);
  }
  doc_->CountSelected();
}

// With the selection kept the command ends, as asking again would find the same objects. Otherwise
// the selection is dropped and the next one requested, so the command repeats.
void CMaterialProperty::AfterDialog() {
  if (KeepSelectionOn()) {
    End();
    return;
  }
  if (doc_) doc_->SelectAll(0, HighLightOn() ? 1 : 0, 1);
  RequestSelection();
}

int CMaterialProperty::OptionDialogClosed(int result) {
  // Tested before the plain OK, so a pick stores nothing in the document; the edits wait in the
  // dialog's table.
  if (result == 1 && dialog_->PickPending()) {
    commands::draw::RequestMeasure(*this, commands::draw::Measure::kDistance3D);
    return 0;
  }
  if (result == 1) {
    if (doc_) {
      document::RenderTables& tables = doc_->reference_expansion().tables;
      // The whole table is stored, so materials edited under other numbers are kept too, not just
      // the one being assigned.
      for (int i = 0; i < kMaterialTableSlots; ++i) RecordToBytes(dialog_->materials[i], tables.material(i));
      AssignMaterialToSelection();
    }
    AfterDialog();
    return 0;
  }
  if (result == 2) AfterDialog();
  return 0;
}

void CMaterialProperty::OnInputDone(int result, command::CommandView* view) {
  double distance = 0;
  // The raw distance in space: the picture sizes are drawing lengths.
  if (commands::draw::TakeMeasurement(result, commands::draw::Measure::kDistance3D, nullptr, &distance)) {
    if (double* field = dialog_->PickedLength()) *field = distance;
  }
  // Cleared only after PickedLength has used the flags to find its field. A cancelled measurement
  // leaves the old length, and the dialog opens again either way.
  dialog_->pick.fill(0);
  RequestOptionDialog();
}

}  // namespace render::materials
