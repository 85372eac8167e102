/*
 * Runs the material library window and the command that hosts it. The pages edit one record
 * through the dialog, while `saved` holds a second copy; comparing the two decides whether leaving
 * a material asks first. Loading and clearing change both copies and push the record back into the
 * open pages and the preview. For a length pick the dialog flags the wanted field in `pick` and
 * closes; the command then measures, writes the distance into the record, clears the flags and
 * requests the dialog again. The dialog object therefore has to outlive its window, because the
 * unsaved record stays in it meanwhile.
 */
#include "render/materials/material_library.h"

#include "commands/draw/option_dialog.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/files/library_files.h"

namespace render::materials {

namespace {
constexpr int kAskDiscard = 48453;
constexpr int kTabCaptions[kMaterialLibraryTabCount] = {48400, 48401, 48402, 48403, 48405};
}  // namespace

// Even indexes are widths and odd ones heights, so 3 is the alpha height. The result is null
// outside 0..5, which covers the -1 that FirstPick returns when nothing is requested.
double* LibraryPickedField(MaterialRecord& material, int index) {
  switch (index) {
    case 0: return &material.Texture.TileWidth;
    case 1: return &material.Texture.TileHeight;
    case 2: return &material.Alpha.TileWidth;
    case 3: return &material.Alpha.TileHeight;
    case 4: return &material.Bump.TileWidth;
    case 5: return &material.Bump.TileHeight;
    default: return nullptr;
  }
}

const ui::DialogTemplate& CMaterialLibraryDlg::Template() {
  using ui::ControlKind;
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t{kMaterialLibraryDialog, "材質ライブラリ", {}};
    // The table order is the tab order: entry i has to belong to page(i), and OnInitDialog fills
    // the tab items from the same table.
    for (int id : kTabCaptions)
      t.controls.push_back(
          {ControlKind::TabPage, kMaterialLibraryTabs, std::string(platform::MessageText(id)), "", 0, 0, 0, 0});
    t.controls.push_back({ControlKind::TabEnd, -1, "", "", 0, 0, 0, 0});
    t.controls.push_back({ControlKind::Button, kMatLibraryClear, "クリア(&C)", "start a default material", 0, 0, 0, 0});
    t.controls.push_back({ControlKind::Button, kMatLibrarySave, "保存(&S)...",
                          "save the material into the selected folder", ui::kControlSameRow, 0, 0, 0});
    t.controls.push_back({ControlKind::Button, kMatLibraryApply, "材質設定(&M)...",
                          "hand the selected material to the opener", ui::kControlSameRow, 0, 0, 0});
    t.controls.push_back(
        {ControlKind::Picture, kMatLibraryPane, "", "the library's folders and files", 0, 50, 12, 0});
    return t;
  }();
  return kTemplate;
}

CMaterialLibraryDlg::CMaterialLibraryDlg()
    : ui::CCommandDialog(Template()),
      color_(std::make_unique<CMaterialColorPage>(*this)),
      transparency_(std::make_unique<CMaterialTransparencyPage>(*this)),
      pictures_{std::make_unique<CMaterialPicturePage>(PictureKind::kTexture, *this),
                std::make_unique<CMaterialPicturePage>(PictureKind::kAlpha, *this),
                std::make_unique<CMaterialPicturePage>(PictureKind::kBump, *this)} {
  place_at_cursor = 0;
  // Both copies start out equal, so ConfirmDiscard has nothing to ask about in an untouched
  // library.
  InitMaterial(&record);
  saved = record;
}

CMaterialLibraryDlg::~CMaterialLibraryDlg() = default;

// Any index other than 1..4 gives the colour page, so a caller that cares about bad indexes must
// check the range first, as TabPageModel does.
CMaterialPage& CMaterialLibraryDlg::page(int index) {
  switch (index) {
    case 1: return *transparency_;
    case 2: case 3: case 4: return *pictures_[index - 2];
    default: return *color_;
  }
}

void CMaterialLibraryDlg::SetServices(const MaterialPageServices& services) {
  for (int i = 0; i < kMaterialLibraryTabCount; ++i) {
    MaterialPageServices& s = page(i).services;
    // A service set without a size reader must not wipe the one a page already has: the page
    // installs its default only while it opens.
    const auto size = s.picture_size;
    s = services;
    if (!s.picture_size) s.picture_size = size;
  }
}

// The lowest flagged field wins; OnInputDone fills that one and clears the others with it.
int CMaterialLibraryDlg::FirstPick() const {
  for (int i = 0; i < kMaterialPickFields; ++i)
    if (pick[i]) return i;
  return -1;
}

ui::DialogModel* CMaterialLibraryDlg::TabPageModel(int tab_id, int index) {
  if (tab_id != kMaterialLibraryTabs || index < 0 || index >= kMaterialLibraryTabCount) return nullptr;
  return &page(index);
}

