#include "fileio/dialogs/comment_dialogs.h"

#include <cstring>

#include "fileio/drawing_documents.h"
#include "fileio/file_formats.h"
#include "fileio/file_hooks.h"
#include "platform/cp932.h"
#include "platform/user_services.h"

namespace fileio {

namespace {

constexpr const char* kSaveFilterExtensions[] = {"mpz", "mpx", "mpw", "mpp", "mdl",
                                                 "dwg", "dxf", "jwc", "sfc", "p21"};

// Reading for the settings only, restored however the read ends.
class SettingsOnlyRead {
 public:
  SettingsOnlyRead() : before_(SessionFlags().settings_only) { SessionFlags().settings_only = true; }
  ~SettingsOnlyRead() { SessionFlags().settings_only = before_; }

 private:
  bool before_;
};

}  // namespace

std::string NameForSaveFilter(const std::string& name, int index) {
  if (index < 1 || index > 10) return name;
  const std::size_t folder_end = name.find_last_of("/\\");
  const std::size_t dot = name.find_last_of('.');
  const bool has_extension =
      dot != std::string::npos && (folder_end == std::string::npos || dot > folder_end);
  return (has_extension ? name.substr(0, dot) : name) + "." + kSaveFilterExtensions[index - 1];
}

void PushRecentTable(RecentTables* tables, const std::string& path) {
  if (path.empty()) return;
  std::size_t k = tables->size() - 1;
  for (std::size_t i = 0; i < tables->size(); ++i) {
    if (platform::EqualsCp932NoCase((*tables)[i], path)) {
      k = i;
      break;
    }
  }
  for (std::size_t i = k; i > 0; --i) (*tables)[i] = (*tables)[i - 1];
  (*tables)[0] = path;
}

std::vector<std::string> SaveOptionsModel::ComboList() const {
  std::vector<std::string> list;
  for (const std::string& entry : recent_)
    if (!entry.empty()) list.push_back(entry);
  return list;
}

void SaveOptionsModel::Browsed(const std::string& path) {
  choice_.table_file = path;
  choice_.conversion_table = true;
}

void SaveOptionsModel::Accept() { PushRecentTable(&recent_, choice_.table_file); }

const ui::DialogTemplate& SaveOptionsTemplate() {
  static const ui::DialogTemplate kTemplate = [] {
    using K = ui::ControlKind;
    namespace c = save_options_control;
    ui::DialogTemplate t;
    t.id = kSaveOptionsDialog;
    t.caption = kSaveOptionsCaption;
    auto add = [&t](K kind, int id, std::string text, unsigned flags = 0, int width = 0) {
      t.controls.push_back({kind, id, std::move(text), "", flags, width, 0, 0});
    };
    add(K::CheckBox, c::kCompatible, "MPZ/MPXのver2/3互換(&3)");
    add(K::Label, -1, "(楕円、寸法線、引出線、シンボルなどの展開)");
    add(K::CheckBox, c::kConversionTable, "属性変換テーブルの使用(&A)");
    add(K::Label, -1, "変換ファイル(&F)：");
    add(K::EditCombo, c::kTableFile, "", 0, 40);
    add(K::Button, c::kEdit, "編集(&E)");
    add(K::Button, c::kBrowse, "参照(&R)", ui::kControlSameRow);
    add(K::CheckBox, c::kContinue, "次回保存時もこの設定を継続(&C)");
    add(K::Button, 1, "OK", ui::kControlDefault);
    add(K::Button, 2, "ｷｬﾝｾﾙ", ui::kControlSameRow);
    return t;
  }();
  return kTemplate;
}

CSaveOptionsDlg::CSaveOptionsDlg(const SaveDialogChoice& choice, const RecentTables& recent,
                                 SaveOptionsServices* services)
    : ui::CCommandDialog(SaveOptionsTemplate()), model_(choice, recent), services_(services) {}

void CSaveOptionsDlg::OnInitDialog() {
  std::vector<std::string> items;
  for (const std::string& entry : model_.ComboList()) items.push_back(platform::Cp932ToUtf8(entry));
  SetItems(save_options_control::kTableFile, std::move(items));
  UpdateData(false);
}

bool CSaveOptionsDlg::ExchangeData(bool save) {
  namespace c = save_options_control;
  SaveDialogChoice& v = model_.choice();
  auto check = [&](int id, bool* value) {
    int on = *value ? 1 : 0;
    ExchangeCheck(save, id, &on);
    *value = on != 0;
  };
  check(c::kCompatible, &v.compatible);
  check(c::kConversionTable, &v.conversion_table);
  check(c::kContinue, &v.continue_options);
  std::string file = platform::Cp932ToUtf8(v.table_file);
  ExchangeText(save, c::kTableFile, &file);
  if (save) v.table_file = platform::Utf8ToCp932(file);
  return true;
}

void CSaveOptionsDlg::OnCommand(int id) {
  namespace c = save_options_control;
  if (id == c::kBrowse) {
    std::string path;
    if (!services_ || !services_->ChooseTableFile(&path)) return;
    UpdateData(true);
    model_.Browsed(platform::Utf8ToCp932(path));
    UpdateData(false);
  } else if (id == c::kEdit) {
    UpdateData(true);
    if (model_.FileToEdit().empty()) {
      platform::ErrorBeep();
      return;
    }
    if (services_) services_->OpenWithAssociatedProgram(platform::Cp932ToUtf8(model_.FileToEdit()));
  }
}

void CSaveOptionsDlg::OnOK() {
  if (!UpdateData(true)) return;
  model_.Accept();
  EndDialog(1);
}

std::optional<std::string> CommentForOpenDialog(const std::filesystem::path& path,
                                                DrawingDocuments* documents) {
  std::error_code error;
  if (!documents || !std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const std::string ext = UpperExtension(path);
  bool native = false;
  for (const char* key : {"MPZ", "MPX", "MPW", "MPP"})
    native = native || ext.find(key) != std::string::npos;
  if (!native) return std::nullopt;
  if (OpenedDrawing* open = documents->FindUserDrawing(path)) return CommentOf(*open->state);
  OpenedDrawing* read;
  {
    // The preview says nothing: a damaged or foreign file just shows no
    // comment, whatever its reader would have reported.
    platform::RecordingUserServices silent;
    platform::ScopedUserServices quiet(&silent);
    SettingsOnlyRead settings_only;
    read = documents->OpenDocumentByPath(path, /*interactive=*/false, /*visible=*/false,
                                         /*add_to_recent=*/false, 0);
  }
  if (!read) return std::nullopt;
  std::string comment = CommentOf(*read->state);
  documents->CloseDrawing(read->doc.get());
  return comment;
}

void OpenCommentModel::SetShow(bool show) { show_ = show; }

const std::string& OpenCommentModel::CurrentChanged(const std::filesystem::path& path) {
  // With the switch off the field is left alone and no drawing is read.
  if (!show_) return text_;
  text_.clear();
  if (auto comment = CommentForOpenDialog(path, documents_)) text_ = *comment;
  return text_;
}

}  // namespace fileio
