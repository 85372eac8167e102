#include "app/jump_command.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <system_error>

#include "app/command_dispatch.h"
#include "app/jump_dialogs.h"
#include "app/jump_links.h"
#include "app/orvane_app.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "document/orvane_doc.h"
#include "document/text_edit.h"
#include "fileio/document_file.h"
#include "fileio/drawing_documents.h"
#include "fileio/new_drawing.h"
#include "fileio/save_commands.h"
#include "geometry/primitive_record.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/sound.h"
#include "platform/user_services.h"
#include "text/string_utils.h"
#include "text/text_string.h"

namespace app {

namespace {

constexpr int kPromptPickText = 40200;
constexpr int kJumpListMenu = 40202;
constexpr int kMsgCreateMissing = 40206;
constexpr int kMsgSaveCurrent = 40207;

JumpServices*& ServicesSlot() {
  static JumpServices quiet;
  static JumpServices* services = &quiet;
  return services;
}

AppSettings* Settings() {
  COrvaneApp* app = TheApp();
  return app ? &app->settings : nullptr;
}

bool IsTextRecord(const geometry::PrimitiveRecord& record) {
  return record.type() == geometry::OBJ_TEXT || record.type() == geometry::OBJ_NUMTEXT;
}

// The application's document set.
class AppJumpDrawings : public JumpDrawings {
 public:
  explicit AppJumpDrawings(COrvaneApp& app) : app_(app) {}
  document::COrvaneDoc* ActiveDrawing() override { return app_.ActiveCommandDocument(); }
  std::filesystem::path PathOf(document::COrvaneDoc* doc) override {
    fileio::OpenedDrawing* drawing = app_.drawing_documents().Find(doc);
    return drawing && drawing->state ? drawing->state->path : std::filesystem::path();
  }
  bool Open(const std::filesystem::path& path) override {
    return app_.OpenDocumentFile(path) != nullptr;
  }
  bool CreateNew(const std::filesystem::path& path) override {
    auto held = std::make_unique<fileio::OpenedDrawing>();
    held->visible = true;
    if (!fileio::NewDrawing(held->doc.get(), held->state.get())) return false;
    held->state->path = path;
    held->state->title = path.filename().string();
    fileio::DrawingDocuments& documents = app_.drawing_documents();
    fileio::OpenedDrawing* adopted = documents.Adopt(std::move(held));
    if (!adopted) return false;
    documents.frames()->ShowDrawing(*adopted);
    return true;
  }
  bool Save(document::COrvaneDoc* doc) override {
    fileio::OpenedDrawing* drawing = app_.drawing_documents().Find(doc);
    return drawing && fileio::OnFileSave(doc, drawing->state.get());
  }
  void Close(document::COrvaneDoc* doc) override {
    doc->SetModifiedFlag(false);
    app_.drawing_documents().CloseDrawing(doc);
  }

 private:
  COrvaneApp& app_;
};

// The exact command a confirmation shows: each word on its own line.
std::string DescribeCommand(const std::string& program, const std::vector<std::string>& arguments) {
  std::string text = program;
  for (const std::string& argument : arguments) text += "\n  " + argument;
  return text;
}

}  // namespace

JumpServices& TheJumpServices() { return *ServicesSlot(); }

void SetJumpServices(JumpServices* services) {
  static JumpServices quiet;
  ServicesSlot() = services ? services : &quiet;
}

std::unique_ptr<JumpDrawings> ApplicationJumpDrawings(COrvaneApp& app) {
  return std::make_unique<AppJumpDrawings>(app);
}

bool IsVoiceFolder(const std::filesystem::path& folder) {
  std::ifstream probe(folder / "0.wav", std::ios::binary);
  return probe.good();
}

void KeyEchoSound(std::string_view cp932, const std::filesystem::path& folder,
                  const JumpServices& services) {
  platform::SoundService& sound = platform::Sound();
  for (unsigned char c : cp932) {
    if (services.EscapeHeld()) break;
    std::filesystem::path file = folder / (KeyEchoFileName(c) + ".wav");
    if (!std::ifstream(file, std::ios::binary).good()) file = folder / "blank.wav";
    sound.PlaySync(file.string());
  }
  sound.Stop();
}

CJump::CJump() : dialog_(std::make_unique<CJumpListDlg>(*this)) {}
CJump::~CJump() = default;

JumpDrawings& CJump::drawings() {
  if (!drawings_) drawings_ = ApplicationJumpDrawings(*TheApp());
  return *drawings_;
}

int CJump::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  pick_document_ = document;
  const AppSettings* settings = Settings();
  if (settings && settings->RClickMenu) {
    RequestOptionDialog();
    return 0;
  }
  if (view)
    BeginStep();
  else
    End();
  return 0;
}