// Tabs 0 and 1 both use the ball, so going from 0 to 1 returns false, while going from 1 to 2
// returns true.
bool CMaterialLibraryDlg::SetPreviewMode() {
  int mode_for_tab = preview::kPreviewBall;
  switch (tab) {
    case 2: mode_for_tab = preview::kPreviewTexture; break;
    case 3: mode_for_tab = preview::kPreviewAlpha; break;
    case 4: mode_for_tab = preview::kPreviewBump; break;
    default: break;
  }
  if (preview_.mode == mode_for_tab) return false;
  preview_.mode = mode_for_tab;
  return true;
}

void CMaterialLibraryDlg::UpdatePreview(bool repaint) {
  // The copy is made even without a repaint, so the next paint, whatever causes it, has the
  // current values.
  preview_.material = record;
  if (repaint && repaint_preview) repaint_preview();
}

void CMaterialLibraryDlg::RequestPick(int index) {
  if (index < 0 || index >= kMaterialPickFields) return;
  // The flag has to be set before the button is pressed: CloseHandling reads it to skip the
  // question, and OptionDialogClosed reads it to start the measurement.
  pick[index] = 1;
  PressButton(1);
}

void CMaterialLibraryDlg::ShowRecord() {
  for (int i = 0; i < kMaterialLibraryTabCount; ++i)
    if (page(i).is_open()) page(i).ShowRecord();
  UpdatePreview(true);
}

void CMaterialLibraryDlg::OnInitDialog() {
  pick.fill(0);
  // Mode 1 comes back where it was; the command's window opens at the
  // cursor with its size.
  window_place.Read("MaterialLibrary", KeyPrefix(), mode != 0);
  // The pages open before ShowRecord runs below, since it skips pages that are not open.
  for (int i = 0; i < kMaterialLibraryTabCount; ++i) page(i).Open();
  std::vector<std::string> captions;
  for (int id : kTabCaptions) captions.emplace_back(platform::MessageText(id));
  SetItems(kMaterialLibraryTabs, std::move(captions));
  if (tab < 0 || tab >= kMaterialLibraryTabCount) tab = 0;
  SetSelection(kMaterialLibraryTabs, tab);
  SetPreviewMode();
  SetVisible(kMatLibraryApply, owner != nullptr);
  ShowRecord();
}

void CMaterialLibraryDlg::OnControlChanged(int id) {
  if (id != kMaterialLibraryTabs) return;
  tab = Selection(id);
  if (tab < 0 || tab >= kMaterialLibraryTabCount) {
    tab = 0;
    SetSelection(kMaterialLibraryTabs, 0);
  }
  // Only a change of the preview's mode repaints it.
  UpdatePreview(SetPreviewMode());
}

void CMaterialLibraryDlg::OnCommand(int id) {
  switch (id) {
    case kMatLibraryClear: ClearRecord(); break;
    case kMatLibrarySave: SaveRecord(record); break;
    case kMatLibraryApply: ApplyToOwner(); break;
    default: break;
  }
}

void CMaterialLibraryDlg::OnOK() { CloseHandling(); }
void CMaterialLibraryDlg::OnCancel() { CloseHandling(); }

// OK and Cancel both end here. A pending pick leaves without the question, because the record
// stays in this object and the window comes back after the measurement. Otherwise a 0 from
// ConfirmDiscard keeps the window open.
void CMaterialLibraryDlg::CloseHandling() {
  if (!PickPending() && ConfirmDiscard() == 0) return;
  if (owner) {
    // The owner destroys the window during this call, so nothing of the dialog is used afterwards.
    owner->CloseLibrary();
    return;
  }
  ui::CCommandDialog::OnOK();
}

void CMaterialLibraryDlg::DestroyWindow() {
  if (window_exists() || is_open()) {
    // The steps are read from the pages' spin fields, so they are written before the pages are
    // ended.
    for (int i = 0; i < kMaterialLibraryTabCount; ++i) page(i).WriteSteps();
    window_place.Write("MaterialLibrary", KeyPrefix());
    for (int i = 0; i < kMaterialLibraryTabCount; ++i)
      if (page(i).is_open()) page(i).EndDialog(2);
  }
  if (window_exists()) {
    ui::CCommandDialog::DestroyWindow();
  } else if (is_open()) {
    EndDialog(2);
  }
}

int CMaterialLibraryDlg::ConfirmDiscard() {
  if (!MaterialsDiffer(record, saved)) return 1;
  const int answer = platform::ShowMessage(kAskDiscard, platform::kMbYesNoCancel | platform::kMbIconQuestion);
  if (answer == platform::kIdCancel) return 0;
  // Yes without a selected folder makes SaveRecord fail; the 0 then stops the caller and the
  // changes stay in the record.
  if (answer == platform::kIdYes && !SaveRecord(record)) return 0;
  // No keeps the values but no longer counts them as a change.
  saved = record;
  return -1;
}

