/*
 * Runs the light library window and the command that can own it. The dialog edits one record,
 * shared by both pages and the preview, and keeps a second copy to tell whether there is a change
 * to save. Clearing the record, clicking a file and closing ask about such a change first, except
 * when the window closes for an angle pick. Optional callbacks repaint the window side. The
 * command keeps its dialog object across a pick: closing with one pending starts a measurement,
 * whose result goes into the record before the dialog is requested again.
 */
#include "render/lights/light_library.h"

#include "commands/draw/option_dialog.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/files/library_files.h"

namespace render::lights {

namespace {
constexpr int kAskDiscard = 48253;
}  // namespace

const ui::DialogTemplate& CLightLibraryDlg::Template() {
  using ui::ControlKind;
  static const ui::DialogTemplate kTemplate{
      kLightLibraryDialog,
      "ライトライブラリ",
      {
          {ControlKind::TabPage, kLightLibraryTabs, std::string(platform::MessageText(48300)), "", 0, 0, 0, 0},
          {ControlKind::TabPage, kLightLibraryTabs, std::string(platform::MessageText(48302)), "", 0, 0, 0, 0},
          {ControlKind::TabEnd, -1, "", "", 0, 0, 0, 0},
          {ControlKind::Button, kLibraryClear, "クリア(&C)", "start a default light", 0, 0, 0, 0},
          {ControlKind::Button, kLibrarySave, "保存(&S)...", "save the light into the selected folder",
           ui::kControlSameRow, 0, 0, 0},
          {ControlKind::Button, kLibraryApply, "ライト設定(&L)...", "hand the selected light to the opener",
           ui::kControlSameRow, 0, 0, 0},
          {ControlKind::Picture, kLibraryPane, "", "the library's folders and files", 0, 50, 12, 0},
      }};
  return kTemplate;
}

CLightLibraryDlg::CLightLibraryDlg()
    : ui::CCommandDialog(Template()),
      page1_(std::make_unique<CLightPage1>(*this)),
      page2_(std::make_unique<CLightPage2>(*this)) {
  place_at_cursor = 0;
}

CLightLibraryDlg::~CLightLibraryDlg() = default;

const char* CLightLibraryDlg::KeyPrefix() const { return mode == 1 ? "Set" : mode == 2 ? "Grid" : ""; }

ui::DialogModel* CLightLibraryDlg::TabPageModel(int tab_id, int index) {
  if (tab_id != kLightLibraryTabs) return nullptr;
  if (index == 0) return page1_.get();
  if (index == 1) return page2_.get();
  return nullptr;
}

// The preview has its own light, so an edit of the record shows only after passing through here;
// with repaint false the light is handed over without a redraw.
void CLightLibraryDlg::UpdatePreview(bool repaint) {
  preview_.light = record;
  if (repaint && repaint_preview) repaint_preview();
}

// The flag has to be set before the button press: CloseHandling then sees the pending pick and
// skips the discard question, so unsaved values stay in the record while the angle is measured.
void CLightLibraryDlg::RequestPick(int angle) {
  (angle == 0 ? pickA : pickB) = 1;
  PressButton(1);
}

void CLightLibraryDlg::ShowRecord() {
  if (page1_->is_open()) page1_->Refresh();
  if (page2_->is_open()) page2_->Refresh();
  UpdatePreview(true);
}

void CLightLibraryDlg::OnInitDialog() {
  pickA = pickB = 0;
  preview_.settings.Read("LightLibrary");
  // Modes 1 and 2 come back where they were; the command's window opens
  // at the cursor with its size.
  window_place.Read("LightLibrary", KeyPrefix(), mode != 0);
  // The pages must be open before ShowRecord below, which passes over a closed page.
  page1_->Open();
  page2_->Open();
  SetItems(kLightLibraryTabs, {std::string(platform::MessageText(48300)), std::string(platform::MessageText(48302))});
  if (tab < 0 || tab > 1) tab = 0;
  SetSelection(kLightLibraryTabs, tab);
  // Only an opener has somewhere to hand a light.
  SetVisible(kLibraryApply, owner != nullptr);
  ShowRecord();
}

void CLightLibraryDlg::OnControlChanged(int id) {
  if (id != kLightLibraryTabs) return;
  tab = Selection(id);
  if (tab < 0 || tab > 1) {
    tab = 0;
    SetSelection(kLightLibraryTabs, 0);
  }
}

void CLightLibraryDlg::OnCommand(int id) {
  switch (id) {
    case kLibraryClear: ClearRecord(); break;
    case kLibrarySave: SaveRecord(record); break;
    case kLibraryApply: ApplyToOwner(); break;
    default: break;
  }
}

void CLightLibraryDlg::OnOK() { CloseHandling(); }
void CLightLibraryDlg::OnCancel() { CloseHandling(); }

void CLightLibraryDlg::CloseHandling() {
  // Only 0 keeps the window open; 1 (unchanged) and -1 (saved or dropped) both go on to close.
  if (!PickPending() && ConfirmDiscard() == 0) return;
  if (owner) {
    owner->CloseLibrary();
    return;
  }
  ui::CCommandDialog::OnOK();
}

void CLightLibraryDlg::DestroyWindow() {
  if (window_exists() || is_open()) {
    // The steps are read from the pages' spin fields, so they are written before the pages end.
    page1_->WriteSteps();
    page2_->WriteSteps();
    preview_.settings.Write("LightLibrary");
    window_place.Write("LightLibrary", KeyPrefix());
    if (page1_->is_open()) page1_->EndDialog(2);
    if (page2_->is_open()) page2_->EndDialog(2);
  }
  if (window_exists()) {
    ui::CCommandDialog::DestroyWindow();
  } else if (is_open()) {
    EndDialog(2);
  }
}

int CLightLibraryDlg::ConfirmDiscard() {
  if (!LightsDiffer(record, saved)) return 1;
  const int answer = platform::ShowMessage(kAskDiscard, platform::kMbYesNoCancel | platform::kMbIconQuestion);
  if (answer == platform::kIdCancel) return 0;
  if (answer == platform::kIdYes && !SaveRecord(record)) return 0;
  // No keeps the values but no longer counts them as a change.
  saved = record;
  // After No the record and the saved copy match, so a second call returns 1 without asking again.
  // ClickFile relies on this when LoadSelectedFile falls back to ClearRecord, which asks too.
  return -1;
}

void CLightLibraryDlg::LoadSelectedFile() {
  const std::filesystem::path path = files.PathOf(selected_file);
  if (path.empty()) {
    ClearRecord();
    return;
  }
  LoadLightLibrary(path, &record, false);
  saved = record;
  ShowRecord();
}

bool CLightLibraryDlg::SaveRecord(const LightRecord& light) {
  if (!files.has_folder()) return false;
  if (!SaveLightLibrary(files.folder(), &light, true)) return false;
  files.AddOrUpdate(light);
  if (refresh_files) refresh_files();
  // The test is on the address, not the contents: saving another light, even an equal one, leaves
  // changes in the record counted as unsaved.
  if (&light == &record) saved = record;
  return true;
}

void CLightLibraryDlg::ClearRecord() {
  if (ConfirmDiscard() == 0) return;
  InitLight(&record);
  // The default light becomes the new reference, so it does not count as a change until it is
  // edited.
  saved = record;
  ShowRecord();
  selected_file = -1;
  if (refresh_files) refresh_files();
}

void CLightLibraryDlg::ApplyToOwner() {
  if (!owner || selected_file < 0) return;
  // The text comes from the file alone; the dialog's record is left as
  // the user has it.
  const std::string text = files.DragText(selected_file);
  if (!text.empty()) owner->ApplyLibraryText(text);
}

bool CLightLibraryDlg::ClickFile(int item) {
  // Asked before the selection moves, so a cancel leaves the selection and the record as they
  // were.
  if (ConfirmDiscard() == 0) return false;
  selected_file = item >= 0 && item < files.size() ? item : -1;
  // Beside the items: deselected, and the record stays.
  if (selected_file >= 0) LoadSelectedFile();
  if (refresh_files) refresh_files();
  return true;
}

void CLightLibraryDlg::ShowFolder(const std::string& folder) {
  files.ShowFolder(folder);
  // The index belonged to the previous folder's list. The record is not touched, so edits survive
  // a change of folder.
  selected_file = -1;
  if (refresh_files) refresh_files();
}

void CLightLibraryDlg::SelectFile(const std::string& file_name) {
  const int item = files.Find(file_name);
  if (item < 0) return;
  selected_file = item;
  LoadSelectedFile();
  if (refresh_files) refresh_files();
}

void CLightLibraryDlg::ResetAndSelect(const std::filesystem::path& folder, const std::string& file) {
  if (reset_and_select) {
    reset_and_select(folder, file);
    return;
  }
  // The folder comes first, because SelectFile searches the list that ShowFolder has just set up.
  ShowFolder(folder.string());
  if (!file.empty()) SelectFile(file);
}

// ---------------------------------------------------------------------------

CLightLibrary::CLightLibrary() : dialog_(std::make_unique<CLightLibraryDlg>()) {}

CLightLibrary::~CLightLibrary() {
  if (dialog_->window_exists()) dialog_->DestroyWindow();
}

int CLightLibrary::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  command::CCommand::Start(view, document, mode);
  // Both copies start as the same default light, so closing without an edit asks nothing.
  InitLight(&dialog_->record);
  dialog_->saved = dialog_->record;
  RequestOptionDialog();
  return 0;
}