int CJump::End() {
  if (dialog_ && dialog_->window_exists()) dialog_->DestroyWindow();
  return CCommand::End();
}

int CJump::ShowOptionDialog() {
  dialog_->Create(this);
  dialog_->ShowWindow(true);
  return 0;
}

int CJump::OptionDialogClosed(int result) {
  namespace jc = jump_control;
  if (result != 1) {
    End();
    return 0;
  }
  const int button = dialog_->last_button;
  switch (button) {
    case jc::kReadList:
      ReadJumpList();
      break;
    case jc::kWriteList:
      WriteJumpList();
      break;
    case jc::kOpen:
      OpenJumpTarget(dialog_->last_path);
      break;
    case jc::kPrevious:
      JumpRelative(-1);
      break;
    case jc::kNext:
      JumpRelative(+1);
      break;
    default: {
      // 指示: a text is picked in the active drawing window.
      COrvaneApp* app = TheApp();
      command::CommandView* active = app ? app->ActiveCommandView() : nullptr;
      if (!active) {
        End();
        return 0;
      }
      SetView(active);
      pick_document_ = active->Document();
      BeginStep();
      return 0;
    }
  }
  RequestOptionDialog();
  return 0;
}

void CJump::ReadJumpList() {
  COrvaneApp* app = TheApp();
  if (!app) return;
  platform::Profile& profile = app->profile();
  const std::string folder =
      profile.GetString("Jump", "JumpfilePath", profile.GetString("General", "FilePath", ""));
  const std::string chosen = TheJumpServices().ChooseJumpListFile(false, folder);
  if (chosen.empty()) return;
  std::string bytes;
  if (!platform::ReadWholeFile(chosen, &bytes)) return;
  app->ClearJumpList();
  list_path_ = chosen;
  ReadJumpListText(
      bytes,
      [app](const std::string& path, std::uint32_t value) { return app->AddJumpEntry(path, value); },
      platform::DefaultPathMapper());
  profile.WriteString("Jump", "JumpfilePath", std::filesystem::path(chosen).parent_path().string());
}

void CJump::WriteJumpList() {
  COrvaneApp* app = TheApp();
  if (!app) return;
  platform::Profile& profile = app->profile();
  const std::string folder =
      profile.GetString("Jump", "JumpfilePath", profile.GetString("General", "FilePath", ""));
  const std::string chosen = TheJumpServices().ChooseJumpListFile(true, folder);
  if (chosen.empty()) return;
  std::string error;
  if (!platform::WriteFileAtomically(chosen, JumpListFileText(app->jump_list(), platform::DefaultPathMapper()),
                                     &error)) {
    platform::UserServices().MessageBox(chosen + "\n" + error, "", platform::kMbOk | platform::kMbIconExclamation);
    return;
  }
  list_path_ = chosen;
  profile.WriteString("Jump", "JumpfilePath", std::filesystem::path(chosen).parent_path().string());
}

void CJump::BeginStep() {
  InitInputRequest(&input_);
  input_.input_kind = command::kKindSelect;
  input_.prompt = command::PromptText(kPromptPickText);
  StartInput(&input_);
}

void CJump::DialogOrEnd() {
  const AppSettings* settings = Settings();
  if (settings && settings->RClickMenu)
    RequestOptionDialog();
  else
    End();
}