void CMaterialLibraryDlg::LoadSelectedFile() {
  const std::filesystem::path path = files.PathOf(selected_file);
  // ClickFile has already asked by the time it gets here, so the two copies agree and ClearRecord
  // does not ask a second time.
  if (path.empty()) {
    ClearRecord();
    return;
  }
  LoadMaterialLibrary(path, files.folder(), &record, false);
  saved = record;
  ShowRecord();
}

// The file list and the saved copy change only after the file was written, so a failed save still
// counts as an unsaved change.
bool CMaterialLibraryDlg::SaveRecord(const MaterialRecord& material) {
  if (!files.has_folder()) return false;
  if (!SaveMaterialLibrary(files.folder(), &material, true)) return false;
  files.AddOrUpdate(material);
  if (refresh_files) refresh_files();
  // Compared by address, not by content: an equal copy passed in would leave `saved` as it is.
  if (&material == &record) saved = record;
  return true;
}

void CMaterialLibraryDlg::ClearRecord() {
  // The question comes before InitMaterial because a Yes saves the record as it stands.
  if (ConfirmDiscard() == 0) return;
  InitMaterial(&record);
  saved = record;
  ShowRecord();
  selected_file = -1;
  if (refresh_files) refresh_files();
}

void CMaterialLibraryDlg::ApplyToOwner() {
  if (!owner || selected_file < 0) return;
  // The text comes from the file alone; the dialog's record is left as
  // the user has it.
  const std::string text = files.DragText(selected_file);
  if (!text.empty()) owner->ApplyLibraryText(text);
}

bool CMaterialLibraryDlg::ClickFile(int item) {
  if (ConfirmDiscard() == 0) return false;
  // With 3 files, item 2 is selected, while 3 or -1 clears the selection and leaves the record
  // alone.
  selected_file = item >= 0 && item < files.size() ? item : -1;
  if (selected_file >= 0) LoadSelectedFile();
  if (refresh_files) refresh_files();
  return true;
}

void CMaterialLibraryDlg::ShowFolder(const std::string& folder) {
  files.ShowFolder(folder);
  // The index counts within the listed folder and means nothing in another one.
  selected_file = -1;
  if (refresh_files) refresh_files();
}

void CMaterialLibraryDlg::SelectFile(const std::string& file_name) {
  const int item = files.Find(file_name);
  if (item < 0) return;
  selected_file = item;
  LoadSelectedFile();
  if (refresh_files) refresh_files();
}

void CMaterialLibraryDlg::ResetAndSelect(const std::filesystem::path& folder, const std::string& file) {
  // A hook, when set, takes over completely; the plain route below is not run as well.
  if (reset_and_select) {
    reset_and_select(folder, file);
    return;
  }
  ShowFolder(folder.string());
  if (!file.empty()) SelectFile(file);
}

// ---------------------------------------------------------------------------

CMaterialLibrary::CMaterialLibrary() : dialog_(std::make_unique<CMaterialLibraryDlg>()) {}

CMaterialLibrary::~CMaterialLibrary() {
  // The window goes while the pages still exist, since DestroyWindow reads their steps.
  if (dialog_->window_exists()) dialog_->DestroyWindow();
}

int CMaterialLibrary::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  command::CCommand::Start(view, document, mode);
  InitMaterial(&dialog_->record);
  dialog_->saved = dialog_->record;
  RequestOptionDialog();
  return 0;
}

int CMaterialLibrary::ShowOptionDialog() {
  if (!dialog_->Create(this)) return 0;
  dialog_->SetVisible(kMatLibraryApply, false);
  const std::string path = platform::AppProfile().GetString("MaterialLibrary", "Path", "");
  if (!path.empty()) dialog_->ResetAndSelect(path, "");
  dialog_->ShowWindow(true);
  return 1;
}

int CMaterialLibrary::OptionDialogClosed(int result) {
  // A pick returns without End, so the command stays alive to receive the measurement in
  // OnInputDone.
  if (result == 1 && dialog_->PickPending()) {
    commands::draw::RequestMeasure(*this, commands::draw::Measure::kDistance3D);
    return 0;
  }
  End();
  return 0;
}

// For a pick of index 3 and a measured 250, Alpha.TileHeight becomes 250. If no measurement was
// taken the record keeps its values; in both cases the dialog is requested again.
void CMaterialLibrary::OnInputDone(int result, command::CommandView*) {
  double distance = 0;
  // The distance in space goes into the tile size of the first request,
  // never into the sphere pair.
  if (commands::draw::TakeMeasurement(result, commands::draw::Measure::kDistance3D, nullptr, &distance))
    if (double* field = LibraryPickedField(dialog_->record, dialog_->FirstPick())) *field = distance;
  dialog_->pick.fill(0);
  RequestOptionDialog();
}

}  // namespace render::materials