int CLightLibrary::ShowOptionDialog() {
  if (!dialog_->Create(this)) return 0;
  dialog_->SetVisible(kLibraryApply, false);
  const std::string path = platform::AppProfile().GetString("LightLibrary", "Path", "");
  if (!path.empty()) dialog_->ResetAndSelect(path, "");
  dialog_->ShowWindow(true);
  return 1;
}

// With a pick pending the command is not ended: it waits for the measurement, and OnInputDone
// continues it. Any other close ends it.
int CLightLibrary::OptionDialogClosed(int result) {
  if (result == 1 && dialog_->PickPending()) {
    commands::draw::RequestMeasure(*this, commands::draw::Measure::kSweepAngle);
    return 0;
  }
  End();
  return 0;
}

void CLightLibrary::OnInputDone(int result, command::CommandView*) {
  double angle = 0;
  if (commands::draw::TakeMeasurement(result, commands::draw::Measure::kSweepAngle, nullptr, &angle)) {
    if (dialog_->pickA) dialog_->record.ConeA = angle;
    else if (dialog_->pickB) dialog_->record.ConeB = angle;
  }
  // Cleared after a failed measurement too, which leaves both angles as they were; the dialog then
  // comes back with the same record.
  dialog_->pickA = dialog_->pickB = 0;
  RequestOptionDialog();
}

}  // namespace render::lights
