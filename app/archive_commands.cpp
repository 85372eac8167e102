#include "app/archive_commands.h"

#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "fileio/archive_library.h"
#include "fileio/archive_save.h"
#include "fileio/drawing_documents.h"
#include "platform/settings_store.h"

namespace {

ArchiveCommandHost* g_host = nullptr;
const fileio::ArchiveLibraryProbe* g_probe = nullptr;

const fileio::ArchiveLibraryProbe& Probe() {
  return g_probe ? *g_probe : fileio::DefaultArchiveLibraryProbe();
}

// The work folder of compressed saving could not be made (or is not ours).
constexpr int kCannotMakeFolder = 0x8012;

}  // namespace

void SetArchiveCommandHost(ArchiveCommandHost* host) { g_host = host; }
ArchiveCommandHost* GetArchiveCommandHost() { return g_host; }
void SetArchiveLibraryProbe(const fileio::ArchiveLibraryProbe* probe) { g_probe = probe; }

// ----- Option dialog.

const ui::DialogTemplate& CompSaveTemplate() {
  static const ui::DialogTemplate kTemplate = [] {
    using K = ui::ControlKind;
    using D = CCompSaveDlg;
    ui::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = "圧縮保存";
    auto add = [&t](K kind, int id, std::string text, unsigned flags = 0) {
      t.controls.push_back({kind, id, std::move(text), "", flags, 0, 0, 0});
    };
    add(K::GroupBegin, -1, "書庫の種類");
    add(K::Radio, D::kLha, "LHA");
    add(K::Radio, D::kZip, "ZIP", ui::kControlSameRow);
    add(K::Radio, D::kCab, "CAB", ui::kControlSameRow);
    add(K::GroupEnd, -1, "");
    add(K::GroupBegin, -1, "保存の種類");
    add(K::Radio, D::kActiveDrawing, "作業中の図面を圧縮保存");
    add(K::Radio, D::kAllDrawings, "現在開かれている図面を全て圧縮保存");
    add(K::GroupEnd, -1, "");
    add(K::Button, 1, "OK", ui::kControlDefault);
    add(K::Button, 2, "ｷｬﾝｾﾙ", ui::kControlSameRow);
    return t;
  }();
  return kTemplate;
}

CCompSaveDlg::CCompSaveDlg() : ui::CCommandDialog(CompSaveTemplate()) {
  place_at_cursor = 0;  // its top-left corner at the cursor
}

void CCompSaveDlg::OnInitDialog() {
  SetEnabled(kLha, true);
  SetEnabled(kZip, true);
  // CAB is reached only by typing a name with "cab" in its extension.
  SetVisible(kCab, false);
  // A kind the program cannot pack is greyed and the other one chosen.
  const fileio::ArchiveLibraryProbe& probe = Probe();
  if (!probe.CanPack(fileio::kArchiveLha)) {
    SetEnabled(kLha, false);
    archive_choice = 1;
  }
  if (!probe.CanPack(fileio::kArchiveZip)) {
    SetEnabled(kZip, false);
    archive_choice = 0;
  }
  SetChecked(kLha, archive_choice == 0);
  SetChecked(kZip, archive_choice == 1);
  SetChecked(kCab, archive_choice == 2);
  SetChecked(kActiveDrawing, save_kind == 0);
  SetChecked(kAllDrawings, save_kind == 1);
}

void CCompSaveDlg::OnControlChanged(int id) {
  // Each group's buttons set its value at once.
  auto choose = [this](std::initializer_list<int> group, int chosen) {
    for (int button : group) SetChecked(button, button == chosen);
  };
  switch (id) {
    case kLha:
    case kZip:
    case kCab:
      if (!Checked(id)) break;
      archive_choice = id - kLha;
      choose({kLha, kZip, kCab}, id);
      break;
    case kActiveDrawing:
    case kAllDrawings:
      if (!Checked(id)) break;
      save_kind = id - kActiveDrawing;
      choose({kActiveDrawing, kAllDrawings}, id);
      break;
    default:
      break;
  }
}

// ----- COMPSAVE.

CCompSave::CCompSave() = default;
CCompSave::~CCompSave() = default;

int CCompSave::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  // Read on every start and never written.
  save_kind_ = platform::AppProfile().GetInt("CompSave", "SaveType", save_kind_);
  if (!dialog_) dialog_ = std::make_unique<CCompSaveDlg>();
  RequestOptionDialog();
  return 0;
}

int CCompSave::ShowOptionDialog() {
  if (!dialog_) return 0;
  dialog_->save_kind = save_kind_;
  dialog_->archive_choice = archive_choice_;
  dialog_->Create(this);
  dialog_->ShowWindow(true);
  return 0;
}

int CCompSave::OptionDialogClosed(int result) {
  // OK (the button or a click in a drawing) saves; the choices are kept
  // for the next run.
  if (result == 1 && dialog_) {
    save_kind_ = dialog_->save_kind;
    archive_choice_ = dialog_->archive_choice;
    SaveIntoArchive(save_kind_, archive_choice_);
  }
  End();
  return 0;
}

void CCompSave::SaveIntoArchive(int save_kind, int archive_choice) {
  COrvaneApp* app = TheApp();
  if (!app || !g_host) return;
  fileio::DrawingDocuments& documents = app->drawing_documents();
  fileio::OpenedDrawing* active = document() ? documents.Find(document()) : nullptr;
  if (!active) return;
  int filter_index = archive_choice + 1;
  std::filesystem::path archive;
  if (!g_host->ChooseArchiveToSave(fileio::DefaultArchiveName(*active->state, archive_choice),
                                   &filter_index, &archive)) {
    return;
  }
  const auto work = fileio::ArchiveWorkFolder(documents.temporary_folder(), "TmpComp");
  if (!work) {
    fileio::ShowArchiveError(kCannotMakeFolder);
    return;
  }
  // The filter entry is the kind unless the typed name's extension names one.
  fileio::ArchivePacker packer(archive, filter_index, *work);
  for (fileio::OpenedDrawing* drawing : fileio::DrawingsToPack(documents, active, save_kind))
    packer.Pack(*drawing);
}

// ----- EXTRLOAD.

int CExtrLoad::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  std::filesystem::path archive;
  COrvaneApp* app = TheApp();
  if (app && g_host && g_host->ChooseArchiveToOpen(&archive))
    app->drawing_documents().frames()->OpenArchive(archive);
  End();
  return 1;
}

void RegisterArchiveCommands() {
  RegisterCommandClass("COMPSAVE", [] { return std::make_unique<CCompSave>(); });
  RegisterCommandClass("EXTRLOAD", [] { return std::make_unique<CExtrLoad>(); });
}
