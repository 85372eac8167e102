// The rules of the file dialogs that show a drawing's comment: the save
// dialog (comment, file type that renames the typed name, save options with
// the recent conversion tables) and the open dialog (the comment of the
// drawing under the cursor). The widgets (qt/comment_file_dialogs.h) only
// show what these decide.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fileio/document_file.h"
#include "fileio/save_commands.h"
#include "ui/command_dialog.h"

namespace fileio {

class DrawingDocuments;

// Control ids.
inline constexpr int kSaveCommentEdit = 1470;
inline constexpr int kSaveOptionsButton = 2017;
inline constexpr int kOpenShowCommentCheck = 1470;
inline constexpr int kOpenCommentField = 1512;
inline constexpr int kSaveOptionsDialog = 533;
namespace save_options_control {
inline constexpr int kCompatible = 1673;
inline constexpr int kConversionTable = 1672;
inline constexpr int kTableFile = 2015;
inline constexpr int kEdit = 2016;
inline constexpr int kBrowse = 2014;
inline constexpr int kContinue = 1035;
}  // namespace save_options_control

inline constexpr char kSaveCommentLabel[] = "コメント(&C)：";
inline constexpr char kSaveOptionsButtonText[] = "オプション(&O)...";
inline constexpr char kShowCommentText[] = "ｺﾒﾝﾄ表示(&M)";
inline constexpr char kSaveOptionsCaption[] = "保存のオプション";
inline constexpr int kIniFilterMessage = 40252;
inline constexpr int kOpenFilterMessage = 40002;

// The file name after the user chose save filter entry `index`: entries 1-10
// ("mpz", "mpx", "mpw", "mpp", "mdl", "dwg", "dxf", "jwc", "sfc", "p21")
// replace the name's extension (or add one); other entries change nothing.
std::string NameForSaveFilter(const std::string& name, int index);

// The recent conversion tables, most recent first ("Save"/
// "AttribTableFileName0-9").
using RecentTables = std::array<std::string, 10>;

// Moves `path` to the front: a listed one (compared case-insensitively)
// leaves its place, otherwise the oldest drops out. An empty path changes
// nothing.
void PushRecentTable(RecentTables* tables, const std::string& path);

// The save options dialog's values and buttons.
class SaveOptionsModel {
 public:
  SaveOptionsModel(const SaveDialogChoice& choice, const RecentTables& recent)
      : choice_(choice), recent_(recent) {}

  const SaveDialogChoice& choice() const { return choice_; }
  SaveDialogChoice& choice() { return choice_; }
  // The non-empty recent entries in order: the combo's list.
  std::vector<std::string> ComboList() const;
  // "参照(&R)" chose a file: it becomes the table and the table is switched on.
  void Browsed(const std::string& path);
  // "編集(&E)": the file to open, or empty (the caller beeps).
  const std::string& FileToEdit() const { return choice_.table_file; }
  // OK: the chosen table goes to the front of the recent list.
  void Accept();
  const RecentTables& recent() const { return recent_; }

 private:
  SaveDialogChoice choice_;
  RecentTables recent_;
};

// What the save options dialog asks of the program.
class SaveOptionsServices {
 public:
  virtual ~SaveOptionsServices() = default;
  // "参照(&R)": an open dialog for "ini" files (filter 40252); false on
  // Cancel.
  virtual bool ChooseTableFile(std::string* path) = 0;
  // "編集(&E)": opens the file in the program the desktop associates with it.
  virtual void OpenWithAssociatedProgram(const std::string& path) = 0;
};

// Dialog 533 "保存のオプション" on the dialog kit.
class CSaveOptionsDlg : public ui::CCommandDialog {
 public:
  CSaveOptionsDlg(const SaveDialogChoice& choice, const RecentTables& recent,
                  SaveOptionsServices* services);
  const SaveOptionsModel& model() const { return model_; }

 protected:
  bool ExchangeData(bool save) override;
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnOK() override;

 private:
  SaveOptionsModel model_;
  SaveOptionsServices* services_;
};
const ui::DialogTemplate& SaveOptionsTemplate();

// The comment the open dialog shows for `path` (CP932), or nothing: only
// for MPZ, MPX, MPW and MPP files that exist. A drawing open in a window
// gives its current comment; any other is read hidden for its settings only
// and released at once. A damaged or foreign file shows nothing and says
// nothing.
std::optional<std::string> CommentForOpenDialog(const std::filesystem::path& path,
                                                DrawingDocuments* documents);

// The open dialog's switch: shows comments while on; the caller stores it
// back to "General"/"bDispCommentOnOpen".
class OpenCommentModel {
 public:
  OpenCommentModel(bool show, DrawingDocuments* documents) : show_(show), documents_(documents) {}
  bool show() const { return show_; }
  void SetShow(bool show);
  // The file under the cursor changed: while the switch is on, the field
  // shows its comment (empty for none); while off, nothing is read.
  const std::string& CurrentChanged(const std::filesystem::path& path);
  const std::string& text() const { return text_; }

 private:
  bool show_;
  DrawingDocuments* documents_;
  std::string text_;  // CP932
};

}  // namespace fileio