void CJump::OnPoint(command::CommandView* view) {
  const bool ctrl = (input_.flags & command::kFlagCtrl) != 0;
  const bool shift = (input_.flags & command::kFlagShift) != 0;
  if (input_.button == 0 && input_.key == 0) {
    // A choice of the list menu.
    const int choice = menu_choice;
    menu_choice = -1;
    if (choice == 0) JumpRelative(-1);
    if (choice == 1) JumpRelative(+1);
    if (choice == 3) {
      RequestOptionDialog();
      return;
    }
    BeginStep();
    return;
  }
  if (input_.button == 2 || input_.key == command::kKeyEscape) {
    if ((!shift && !ctrl) || !view) return DialogOrEnd();
    ShowListMenu(view->ClientToScreen(input_.cursor), platform::MessageText(kJumpListMenu));
    BeginStep();
    return;
  }
  if (input_.button != 1 || !view) return BeginStep();
  SetView(view);
  pick_document_ = view->Document();
  command::CommandPicks* picks = view->Picks();
  int index = picks ? picks->PickText({input_.world.x, input_.world.y}) : -1;
  if (pick_document_ && (index < 0 || index >= pick_document_->used_count() ||
                         !IsTextRecord(*pick_document_->RecordAt(index))))
    index = -1;
  if (ctrl) {
    // Reads the picked text aloud.
    std::string raw;
    if (index >= 0 && pick_document_ &&
        text::GetTextStringRaw(pick_document_->RecordAt(index),
                               pick_document_->used_count() - index, &raw) > 0) {
      std::filesystem::path folder = voice_folder_;
      if (folder.empty()) {
        const std::filesystem::path program(TheApp()->host().ProgramFilePath());
        folder = program.parent_path() / "wav";
      }
      if (IsVoiceFolder(folder)) {
        std::string half;
        text::ToHalfWidth(raw, &half);
        KeyEchoSound(half, folder, TheJumpServices());
      }
    }
    return BeginStep();
  }
  if (JumpFromText(index) == 0) return BeginStep();
  DialogOrEnd();
}

std::filesystem::path CJump::DrawingFolder() {
  if (!pick_document_) return {};
  return drawings().PathOf(pick_document_).parent_path();
}

int CJump::JumpFromText(int index) {
  if (!view()) return -1;
  document::COrvaneDoc* doc = pick_document_ ? pick_document_ : document();
  if (!doc) return -1;
  pick_document_ = doc;
  const std::filesystem::path drawing_path = drawings().PathOf(doc);
  std::string extension = drawing_path.extension().string();
  if (extension.empty()) extension = ".mpz";
  std::string raw;
  if (index < 0 || doc->selected_count() > 0) {
    if (document::FindNextSelectedText(*doc, &raw, 0, -1, false, false) < 0) {
      platform::ErrorBeep();
      return 0;
    }
  } else {
    text::GetTextStringRaw(doc->RecordAt(index), doc->used_count() - index, &raw);
  }
  if (raw.empty()) {
    platform::ErrorBeep();
    return 0;
  }
  const std::string text = platform::Cp932ToUtf8(raw);
  if (IsAddressLink(text)) {
    TheJumpServices().OpenWithDesktop(text);
    return 1;
  }
  if (text.front() == '{') {
    RunCommandString(text);
    return 1;
  }
  const std::filesystem::path folder = drawing_path.parent_path();
  // One drawing a line (or between tabs), split while the text is CP932.
  for (const std::string& raw_piece :
       text::SplitStringFixed(raw, std::numeric_limits<std::size_t>::max(), "\n\r\t")) {
    std::string piece = platform::Cp932ToUtf8(raw_piece);
    if (platform::StoredExtension(piece).empty()) piece += extension;
    const std::optional<std::filesystem::path> local =
        platform::DefaultPathMapper().ToLocal(piece, folder);
    if (!local) return 1;
    if (OpenJumpTarget(*local) == 1) return 1;
  }
  return 0;
}

int CJump::RunCommandString(std::string_view text) {
  const std::optional<CommandString> command = ParseCommandString(text);
  if (!command) return 1;
  if (command->kind == CommandString::Kind::kOpen)
    return ShellOpen(command->target, command->parameters);
  std::vector<std::string> words = SplitCommandLine(command->target);
  if (words.empty()) return 1;
  std::string program = words.front();
  words.erase(words.begin());
  // A program named by a path is found through the drawing's folder and
  // the mapped drives; a bare name is looked up as the system does.
  if (program.find('\\') != std::string::npos || program.find('/') != std::string::npos ||
      program.find(':') != std::string::npos) {
    const auto local = platform::DefaultPathMapper().ToLocal(program, DrawingFolder());
    if (!local) return 1;
    program = local->string();
  }
  ConfirmAndStart(program, words);
  return 0;
}

int CJump::ConfirmAndStart(const std::string& program, const std::vector<std::string>& arguments) {
  const std::string question =
      "図面の文字が次のプログラムを実行しようとしています。実行しますか？\n\n" +
      DescribeCommand(program, arguments);
  if (platform::UserServices().MessageBox(question, "", platform::kMbYesNo |
                                                             platform::kMbIconExclamation |
                                                             platform::kMbDefButton2) !=
      platform::kIdYes)
    return 1;
  TheJumpServices().StartProgram(program, arguments, DrawingFolder());
  return 1;
}

int CJump::ShellOpen(std::string_view target, std::string_view parameters) {
  std::string lower(target);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.find("http://") != std::string::npos || lower.find("ftp://") != std::string::npos) {
    // The opener takes an address alone; parameters cannot pass through it.
    TheJumpServices().OpenWithDesktop(std::string(target));
    return 1;
  }
  const auto local = platform::DefaultPathMapper().ToLocal(target, DrawingFolder());
  if (!local || local->filename().empty() || local->extension().empty()) return 1;
  if (IsProgramFile(*local)) return ConfirmAndStart(local->string(), SplitCommandLine(parameters));
  TheJumpServices().OpenWithDesktop(local->string());
  return 1;
}

void CJump::SaveAndCloseActive() {
  const AppSettings* settings = Settings();
  document::COrvaneDoc* active = drawings().ActiveDrawing();
  if (!settings || !active) return;
  if (settings->SaveDocument == 1) {
    if (platform::ShowMessage(kMsgSaveCurrent, platform::kMbYesNo | platform::kMbIconQuestion) !=
        platform::kIdNo)
      drawings().Save(active);
  } else if (settings->SaveDocument == 2) {
    drawings().Save(active);
  }
  if (settings->CloseCurrentFile) {
    if (active == pick_document_) pick_document_ = nullptr;
    drawings().Close(active);
  }
}

int CJump::OpenJumpTarget(std::filesystem::path path) {
  const AppSettings* settings = Settings();
  const int create = settings ? settings->CreateNewFile : 0;
  COrvaneApp* app = TheApp();
  if (ResolveJumpPath(&path) == 1) {
    if (create == 1) {
      if (platform::ShowMessage(kMsgCreateMissing, platform::kMbYesNo | platform::kMbIconQuestion) ==
          platform::kIdNo)
        return 2;
    } else if (create != 2) {
      platform::ErrorBeep();
      return 1;
    }
    SaveAndCloseActive();
    if (!drawings().CreateNew(path)) return 1;
    if (app) app->AddJumpEntry(path.string(), 0);
    return 0;
  }
  if (!IsJumpDrawingFile(path)) return ShellOpen(path.string(), {});
  SaveAndCloseActive();
  if (!drawings().Open(path)) return 1;
  if (app) app->AddJumpEntry(path.string(), 0);
  return 0;
}

int CJump::JumpRelative(int step) {
  COrvaneApp* app = TheApp();
  if (!app || app->jump_list().count() == 0) return 1;
  int index = app->jump_list().current() + step;
  index = std::max(0, std::min(index, app->jump_list().count() - 1));
  std::string path;
  std::uint32_t value = 0;
  if (app->GetJumpEntry(index, &path, 4096, &value) < 0) return 1;
  return OpenJumpTarget(path);
}

void RegisterJumpCommand() {
  RegisterCommandClass("JUMP", [] { return std::make_unique<CJump>(); });
}

}  // namespace app
